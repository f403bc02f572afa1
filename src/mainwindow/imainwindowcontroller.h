#pragma once

#include <QString>
#include <QStringList>

class ErrResp;
class QObject;

// What the main window needs of the hub over the vote bases. The object
// returned by signalSource() emits the per-base connection signals
// remoteBaseConnectedSignal(), remoteBaseDisconnectedSignal(),
// remoteBaseFoundSignal(), remoteBaseFrequenciesFreeSignal(),
// remoteBaseFrequenciesOccupiedSignal(), nimboBaseConnectedSignal(),
// nimboBaseDisconnectedSignal(), nimboBaseFrequenciesFreeSignal() and
// nimboBaseFrequenciesOccupiedSignal().
class IMainWindowController
{
public:
    enum BaseState { NotPresent = 0, Found = 1, Connected = 2 };

    virtual ~IMainWindowController() = default;

    virtual QObject *signalSource() = 0;

    virtual int usbBaseState() const = 0;
    virtual int nimboBaseState() const = 0;
    // Whether a connected base can run a self-paced quiz.
    virtual bool usbBaseTakesSelfPacedQuizzes() const = 0;

    virtual void setWebCourseEnabled(const bool &enabled) = 0;
    virtual void setNimboCourseEnabled(const bool &enabled) = 0;
    virtual void setNimboBaseConnected() = 0;
    virtual bool askRequestDeleteNimboCourse(QStringList &list, ErrResp &err, bool flag) = 0;

    virtual void emitSppDurationUpdatedSignal(int seconds) = 0;
    virtual void incrementSppQuizID() = 0;
    virtual int sppQuizId() const = 0;
    virtual void setStartSppRequest(int questions, int quizId, QString answerKeyFile, int seconds) = 0;
    virtual void clearStartSppRequest() = 0;
};
