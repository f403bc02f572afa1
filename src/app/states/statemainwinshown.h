#pragma once

#include <QState>

class Controller;
class ISppProgressWindow;
class MainWindow;
class TallyoLite;

// The main (course) window is in front. After a self-paced session whose end
// asked for it, the self-paced progress window takes precedence and the main
// window comes back when that window is dismissed. A null progress window is
// skipped.
class StateMainWinShown final : public QState
{
    Q_OBJECT
public:
    StateMainWinShown(MainWindow *mainWindow, Controller *controller, TallyoLite *toolbar,
                      ISppProgressWindow *sppProgress, QState *parent = nullptr);

public slots:
    void showMainWindow();

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    MainWindow *m_mainWindow;
    Controller *m_controller;
    TallyoLite *m_toolbar;
    ISppProgressWindow *m_sppProgress;
};
