/*
 * Forwards each IMainWindowController call to the Controller given at construction. Every method
 * dereferences that pointer without a check, so it must be non-null and outlive the adapter.
 * sppQuizId() and clearStartSppRequest() read and write Controller fields directly; the other
 * calls map onto Controller methods.
 */
#include "controllermainwindowadapter.h"

#include "core/controller.h"

ControllerMainWindowAdapter::ControllerMainWindowAdapter(Controller *controller)
    : m_controller(controller)
{
}

// Returns the Controller as a plain QObject, so callers can connect to its signals through the
// interface.
QObject *ControllerMainWindowAdapter::signalSource()
{
    return m_controller;
}

int ControllerMainWindowAdapter::usbBaseState() const
{
    return m_controller->getUsbBaseState();
}

bool ControllerMainWindowAdapter::usbBaseTakesSelfPacedQuizzes() const
{
    return m_controller->usbBaseTakesSelfPacedQuizzes();
}

int ControllerMainWindowAdapter::nimboBaseState() const
{
    return m_controller->getNimboBaseState();
}

void ControllerMainWindowAdapter::setWebCourseEnabled(const bool &enabled)
{
    m_controller->setWebCourseEnabled(enabled);
}

void ControllerMainWindowAdapter::setNimboCourseEnabled(const bool &enabled)
{
    m_controller->setNimboCourseEnabled(enabled);
}

void ControllerMainWindowAdapter::setNimboBaseConnected()
{
    m_controller->setNimboBaseConnected();
}

bool ControllerMainWindowAdapter::askRequestDeleteNimboCourse(QStringList &list, ErrResp &err, bool flag)
{
    return m_controller->askRequestDeleteNimboCourse(list, err, flag);
}

void ControllerMainWindowAdapter::emitSppDurationUpdatedSignal(int seconds)
{
    m_controller->emitSppDurationUpdatedSignal(seconds);
}

void ControllerMainWindowAdapter::incrementSppQuizID()
{
    m_controller->incrementSppQuizID();
}

int ControllerMainWindowAdapter::sppQuizId() const
{
    return m_controller->sppQuizID;
}

void ControllerMainWindowAdapter::setStartSppRequest(int questions, int quizId, QString answerKeyFile, int seconds)
{
    m_controller->setStartSppRequest(questions, quizId, answerKeyFile, seconds);
}

// Sets sppStartPending to false and touches nothing else on the Controller.
void ControllerMainWindowAdapter::clearStartSppRequest()
{
    m_controller->sppStartPending = false;
}
