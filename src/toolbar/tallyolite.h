/*
 * Declares the toolbar dialog as the state machine sees it. Three properties have setters that do
 * more than store: displayWin hides or re-places the window, minimized re-lays out the children,
 * and polling only stores its flag. It also exposes a public vote-control pointer, accessors to
 * child widgets, placement helpers, and the IPollingToolbarStyles overrides for the SPP sheets.
 * The placement methods and the layout methods share m_originalPosition and the desktop snapshot
 * fields.
 */
#pragma once

#include "core/ipollingtoolbarstyles.h"

#include <QDialog>
#include <QPoint>
#include <QString>

class ActionList;
class BaseManagementEventsQt;
class IDesignStyle;
class IDesktopGeometry;
class IVoteSessionStack;
class LeftBar;
class PollingStoppedStateWidget;
class PollingVoteStateWidget;
class QApplication;
class QHBoxLayout;
class QStackedLayout;
class QStackedWidget;
class QTimer;
class SessionsParameters;
class StatusWidget;
class TallyoSettings;
class VoteControlWidget;
class VoteTimer;

namespace Ui {
class TallyoLite;
}

// The floating, frameless, always-on-top polling toolbar. The state machine
// drives it through setWidgetLayout and the displayWin, minimized and
// polling properties; the toolbar switches pages, restyles itself, keeps
// itself on the desktop and shows the live vote count.
class TallyoLite final : public QDialog, public IPollingToolbarStyles
{
    Q_OBJECT
    Q_PROPERTY(bool displayWin READ getDisplayWin WRITE setDisplayWin)
    Q_PROPERTY(bool polling READ getPolling WRITE setPolling)
    Q_PROPERTY(bool minimized READ getMinimized WRITE setMinimized)
public:
    // DefaultOffsetX is added to the desktop's left edge, while DefaultTop is an absolute y.
    // Example: a desktop starting at x -1920 gives the preferred place (-1720,100).
    static constexpr int DefaultCheckIntervalMs = 2000;
    static constexpr int DefaultOffsetX = 200;
    static constexpr int DefaultTop = 100;

    // `desktop` gives the screens; null uses Qt's, owned by the toolbar.
    TallyoLite(QApplication *application, IVoteSessionStack *voteSessionStack, SessionsParameters *sessionsParameters,
               TallyoSettings *settings, ActionList *actionList, VoteTimer *voteTimer,
               BaseManagementEventsQt *baseEvents, IDesignStyle *designStyle, QWidget *parent = nullptr,
               IDesktopGeometry *desktop = nullptr);
    ~TallyoLite() override;

    // The state machine assigns properties on it directly.
    VoteControlWidget *m_voteControlWidget;

    bool getDisplayWin() const { return m_displayWin; }
    void setDisplayWin(bool display);
    bool getPolling() const { return m_polling; }
    void setPolling(bool polling);
    bool getMinimized() const { return m_minimized; }
    void setMinimized(bool minimized);

    // Takes one of the Layout numbers; the value is kept as m_currentLayout.
    void setWidgetLayout(const int &layout);
    int currentLayout() const { return m_currentLayout; }
    LeftBar *getLeftBar() const { return m_leftBar; }
    StatusWidget *statusWidget() const { return m_statusWidget; }
    PollingVoteStateWidget *pollingPanel() const { return m_pollingVoteStateWidget; }
    QWidget *controlsPage() const { return m_controlsPage; }
    QStackedWidget *panelStack() const { return m_panelStack; }
    bool isStatusPageCurrent() const;
    QPoint getOriginalPosition() const { return m_originalPosition; }
    void reInit();

    // Placement across screens.
    bool sanityCheckCoordinateAndChokeToLimit(int &x, int &y);
    bool validateCoordinateAndChokeToLimit(int &x, int &y, int width, int height);
    void validateToolbarPosition();
    void setDefaultSizeAndPosition();
    // Stores the frame's top-left in settings; does nothing without settings.
    void windowClosing();
    // Where the toolbar goes when its place is unknown or lost.
    QPoint defaultPosition();
    // Period of the position check (2000 ms); tests shorten it.
    void setCheckInterval(int milliseconds);

