/*
 * Every validate() call repaints the field and its label, either normal or red. An Invalid result
 * also beeps and restarts a single-shot timer. When the timer fires, cb() validates the field's
 * current text again, which repaints it once more.
 */
#include "mainwindow/beepregexpvalidator.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
constexpr int kRestoreMs = 2000;
}

BeepRegExpValidator::BeepRegExpValidator(QRegExp pattern, QLineEdit *edit, QLabel *label, bool flag)
    : QRegExpValidator(pattern, edit)
    , m_edit(edit)
    , m_label(label)
    , m_flag(flag)
    , m_timer(new QTimer(this))
    , m_beep([] { QApplication::beep(); })
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRestoreMs);
    connect(m_timer, &QTimer::timeout, this, &BeepRegExpValidator::cb);
}

void BeepRegExpValidator::setRestoreInterval(int milliseconds)
{
    m_timer->setInterval(milliseconds);
}

void BeepRegExpValidator::setBeep(std::function<void()> beep)
{
    m_beep = std::move(beep);
}

QValidator::State BeepRegExpValidator::validate(QString &input, int &pos) const
{
    const QValidator::State state = QRegExpValidator::validate(input, pos);
    // Intermediate and Acceptable both count as normal; only Invalid marks the field.
    if (state != Invalid) {
        showNormal();
        return state;
    }
    showInvalid();
    if (m_beep)
        m_beep();
    // Restarting puts the re-check one interval after the latest refusal, not the first.
    m_timer->start();
    return state;
}

void BeepRegExpValidator::cb()
{
    if (!m_edit)
        return;
    QString text = m_edit->text();
    int pos = m_edit->cursorPosition();
    // Uses the same validate(), so text that is still invalid beeps and restarts the timer again.
    validate(text, pos);
}

void BeepRegExpValidator::showNormal() const
{
    if (m_edit)
        m_edit->setStyleSheet(QString());
    if (m_label)
        m_label->setStyleSheet(QStringLiteral("color: black"));
}

void BeepRegExpValidator::showInvalid() const
{
    if (m_edit)
        m_edit->setStyleSheet(QStringLiteral("border: 2px solid red"));
    if (m_label)
        m_label->setStyleSheet(QStringLiteral("color: red"));
}
