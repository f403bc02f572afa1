/*
 * Accepts only eight hex digits whose last byte is the XOR of the first three, and colours the
 * attached edit and label as keys arrive. validate runs the pattern first and then checkSum. A
 * rejected key beeps, turns both widgets red and starts a single-shot timer. The timer's callback
 * re-validates the current text, which restores the normal look.
 */
#include "votemodel/tallyoidvalidator.h"

#include "platform/loghandlers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {
constexpr int kRestoreMs = 2000;
}

TallyoIdValidator::TallyoIdValidator(QObject *parent, QLineEdit *lineEdit, QLabel *feedbackLabel)
    : QRegExpValidator(QRegExp(QStringLiteral("[0-9A-Fa-f]{8,8}"), Qt::CaseSensitive, QRegExp::RegExp), parent)
    , m_lineEdit(lineEdit)
    , m_feedbackLabel(feedbackLabel)
    , m_timer(new QTimer(this))
{
    // The timer is single shot and each rejected key restarts it, so the red look lasts the
    // interval after the last rejected key.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRestoreMs);
    connect(m_timer, &QTimer::timeout, this, &TallyoIdValidator::cb);
}

void TallyoIdValidator::setRestoreInterval(int milliseconds)
{
    m_timer->setInterval(milliseconds);
}

void TallyoIdValidator::showNormal() const
{
    if (m_lineEdit)
        m_lineEdit->setStyleSheet(QString());
    if (m_feedbackLabel)
        m_feedbackLabel->setStyleSheet(QStringLiteral("color: black"));
}

void TallyoIdValidator::showInvalid() const
{
    if (m_lineEdit)
        m_lineEdit->setStyleSheet(QStringLiteral("border: 2px solid red"));
    if (m_feedbackLabel)
        m_feedbackLabel->setStyleSheet(QStringLiteral("color: red"));
}

QValidator::State TallyoIdValidator::validate(QString &input, int &pos) const
{
    const QValidator::State state = QRegExpValidator::validate(input, pos);
    switch (state) {
    case Acceptable:
        // Eight digits with a wrong check byte stay Intermediate and keep the current look. For
        // example, 01020408 fails because 01^02^04 is 07.
        if (!checkSum(input)) {
            QApplication::beep();
            return Intermediate;
        }
        showNormal();
        return Acceptable;
    case Intermediate:
        showNormal();
        return Intermediate;
    default:
        QApplication::beep();
        showInvalid();
        m_timer->start();
        return Invalid;
    }
}

bool TallyoIdValidator::checkSum(const QString &id) const
{
    const QByteArray bytes = QByteArray::fromHex(id.toLatin1());
    if (bytes.size() != 4) {
        TYO7_DEBUG() << "data size is not correct and unexpected " << bytes.size();
        return false;
    }
    const auto b = reinterpret_cast<const unsigned char *>(bytes.constData());
    return (b[0] ^ b[1] ^ b[2]) == b[3];
}

void TallyoIdValidator::cb()
{
    TYO7_DEBUG() << "timer cb";
    // Without an edit there is no text to re-check, so the red look stays.
    if (!m_lineEdit)
        return;
    QString text = m_lineEdit->text();
    int pos = m_lineEdit->cursorPosition();
    validate(text, pos);
}