    void switchNoneSppNormalStyle() override;
    void switchNoneSppSmallStyle() override;
    void switchSppNormalStyle() override;
    void switchSppSmallStyle() override;

public slots:
    void newVoteReceived(QString clickerID);
    void switchNormalStyle();
    void switchSmallStyle();
    void updateToolBarSize();
    // The bool is ignored; it lets the slot connect to signals that carry one.
    void sendTopForRunning(bool unused = false);
    void moveIfOffScreen();
    void resetLocationSlot();
    void desktopDisplayScreenCountChanged(int newScreenCount);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Closing the toolbar's window (the window manager's close) quits the
    // application through its Quit action, which stores a running poll first.
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void desktopResized(int screen);
    void desktopWorkAreaResized(int screen);

private:
    void createChildren(BaseManagementEventsQt *baseEvents);
    void assembleLayouts();
    void connectSignals();
    void repolish();
    void showStatus(const QString &text);
    static QString statusTextFor(int layout);
    void applyDefaultLayout();
    void applySearchLayout(const char *debugText, const QString &status);
    void applyPollingLayout(bool isSpp);
    void applyStoppedLayout();
    void applyRollCallLayout();
    void applyFrequencyAlertLayout();
    void applyClosingLayout();
    // The current poll's total of votes; 0 without one.
    int currentPollVoteCount() const;
    void refreshDesktopSnapshot();
    void writeScreenReport(const QString &prefix);
    bool intersectsAScreen(const QRect &rect) const;
    void logSnapshot();

    QApplication *m_application;
    ActionList *m_actionList;
    IVoteSessionStack *m_voteSessionStack;
    // Created in the constructor and deleted in the destructor.
    Ui::TallyoLite *m_ui;
    SessionsParameters *m_sessionsParameters;
    VoteTimer *m_voteTimer;
    BaseManagementEventsQt *m_baseEvents;
    IDesignStyle *m_designStyle;
    QHBoxLayout *m_mainLayout = nullptr;
    LeftBar *m_leftBar = nullptr;
    QWidget *m_controlsPage = nullptr;
    // Set on each left-button press and used while dragging.
    QPoint m_dragOffset;
    QStackedLayout *m_pageStack = nullptr;
    StatusWidget *m_statusWidget = nullptr;
    QStackedWidget *m_panelStack = nullptr;
    PollingVoteStateWidget *m_pollingVoteStateWidget = nullptr;
    PollingStoppedStateWidget *m_pollingStoppedStateWidget = nullptr;
    QHBoxLayout *m_controlsLayout = nullptr;
    bool m_displayWin = false;
    bool m_polling = false;
    bool m_minimized = false;
    // Starts at 0, the default layout.
    int m_currentLayout = 0;
    TallyoSettings *m_settings;
    // The place the default layout returns to. It is updated on mouse release, at poll start, on a
    // frequency alert, on screen-count changes and by the default layout's correction, and is set
    // to (0,0) when closing.
    QPoint m_originalPosition;
    QTimer *m_checkTimer = nullptr;
    // Either given by the caller or created with the dialog as parent.
    IDesktopGeometry *m_desktop;

    // Desktop snapshot, refreshed before every test and check.
    bool m_isVirtualDesktop = false;
    // Corner values are inclusive. Example: a single 1920x1080 screen at the origin gives right
    // 1919, bottom 1079 and width 1920. m_x and m_y copy m_originalPosition, not pos().
    int m_primaryScreen = 0;
    int m_sceenCount = 0;
    int m_x = 0;
    int m_y = 0;
    int m_desktopTopLeftX = 0;
    int m_desktopTopLeftY = 0;
    int m_desktopBottomLeftX = 0;
    int m_desktopBottomLeftY = 0;
    int m_desktopTopRightX = 0;
    int m_desktopTopRightY = 0;
    int m_desktopBottomRightX = 0;
    int m_desktopBottomRightY = 0;
    int m_desktopRight = 0;
    int m_desktopTop = 0;
    int m_desktopWidth = 0;
    // Per-screen rectangles. On-screen tests use these rather than the desktop's bounding box.
    QList<QRect> m_screens;
};
