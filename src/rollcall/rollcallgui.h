#pragma once

#include "rollcall/irollcallwindow.h"

#include <QDialog>
#include <QSize>

class Controller;
class LMSManagement;
class QQuickItem;
class QQuickWidget;
class QTimer;
class RollCallModel;
class TallyoSettings;
class VoteEventsQt;

namespace Ui {
class RollCallGUI;
}

// The roll-call window: the roster's cards with their codes in the card
// grid, the page shown, the number of registered remotes and a countdown.
// When the countdown runs out the grid turns to its next page; once every
// roster student holds a registration roll call ends by itself. Close,
// Escape, Return and the close box end it at any time, once.
class RollCallGUI final : public QDialog, public IRollCallWindow
{
    Q_OBJECT
public:
    RollCallGUI(TallyoSettings *settings, Controller *controller, RollCallModel *model, VoteEventsQt *voteEvents,
                QWidget *parent = nullptr);
    ~RollCallGUI() override;

    bool loadData() override;
    void cleanData() override;
    QDialog *dialog() override { return this; }

    // The grid's report of the page it shows; the second figure is only logged.
    Q_INVOKABLE void getPageInfo(int lastStudentIndex, int totalToVisualizeStudents, int totalStudents,
                                 int tableLenght);

    // The size the grid is laid out for; by default the desktop less the
    // window's own rows. Tests give a fixed size.
    void setGridSize(const QSize &size) { m_gridSize = size; }
    QQuickItem *gridRoot() const;
    // The countdown's step, 1000 ms; tests drive the ticks themselves.
    void setTickIntervalMs(int ms) { m_tickMs = ms; }
    bool isClosing() const { return m_closing; }

public slots:
    void closeClicked() override;

protected slots:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void registerClickerCodeSlot(QString code, QString clickerID);
    void unRegisterClickerSlot(QString clickerID);
    void timetick();
    void addTime();
    void subtractTime();

private:
    bool loadRoster();
    void showRosterMissing(const QString &text);
    void prepareClosing();
    void callGrid(const char *function, const QVariantList &arguments = {});
    void showRegistered();
    void showTimer();
    void showInfo();
    QSize gridSize() const;

    Ui::RollCallGUI *m_ui;
    TallyoSettings *m_settings;
    Controller *m_controller;
    RollCallModel *m_model;
    VoteEventsQt *m_voteEvents;
    QQuickWidget *m_view;
    QTimer *m_timer;
    int m_initialSeconds = 0;
    int m_remainingSeconds = 0;
    bool m_closing = false;
    int m_numberOfStudents = 0;
    int m_registeredRemotes = 0;
    bool m_cursorOverridden = false;
    QSize m_gridSize;
    int m_tickMs = 1000;
    // A roster manager this window made because none existed.
    LMSManagement *m_ownRoster = nullptr;
};
