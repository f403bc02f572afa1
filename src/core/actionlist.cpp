/*
 * Builds and owns the application's QActions from one definition table, and assembles them into
 * the toolbar context menu and two gradebook toolbars. The constructor translates the four member
 * texts and creates every action from definitions(). It then builds the menu and toolbars, which
 * look actions up by ID, so the actions must exist first. On a language change seen by the
 * application-wide event filter, retranslate rebuilds the table and copies its new texts onto the
 * existing actions. The menu's shortcuts can be cleared and restored as a set. The destructor
 * deletes unheld toolbars, groups, actions and the menu.
 */
#include "core/actionlist.h"

#include "platform/loghandlers.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

// QT_TRANSLATE_NOOP only marks these English texts for extraction under the ActionList context.
// definitions() looks them up with tr at run time, so the context must stay ActionList for the
// lookup to match.
const QString ActionList::gradebookSyncQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Sync"));
const QString ActionList::gradebookSyncToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Sync web registrations."));
const QString ActionList::gradebookSyncRosterQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Sync Roster"));
const QString ActionList::gradebookSyncRosterToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Sync roster."));
const QString ActionList::gradebookImportRosterQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Import"));
const QString ActionList::gradebookImportRosterToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Import roster file."));
const QString ActionList::gradebookStudentsQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Students"));
const QString ActionList::gradebookStudentsToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "View unregistered students."));
const QString ActionList::gradebookSyncScoresQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Sync Scores"));
const QString ActionList::gradebookSyncScoresToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Sync scores."));
const QString ActionList::gradebookSettingsQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Settings"));
const QString ActionList::gradebookSettingsToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Change selected course settings."));
const QString ActionList::gradebookReportsQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Reports"));
const QString ActionList::gradebookReportsToolTipQStr =
    QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Generate spreadsheet reports, choosing from a list of available summaries."));
const QString ActionList::gradebookExportQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Export"));
const QString ActionList::gradebookExportToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Export session data to a CSV file."));
const QString ActionList::gradebookUploadScoresQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Upload Scores"));
const QString ActionList::gradebookUploadScoresToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Upload Scores."));
const QString ActionList::gradebookSessionSummaryQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Summary"));
const QString ActionList::gradebookSessionSummaryToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Session Summary."));
const QString ActionList::gradebookSessionScoringQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Scoring"));
const QString ActionList::gradebookSessionScoringToolTipQStr = QStringLiteral(QT_TRANSLATE_NOOP("ActionList", "Session Scoring."));

// One row of the action table, filled in aggregate order. The trailing fields default to no
// auto-repeat, not checkable, enabled and no standard key, so Anonymous Polling's row ending
// false, true gives a checkable action without auto-repeat.
struct ActionList::ActionDefinition {
    ActionIds id;
    const char *objectName;
    QString text;
    QString toolTip;
    QKeySequence shortcut;
    QString icon;
    bool autoRepeat = false;
    bool checkable = false;
    bool enabled = true;
    QKeySequence::StandardKey standardShortcut = QKeySequence::UnknownKey;
};

// m_parent becomes the QObject parent of every action and of the toolbar-size group.
ActionList::ActionList(const QString &applicationDisplayName, QObject *parent)
    : QObject(parent)
    , m_parent(parent)
    , m_applicationDisplayName(applicationDisplayName)
{
    // Must run before createActions, because definitions() copies the start/stop and show/hide
    // texts from these members.
    translateTexts();
    createActions();
    createMenu();
    createGradebookToolbar();
    createGradebookSessionViewToolbar();
    // Not a widget, so the language change reaches it through the application.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

void ActionList::translateTexts()
{
    // Unlike the inline tr calls in definitions(), these texts are stored; retranslate calls this
    // again so the next table carries the new language.
    startStopText = tr("&Start/Stop Polling");
    startStopToolTip = tr("Start/Stop polling");
    showHideText = tr("Show/Hide &Chart");
    showHideToolTip = tr("Show/Hide results");
}

void ActionList::retranslate()
{
    translateTexts();
    // A fresh table is built with tr in the current language. Only text and tool tip are updated;
    // shortcuts, icons, checkable and enabled states stay as they are.
    for (const ActionDefinition &definition : definitions()) {
        QAction *action = actions.value(definition.id);
        // The separator action is skipped so its "Separator" text never reaches it.
        if (!action || action->isSeparator())
            continue;
        action->setText(definition.text);
        // An empty tool tip is set as a null string, which clears any tool tip from the earlier
        // language.
        action->setToolTip(definition.toolTip.isEmpty() ? QString() : definition.toolTip);
    }
    // Sent after every text is updated, so receivers see only the new language.
    emit retranslated();
}

bool ActionList::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts only to the application's own LanguageChange; the base filter returns false, so every
    // event still reaches its target.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
        retranslate();
    return QObject::eventFilter(watched, event);
}

