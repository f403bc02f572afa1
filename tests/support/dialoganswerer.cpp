/*
 * Answers modal dialogs from a ten-millisecond timer. Each answer method queues an entry and
 * starts the timer. Once a modal widget is active, poll takes the first entry, records the
 * widget's texts, then presses the matching button or closes the widget. The timer stops when the
 * queue empties, so answers are used in the order queued, one per poll.
 */
#include "dialoganswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

DialogAnswerer::DialogAnswerer(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
}

void DialogAnswerer::answer(QDialogButtonBox::StandardButton button)
{
    m_pending.append({button, QString()});
    m_timer.start();
}

void DialogAnswerer::answer(const QString &buttonText)
{
    m_pending.append({QDialogButtonBox::NoButton, buttonText});
    m_timer.start();
}

void DialogAnswerer::answerWhenOffered(const QString &buttonText)
{
    m_pending.append({QDialogButtonBox::NoButton, buttonText, true});
    m_timer.start();
}

void DialogAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || m_pending.isEmpty())
        return;
    // A waiting answer stays queued until a visible, enabled button with its text, mnemonic
    // ampersands removed, shows up.
    if (m_pending.first().waitForButton) {
        const auto offered = modal->findChildren<QAbstractButton *>();
        const QString wanted = m_pending.first().text;
        const bool found = std::any_of(offered.cbegin(), offered.cend(), [&wanted](QAbstractButton *b) {
            return b->isEnabled() && b->isVisible() && b->text().remove(QLatin1Char('&')) == wanted;
        });
        if (!found)
            return;
    }
    // The answer is consumed and counted even if no button matches below.
    const Answer next = m_pending.takeFirst();
    if (m_pending.isEmpty())
        m_timer.stop();

    QString seen = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        seen += QLatin1Char('\n') + box->text() + QLatin1Char('\n') + box->informativeText();
    m_seen.append(seen);
    ++m_answered;

    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        if (next.button != QDialogButtonBox::NoButton) {
            // The standard button is converted by its numeric value to look up the message box's
            // own button.
            if (QAbstractButton *b = box->button(QMessageBox::StandardButton(int(next.button)))) {
                b->click();
                return;
            }
        }
    }
    const auto buttons = modal->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons) {
        // A waiting answer presses only what the dialog shows, not a button
        // of a hidden child dialog with the same text.
        if (next.waitForButton && (!b->isVisible() || !b->isEnabled()))
            continue;
        // For each button in child order, a text match is tried before a standard-button match.
        if (!next.text.isEmpty() && b->text().remove(QLatin1Char('&')) == next.text) {
            b->click();
            return;
        }
        if (next.button != QDialogButtonBox::NoButton) {
            if (auto *bb = qobject_cast<QDialogButtonBox *>(b->parentWidget())) {
                if (bb->standardButton(b) == next.button) {
                    b->click();
                    return;
                }
            }
        }
    }
    // When no button matches, the dialog is closed instead.
    modal->close();
}
