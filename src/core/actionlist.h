#pragma once

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;

// The catalogue of every user command, built once at start-up. Menus,
// toolbars, shortcuts, the instructor's remote and the state machine all use
// the same QAction of an id, so a command behaves the same from anywhere.
class ActionList : public QObject
{
    Q_OBJECT
public:
    enum ActionIds {
        ActionStartStop = 0,
        ActionSppStartStop,
        ActionShowHideChart,
        ActionAnonymousPolling,
        ActionLoanClicker,
        ActionRightArrow,
        ActionLeftArrow,
        ActionIncreaseTimer,
        ActionDecreaseTimer,
        ActionHorizontalBars,
        ActionSelectNextAnswer,
        ActionCourseSettings,
        ActionMinimizeApplication,
        ActionQuitApplication,
        ActionStopwatchMode,
        ActionMaximizeToolbar,
        ActionMinimizeToolbar,
        ActionCloseToolbar,
        ActionScanFrequency,
        ActionAddCourse,
        ActionAboutApplication,
        ActionRollCall,
        ActionActiveSessionStatistics,
        ActionGradebookSync,
        ActionGradebookSyncRoster,
        ActionGradebookImportRoster,
        ActionGradebookStudents,
        ActionGradebookSyncScores,
        ActionGradebookSettings,
        ActionGradebookReports,
        ActionGradebookExport,
        ActionGradebookUploadScores,
        ActionGradebookSessionSummary,
        ActionGradebookSessionScoring,
        ActionSeparator,
    };
    Q_ENUM(ActionIds)
    enum ActionGroupIds { ActionGroupToolbarSize = 0 };

    static constexpr int ActionCount = ActionSeparator + 1;

    // `applicationDisplayName` goes into the About entry's text.
    explicit ActionList(const QString &applicationDisplayName, QObject *parent = nullptr);
    ~ActionList() override;

    QAction *action(ActionIds id) const { return actions.value(id); }

    // Sets every action's text and tool tip again in the current language;
    // runs by itself when the application's language changes.
    void retranslate();

    static const QString gradebookSyncQStr;
    static const QString gradebookSyncToolTipQStr;
    static const QString gradebookSyncRosterQStr;
    static const QString gradebookSyncRosterToolTipQStr;
    static const QString gradebookImportRosterQStr;
    static const QString gradebookImportRosterToolTipQStr;
    static const QString gradebookStudentsQStr;
    static const QString gradebookStudentsToolTipQStr;
    static const QString gradebookSyncScoresQStr;
    static const QString gradebookSyncScoresToolTipQStr;
    static const QString gradebookSettingsQStr;
    static const QString gradebookSettingsToolTipQStr;
    static const QString gradebookReportsQStr;
    static const QString gradebookReportsToolTipQStr;
    static const QString gradebookExportQStr;
    static const QString gradebookExportToolTipQStr;
    static const QString gradebookUploadScoresQStr;
    static const QString gradebookUploadScoresToolTipQStr;
    static const QString gradebookSessionSummaryQStr;
    static const QString gradebookSessionSummaryToolTipQStr;
    static const QString gradebookSessionScoringQStr;
    static const QString gradebookSessionScoringToolTipQStr;

    QMap<ActionIds, QAction *> actions;
    QList<ActionIds> toolbarMenuIds;
    QMap<ActionGroupIds, QActionGroup *> actionGroups;
    QMenu *toolbarMenu = nullptr;
    // A toolbar belongs to the window that shows it (the pointer goes null
    // when that window deletes it); one that no window holds, never shown or
    // handed back, is deleted with the action list.
    QPointer<QToolBar> gradebookToolbar;
    QList<ActionIds> gradebookToolbarIds;
    QPointer<QToolBar> sessionViewToolbar;
    QList<ActionIds> sessionViewToolbarIds;
    QString startStopText;
    QString startStopToolTip;
    QString showHideText;
    QString showHideToolTip;

signals:
    // The texts were set again in a new language (startStopText and the like too).
    void retranslated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void hideToolbarMenuShortcuts();
    void showToolbarMenuShortcuts();
    void triggerSettingsAction();

private:
    struct ActionDefinition;
    std::vector<ActionDefinition> definitions() const;
    void translateTexts();
    void createActions();
    void createAction(const ActionDefinition &definition);
    void createMenu();
    void createGradebookToolbar();
    void createGradebookSessionViewToolbar();
    QToolBar *createToolbar(const QList<ActionIds> &ids);
    static void deleteIfUnheld(QToolBar *toolbar);

    QObject *m_parent;
    QString m_applicationDisplayName;
    QMap<ActionIds, QKeySequence> m_savedShortcuts;
};