ActionList::~ActionList()
{
    // A window that took a toolbar as a child deletes it itself; only toolbars left without a
    // parent are deleted here.
    deleteIfUnheld(gradebookToolbar);
    deleteIfUnheld(sessionViewToolbar);
    qDeleteAll(actionGroups);
    // Deleting an action also removes it from m_parent's children, so m_parent does not delete it
    // a second time.
    qDeleteAll(actions);
    // The menu was made without a parent, so nothing else deletes it.
    delete toolbarMenu;
}

void ActionList::deleteIfUnheld(QToolBar *toolbar)
{
    // Accepts null, so it can run before a toolbar has been built.
    if (toolbar && !toolbar->parent())
        delete toolbar;
}

void ActionList::createAction(const ActionDefinition &definition)
{
    // The text is set here and again by retranslate; each other property is set only when the row
    // supplies one.
    auto *action = new QAction(definition.text, m_parent);
    action->setObjectName(QString::fromLatin1(definition.objectName));
    action->setAutoRepeat(definition.autoRepeat);
    action->setCheckable(definition.checkable);
    if (!definition.toolTip.isEmpty())
        action->setToolTip(definition.toolTip);
    if (!definition.shortcut.isEmpty())
        action->setShortcut(definition.shortcut);
    // A standard key replaces the whole shortcut list, so Quit gets the platform's quit keys even
    // though its own shortcut is empty.
    if (definition.standardShortcut != QKeySequence::UnknownKey)
        action->setShortcuts(definition.standardShortcut);
    if (!definition.icon.isEmpty())
        action->setIcon(QIcon(definition.icon));
    action->setEnabled(definition.enabled);
    actions.insert(definition.id, action);
}

