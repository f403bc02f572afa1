#pragma once

#include <QMap>
#include <QString>

// The self-paced polling and loan-clicker windows the main window opens.
class ISelfPacedTools
{
public:
    struct SppRequest {
        bool startRequested = false;
        int questions = 0;
        QString answerKeyFile;
        int durationSeconds = 60;
    };

    virtual ~ISelfPacedTools() = default;

    // Runs the self-paced settings dialog modally.
    virtual SppRequest askSelfPacedStart() = 0;
    // Runs the answer-key editor modally; an empty file starts a new key.
    virtual void editAnswerKey(const QString &answerKeyFile) = 0;
    // Whether the self-paced results window is on screen.
    virtual bool isProgressVisible() const = 0;
    // Hands the loans restored from a resumed session to the loan dialog.
    virtual void setResumeSessionFlag(bool resumed, const QMap<QString, QString> &loans) = 0;
};
