#pragma once

#include <QDialogButtonBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers modal dialogs that production code opens with exec(): from a
// timer it finds QApplication::activeModalWidget(), records its texts and
// presses the button given for it (a standard button or a button's text).
class DialogAnswerer : public QObject
{
    Q_OBJECT
public:
    explicit DialogAnswerer(QObject *parent = nullptr);

    // Queues the answer for the next modal dialog.
    void answer(QDialogButtonBox::StandardButton button);
    void answer(const QString &buttonText);
    // Queues an answer that waits for a modal dialog offering an enabled
    // button with this text; dialogs without one (a progress dialog that
    // stays up behind the boxes it opens) are left alone meanwhile.
    void answerWhenOffered(const QString &buttonText);

    // Texts (window title, text and informative text) of every answered box.
    QStringList seenTexts() const { return m_seen; }
    int answeredCount() const { return m_answered; }

private:
    void poll();

    struct Answer {
        QDialogButtonBox::StandardButton button = QDialogButtonBox::NoButton;
        QString text;
        bool waitForButton = false;
    };
    QList<Answer> m_pending;
    QStringList m_seen;
    int m_answered = 0;
    QTimer m_timer;
};