std::vector<ActionList::ActionDefinition> ActionList::definitions() const
{
    // Resource prefix for the gradebook icons; Upload Scores and all the non-gradebook rows carry
    // no icon.
    const QString gradebookIcons = QStringLiteral(":/Styles/gradebookScreen/");
    // Each call translates anew, which retranslate relies on. Stopwatch mode's true, false, false
    // makes it auto-repeat, not checkable and disabled. Maximize and Minimize Toolbar both start
    // disabled and share Ctrl+Shift+F11. The two timer rows auto-repeat while held, and in
    // Ctrl+Shift++ the last plus is the key itself.
    return {
        {ActionStartStop, "action Start & Stop", startStopText, startStopToolTip, QKeySequence(QStringLiteral("Ctrl+G")), {}},
        {ActionSppStartStop, "action Spp Start & Stop", {}, {}, {}, {}},
        {ActionShowHideChart, "action Show & Hide", showHideText, showHideToolTip, QKeySequence(QStringLiteral("Ctrl+W")), {}},
        {ActionAnonymousPolling, "anonymousPolling", tr("&Anonymous Polling"), {}, QKeySequence(QStringLiteral("Ctrl+P")), {}, false, true},
        {ActionLoanClicker, "loanClicker", tr("&Loan Clicker"), {}, QKeySequence(QStringLiteral("Ctrl+L")), {}},
        {ActionRightArrow, "action Right Arrow", tr("Right"), {}, {}, {}},
        {ActionLeftArrow, "action Left Arrow", tr("Left"), {}, {}, {}},
        {ActionIncreaseTimer, "action increase timer", tr("Increase timer"), {}, QKeySequence(QStringLiteral("Ctrl+Shift++")), {}, true},
        {ActionDecreaseTimer, "action decrease timer", tr("Decrease timer"), {}, QKeySequence(QStringLiteral("Ctrl+Shift+-")), {}, true},
        {ActionHorizontalBars, "action horizontal bars", tr("&Horizontal bars"), {}, QKeySequence(QStringLiteral("Ctrl+Shift+H")), {}},
        {ActionSelectNextAnswer, "select next answer", tr("Select next &answer"), {}, QKeySequence(QStringLiteral("Ctrl+Shift+A")), {}},
        {ActionCourseSettings, "showSettingsAction", tr("&Course Settings"), tr("Change selected course settings."), QKeySequence(QStringLiteral("Ctrl+E")), {}},
        {ActionMinimizeApplication, "minimizeApplicationAction", tr("&Minimize Toolbar"), {}, QKeySequence(QStringLiteral("Ctrl+M")), {}},
        {ActionQuitApplication, "quitApplicationAction", tr("&Quit"), {}, {}, {}, false, false, true, QKeySequence::Quit},
        {ActionStopwatchMode, "action toggle stopwatch mode", tr("Stop&watch mode"), {}, QKeySequence(QStringLiteral("Ctrl+Shift+W")), {}, true, false, false},
        {ActionMaximizeToolbar, "action maximize toolbar", tr("M&aximize Toolbar"), {}, QKeySequence(QStringLiteral("Ctrl+Shift+F11")), {}, false, false, false},
        {ActionMinimizeToolbar, "action minimize toolbar", tr("M&inimize Toolbar"), {}, QKeySequence(QStringLiteral("Ctrl+Shift+F11")), {}, false, false, false},
        {ActionCloseToolbar, "showCourseWidget", tr("&Close Toolbar"), {}, QKeySequence(QStringLiteral("Ctrl+T")), {}},
        {ActionScanFrequency, "scanFrequencyAction", tr("Scan selected frequency"), {}, QKeySequence(QStringLiteral("Ctrl+Shift+Y")), {}},
        {ActionAddCourse, "showCreateCourseWidget", tr("Add a new course..."), {}, QKeySequence(QStringLiteral("Ctrl+Shift+G")), {}},
        {ActionAboutApplication, "aboutApplication", tr("About %1").arg(m_applicationDisplayName), {}, {}, {}},
        {ActionRollCall, "RollCall", tr("Roll Call Registration"), {}, QKeySequence(QStringLiteral("Ctrl+Shift+R")), {}},
        {ActionActiveSessionStatistics, "ActiveSessionStatistics", tr("Active Session Statistics"), {}, {}, {}},
        {ActionGradebookSync, "gradebookSyncAction", tr(qPrintable(gradebookSyncQStr)), tr(qPrintable(gradebookSyncToolTipQStr)), {}, gradebookIcons + "sync.svg"},
        {ActionGradebookSyncRoster, "gradebookSyncRosterAction", tr(qPrintable(gradebookSyncRosterQStr)), tr(qPrintable(gradebookSyncRosterToolTipQStr)), {}, gradebookIcons + "sync.svg"},
        {ActionGradebookImportRoster, "gradebookImportRosterAction", tr(qPrintable(gradebookImportRosterQStr)), tr(qPrintable(gradebookImportRosterToolTipQStr)), {}, gradebookIcons + "roster_import.svg"},
        {ActionGradebookStudents, "gradebookStudentsAction", tr(qPrintable(gradebookStudentsQStr)), tr(qPrintable(gradebookStudentsToolTipQStr)), {}, gradebookIcons + "students.svg"},
        {ActionGradebookSyncScores, "gradebookSyncScoresAction", tr(qPrintable(gradebookSyncScoresQStr)), tr(qPrintable(gradebookSyncScoresToolTipQStr)), {}, gradebookIcons + "syncscores.svg"},
        {ActionGradebookSettings, "gradebookSettingscAction", tr(qPrintable(gradebookSettingsQStr)), tr(qPrintable(gradebookSettingsToolTipQStr)), {}, gradebookIcons + "settings.svg"},
        {ActionGradebookReports, "gradebookReportsAction", tr(qPrintable(gradebookReportsQStr)), tr(qPrintable(gradebookReportsToolTipQStr)), {}, gradebookIcons + "reports.svg"},
        {ActionGradebookExport, "gradebookExportAction", tr(qPrintable(gradebookExportQStr)), tr(qPrintable(gradebookExportToolTipQStr)), {}, gradebookIcons + "export.svg"},
        {ActionGradebookUploadScores, "gradebookUploadScoresAction", tr(qPrintable(gradebookUploadScoresQStr)), tr(qPrintable(gradebookUploadScoresToolTipQStr)), {}, {}},
        {ActionGradebookSessionSummary, "gradebookSessionSummaryAction", tr(qPrintable(gradebookSessionSummaryQStr)), tr(qPrintable(gradebookSessionSummaryToolTipQStr)), {}, gradebookIcons + "summary.svg"},
        {ActionGradebookSessionScoring, "gradebookSessionScoringAction", tr(qPrintable(gradebookSessionScoringQStr)), tr(qPrintable(gradebookSessionScoringToolTipQStr)), {}, gradebookIcons + "scoring.svg"},
        {ActionSeparator, "Separator", tr("Separator"), {}, {}, {}},
    };
}

