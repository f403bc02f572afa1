/*
 * Declares the adapter through which the main window reaches the Controller only as an
 * IMainWindowController.
 */
#pragma once

#include "mainwindow/imainwindowcontroller.h"

class Controller;

// The main window's view of the application's Controller.
class ControllerMainWindowAdapter final : public IMainWindowController
{
public:
    // Keeps the pointer without owning it; no method checks it for null.
    explicit ControllerMainWindowAdapter(Controller *controller);

    QObject *signalSource() override;
    int usbBaseState() const override;
    int nimboBaseState() const override;
    bool usbBaseTakesSelfPacedQuizzes() const override;
    void setWebCourseEnabled(const bool &enabled) override;
    void setNimboCourseEnabled(const bool &enabled) override;
    void setNimboBaseConnected() override;
    bool askRequestDeleteNimboCourse(QStringList &list, ErrResp &err, bool flag) override;
    void emitSppDurationUpdatedSignal(int seconds) override;
    void incrementSppQuizID() override;
    int sppQuizId() const override;
    void setStartSppRequest(int questions, int quizId, QString answerKeyFile, int seconds) override;
    void clearStartSppRequest() override;

private:
    Controller *m_controller = nullptr;
};