void ActionList::createActions()
{
    // Each row becomes one action, stored under its ID for the menu, toolbars and retranslate to
    // find.
    const std::vector<ActionDefinition> all = definitions();
    for (const ActionDefinition &definition : all)
        createAction(definition);
    // The separator row becomes a real separator only here, after it has been created with a text.
    actions.value(ActionSeparator)->setSeparator(true);

    // Groups the two toolbar-size actions under ActionGroupToolbarSize; the destructor deletes the
    // group.
    auto *toolbarSize = new QActionGroup(m_parent);
    toolbarSize->addAction(actions.value(ActionMinimizeToolbar));
    toolbarSize->addAction(actions.value(ActionMaximizeToolbar));
    actionGroups.insert(ActionGroupToolbarSize, toolbarSize);
}

void ActionList::createMenu()
{
    toolbarMenu = new QMenu;
    // The separator ID in this list becomes a fresh menu separator rather than the shared
    // separator action.
    toolbarMenuIds = {ActionCourseSettings, ActionSeparator, ActionLoanClicker, ActionAnonymousPolling,
                      ActionSeparator, ActionRollCall, ActionSeparator, ActionStartStop, ActionShowHideChart,
                      ActionMinimizeApplication, ActionCloseToolbar};
    for (ActionIds id : qAsConst(toolbarMenuIds)) {
        if (id == ActionSeparator)
            toolbarMenu->addSeparator();
        else
            toolbarMenu->addAction(actions.value(id));
    }
}

QToolBar *ActionList::createToolbar(const QList<ActionIds> &ids)
{
    // Each toolbar starts without a parent; a window that shows it becomes its owner, or else
    // deleteIfUnheld removes it.
    auto *toolbar = new QToolBar;
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (ActionIds id : ids) {
        if (id == ActionSeparator)
            toolbar->addSeparator();
        else
            toolbar->addAction(actions.value(id));
    }
    return toolbar;
}

void ActionList::createGradebookToolbar()
{
    gradebookToolbarIds = {ActionGradebookSettings, ActionGradebookReports, ActionGradebookExport,
                           ActionGradebookSync, ActionGradebookSyncRoster, ActionGradebookSyncScores,
                           ActionGradebookStudents, ActionGradebookImportRoster};
    // A toolbar from an earlier build that no window holds is removed before the replacement is
    // made.
    deleteIfUnheld(gradebookToolbar);
    gradebookToolbar = createToolbar(gradebookToolbarIds);
    // The gradebook Settings button forwards to the Course Settings action, so both reach the same
    // handlers.
    connect(actions.value(ActionGradebookSettings), &QAction::triggered, this, &ActionList::triggerSettingsAction);
}

void ActionList::createGradebookSessionViewToolbar()
{
    sessionViewToolbarIds = {ActionGradebookSessionSummary, ActionGradebookSessionScoring};
    // A toolbar built before and shown by no window would be lost.
    deleteIfUnheld(sessionViewToolbar);
    sessionViewToolbar = createToolbar(sessionViewToolbarIds);
}

void ActionList::triggerSettingsAction()
{
    actions.value(ActionCourseSettings)->trigger();
}

void ActionList::hideToolbarMenuShortcuts()
{
    TYO7_DEBUG() << "hideToolbarMenuShortcuts()";
    // The list holds the separator ID three times. The separator action has no shortcut, so those
    // entries are skipped like any other action without one.
    for (ActionIds id : qAsConst(toolbarMenuIds)) {
        QAction *action = actions.value(id);
        // A cleared shortcut is empty, so a second hide keeps the first saved set; Course Settings
        // keeps Ctrl+E in m_savedShortcuts rather than an empty key.
        if (action->shortcut().isEmpty())
            continue;
        m_savedShortcuts.insert(id, action->shortcut());
        action->setShortcut(QKeySequence());
    }
}

void ActionList::showToolbarMenuShortcuts()
{
    TYO7_DEBUG() << "showToolbarMenuShortcuts()";
    for (ActionIds id : qAsConst(toolbarMenuIds)) {
        // The saved set is never emptied. A show with no hide before it reapplies the keys from
        // the last hide, or does nothing if no hide has run yet.
        if (m_savedShortcuts.contains(id))
            actions.value(id)->setShortcut(m_savedShortcuts.value(id));
    }
}
