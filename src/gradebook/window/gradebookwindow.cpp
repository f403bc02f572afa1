/*
 * The gradebook main window. It builds its menus by hand in Form and puts a FreezeTableWidget over
 * a QStandardItemModel in the central layout. Table clicks go to the session view, the
 * unregistered-clicker flow or the student details dialog, and each of these reloads the table
 * through loadTableData when something changed. Showing and hiding are mirrored into the settings
 * flag m_gradebookWindowShown. doLmsSyncAndCheck picks the visible sync actions by whether the LMS
 * wizard file exists and may prompt for gradebook setup. Help links open through m_urlOpener.
 * Closing only hides the window and emits hidden().
 */
#include "gradebook/window/gradebookwindow.h"

#include "core/actionlist.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/sessionview/gradebookmenubar.h"
#include "gradebook/sessionview/sessionviewwindow.h"
#include "gradebook/window/freezetablewidget.h"
#include "gradebook/window/gradebooktablewidgetitem.h"
#include "gradebook/window/myqprogressdialog.h"
#include "gradebook/window/mystyleditemdelegate.h"
#include "gradebook/window/rosterimport.h"
#include "platform/loghandlers.h"
#include "platform/writefailurebox.h"
#include "roster/lmsconfig.h"
#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/icoursesettingsdialog.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

// Kept untranslated here; ExportSessionData passes it through GradebookWindow::tr when showing it,
// and staticTexts marks it for the translation tool.
QString GradebookWindow::LMS_Roster_Not_Found_Message = QStringLiteral(
    "There is no roster file present for the LMS selected in settings. Please check your settings to ensure you "
    "have selected the correct LMS. To manually import your roster, select Import Roster. Click OK to close this "
    "window.");
// itemClicked compares a name cell with both the translated and the plain form of this text.
QString GradebookWindow::nimboDefaultText = QStringLiteral("Unknown NIMBO User");
QString GradebookWindow::nimboMaskUuidText = QStringLiteral("NIMBO");
// The link text of the session columns, shown translated.
const QString GradebookWindow::viewText = QStringLiteral("View");
const QString GradebookWindow::possiblePointsText = QStringLiteral("Possible Points");
const QString GradebookWindow::averagePointsText = QStringLiteral("Average Points");
const QString GradebookWindow::averagePercentText = QStringLiteral("Average %");
const QString GradebookWindow::absenceText = QStringLiteral("Ab");
// Static, so one pair of ID maps is shared by every GradebookWindow.
QMap<QString, QString> GradebookWindow::studentOfficialIDToInternalIDMap;
QMap<QString, QString> GradebookWindow::studentInternalIDToOfficialIDMap;

namespace {
// Marks the texts of static members for translation; they are translated
// where they are shown.
const char *const staticTexts[] = {
    QT_TRANSLATE_NOOP("GradebookWindow", "Unknown NIMBO User"),
    QT_TRANSLATE_NOOP("GradebookWindow", "NIMBO"),
    QT_TRANSLATE_NOOP("GradebookWindow", "Possible Points"),
    QT_TRANSLATE_NOOP("GradebookWindow", "Average Points"),
    QT_TRANSLATE_NOOP("GradebookWindow", "Average %"),
    QT_TRANSLATE_NOOP("GradebookWindow",
                      "There is no roster file present for the LMS selected in settings. Please check your settings "
                      "to ensure you have selected the correct LMS. To manually import your roster, select Import "
                      "Roster. Click OK to close this window."),
    QT_TRANSLATE_NOOP("GradebookWindow",
                      "Your course roster will not appear in the gradebook until you sync it from your LMS or get "
                      "the correct file in your course folder."),
};
} // namespace

// The widget pointers are filled in buildForm. The struct itself is deleted in the destructor, and
// the actions are children of the window.
struct GradebookWindow::Form
{
    QWidget *centralwidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QAction *actionOpen_Gradebook = nullptr;
    QAction *actionDelete_Course = nullptr;
    QAction *actionStart_New_Session = nullptr;
    QAction *actionResume_Session = nullptr;
    QAction *actionTallyo_Help = nullptr;
    QAction *actionDownloads = nullptr;
    QAction *actionCheck_for_Updates = nullptr;
    QAction *actionLoan_Clicker = nullptr;
    QMenu *menuFile = nullptr;
    QMenu *menuCourse = nullptr;
    QMenu *menuSession = nullptr;
    QMenu *menuHelp = nullptr;
};

GradebookWindow::GradebookWindow(CourseModel *courseModel, Controller *controller, TallyoSettings *settings,
                                 ICourseSettingsDialog *settingsWidget, MultipleClickersWarning *warning,
                                 QSettings *qtSettings, ActionList *actionList, IDesignStyle *designStyle,
                                 TallyoVariables *variables, QSplashScreen *splash,
                                 const GradebookWindowServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_controller(controller)
    , m_settings(settings)
    , m_settingsWidget(settingsWidget)
    , m_warning(warning)
    , m_qtSettings(qtSettings)
    , m_actionList(actionList)
    , m_designStyle(designStyle)
    , m_variables(variables)
    , m_splash(splash)
    , m_services(services)
{
    // Touches staticTexts, which exists only for the translation tool, so it raises no warning.
    Q_UNUSED(staticTexts)
    tableModel = new QStandardItemModel(this);
    // Created without a parent; adding it to verticalLayout later makes it a child of the central
    // widget.
    gradebookTable = new FreezeTableWidget(tableModel);
    // addPermanentWidget makes the label a child of the status bar.
    statusLabel = new QLabel;
    progressDialog = new MyQProgressDialog(this);
    // Owned by the window and deleted in the destructor; it is also passed to the student dialogs.
    remoteIDFileHandler = new RemoteIDFileHandler;
    // Every help link and the user guide open through m_urlOpener, so replacing it redirects all
    // of them.
    m_urlOpener = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    setWindowFlags(windowFlags() & ~Qt::CustomizeWindowHint);
    buildForm();
    // Only a session view made here is owned and connected. Its visibilitySet hides the gradebook
    // while the session view shows.
    if (!m_services.sessionView) {
        m_ownSessionView = std::make_unique<SessionViewWindow>(this, courseModel, controller, settings, qtSettings,
                                                               actionList, designStyle, variables, nullptr);
        m_services.sessionView = m_ownSessionView.get();
        connect(m_ownSessionView.get(), &SessionViewWindow::visibilitySet, this,
                &GradebookWindow::pairWithSessionView);
    }
    TYO7_DEBUG() << "GradebookWindow constructor";

    if (m_actionList) {
        // Adding an action a menu already holds moves it to the end instead of doubling it, so
        // Course settings end up ahead of Loan Clicker and Delete Course.
        ui->menuCourse->addAction(m_actionList->action(ActionList::ActionCourseSettings));
        ui->menuCourse->addAction(ui->actionLoan_Clicker);
        ui->menuCourse->addSeparator();
        ui->menuCourse->addAction(ui->actionDelete_Course);
        ui->menuHelp->addAction(m_actionList->action(ActionList::ActionAboutApplication));
        if (m_actionList->gradebookToolbar)
            addToolBar(Qt::TopToolBarArea, m_actionList->gradebookToolbar);
    }
    statusBar()->addPermanentWidget(statusLabel);
    setUpProgressDialog();

    ui->verticalLayout->addWidget(gradebookTable);
    gradebookTable->setItemDelegate(new MyStyledItemDelegate(gradebookTable));
    // The first header has only the fixed titles, each with a false flag, so each is plain
    // centered HTML.
    const QStringList titles = getHeaderLabels();
    QList<bool> flags;
    for (int i = 0; i < titles.size(); ++i)
        flags << false;
    setHorizontalHeaderLabels(titles, flags);

    // Centres the window on the primary screen's free area; with no screen it stays where it was
    // placed.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    connect(ui->actionDownloads, &QAction::triggered, this, &GradebookWindow::actionDownloadsRequest);
    connect(ui->actionTallyo_Help, &QAction::triggered, this, &GradebookWindow::actionTallyo_HelpRequest);
    connect(statusBar(), &QStatusBar::messageChanged, this, &GradebookWindow::statusBarMessageChanged);
    connect(gradebookTable, &QAbstractItemView::clicked, this, &GradebookWindow::itemClicked);
    // The overlay covers column 0, so name clicks arrive from frozenTableView and both views share
    // one handler.
    connect(gradebookTable->frozenTableView, &QAbstractItemView::clicked, this, &GradebookWindow::itemClicked);
    if (m_settings) {
        connect(m_settings, &TallyoSettings::onCourseNameEditedSignal, this, &GradebookWindow::courseNameEdited);
        connect(m_settings, &TallyoSettings::onForceRefreshGradeBookWindow, this, &GradebookWindow::onSettingChanged);
    }
}

GradebookWindow::~GradebookWindow()
{
    // The loader is always joined before a load returns, so nothing runs now.
    m_clearAfterLoad = false;
    m_loadRunning = false;
    clearLoadTableDataWork();
    m_ownSessionView.reset();
    delete remoteIDFileHandler;
    delete ui;
}

void GradebookWindow::buildForm()
{
    ui = new Form;
    setObjectName(QStringLiteral("GradebookWindow"));
    // This size is the geometry the constructor later centres on the screen.
    resize(990, 650);
    ui->centralwidget = new QWidget(this);
    ui->centralwidget->setObjectName(QStringLiteral("centralwidget"));
    ui->verticalLayout = new QVBoxLayout(ui->centralwidget);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    setCentralWidget(ui->centralwidget);
    menuBar()->setObjectName(QStringLiteral("menubar"));
    statusBar()->setObjectName(QStringLiteral("statusbar"));
    // Each action is a child of the window, named for lookup. Only Help and Downloads start
    // enabled.
    const auto makeAction = [this](const char *name, bool enabled) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setEnabled(enabled);
        return action;
    };
    ui->actionOpen_Gradebook = makeAction("actionOpen_Gradebook", false);
    ui->actionDelete_Course = makeAction("actionDelete_Course", false);
    ui->actionStart_New_Session = makeAction("actionStart_New_Session", false);
    ui->actionResume_Session = makeAction("actionResume_Session", false);
    ui->actionTallyo_Help = makeAction("actionTallyo_Help", true);
    ui->actionDownloads = makeAction("actionDownloads", true);
    ui->actionCheck_for_Updates = makeAction("actionCheck_for_Updates", false);
    ui->actionLoan_Clicker = makeAction("actionLoan_Clicker", false);
    // addMenus must set the four menu pointers, because the calls below add actions to them.
    GradebookMenuBar::addMenus(menuBar(), ui->menuFile, ui->menuCourse, ui->menuSession, ui->menuHelp);
    ui->menuFile->addAction(ui->actionOpen_Gradebook);
    ui->menuCourse->addAction(ui->actionLoan_Clicker);
    ui->menuCourse->addSeparator();
    ui->menuCourse->addAction(ui->actionDelete_Course);
    ui->menuSession->addAction(ui->actionStart_New_Session);
    ui->menuSession->addAction(ui->actionResume_Session);
    GradebookMenuBar::fillHelpMenu(ui->menuHelp, ui->actionTallyo_Help, ui->actionDownloads,
                                   ui->actionCheck_for_Updates);
    // Texts are set once here and again on every LanguageChange.
    retranslateUi();
}

void GradebookWindow::retranslateUi()
{
    setWindowTitle(tr("MainWindow"));
    ui->actionOpen_Gradebook->setText(tr("Open Gradebook"));
    ui->actionDelete_Course->setText(tr("Delete Course"));
    ui->actionStart_New_Session->setText(tr("Start New Session"));
    ui->actionStart_New_Session->setShortcut(QKeySequence(tr("Ctrl+S")));
    ui->actionResume_Session->setText(tr("Resume Session"));
    ui->actionResume_Session->setShortcut(QKeySequence(tr("Ctrl+R")));
    ui->actionTallyo_Help->setText(tr("Tallyo Help"));
    ui->actionDownloads->setText(tr("Downloads"));
    ui->actionCheck_for_Updates->setText(tr("Check for Update"));
    ui->actionLoan_Clicker->setText(tr("Loan Clicker"));
    ui->actionLoan_Clicker->setShortcut(QKeySequence(tr("Ctrl+L")));
    ui->menuFile->setTitle(tr("File"));
    ui->menuCourse->setTitle(tr("Course"));
    ui->menuSession->setTitle(tr("Session"));
    ui->menuHelp->setTitle(tr("Help"));
    // A known course title replaces the placeholder window title.
    if (!courseTitle.isEmpty())
        setWindowTitle(tr("%1").arg(courseTitle));
}

void GradebookWindow::setUpProgressDialog()
{
    // stepValue is zeroed around reset() so the dialog starts at step 0.
    progressDialog->stepValue = 0;
    progressDialog->setWindowTitle(tr("Loading"));
    progressDialog->setLabelText(tr("Opening Gradebook"));
    progressDialog->reset();
    progressDialog->stepValue = 0;
    auto *label = new QLabel(tr("Loading student data. Please wait."), progressDialog);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter);
    progressDialog->setLabel(label);
    // Progress is counted from 0 to 100.
    progressDialog->setRange(0, 100);
    // Shown only by the load itself.
    progressDialog->setMinimumDuration(INT_MAX);
    progressDialog->hide();
}

// The LMS check runs whether the window is being shown or hidden. Showing clears the status,
// reloads the table unforced, shows the window and sets the settings flag; hiding clears that
// flag.
void GradebookWindow::setDisplayWin(bool value)
{
    doLmsSyncAndCheck();
    displayWin = value;
    if (value) {
        clearStatusBarMessage();
        loadTableData(false);
        show();
        if (m_settings)
            m_settings->m_gradebookWindowShown = true;
        return;
    }
    hide();
    if (m_settings)
        m_settings->m_gradebookWindowShown = false;
}

void GradebookWindow::setVisible(bool visible)
{
    // The settings course name wins over lastCourseUsed. Example: lastCourseUsed "Bio" and course
    // name "Chem" give "Chem"; with neither the title is empty.
    courseTitle.clear();
    if (m_qtSettings && m_qtSettings->contains(QStringLiteral("lastCourseUsed")))
        courseTitle = m_qtSettings->value(QStringLiteral("lastCourseUsed")).toString();
    if (m_settings && !m_settings->getCourseName().isEmpty())
        courseTitle = m_settings->getCourseName();
    setWindowTitle(tr("%1").arg(courseTitle));
    // Runs on each show and hide, including the hide from closeEvent, so the title is refreshed
    // each time.
    QMainWindow::setVisible(visible);
}

bool GradebookWindow::doLmsSyncAndCheck()
{
    // Returns true only when the instructor picks Gradebook Settings in the setup prompt; every
    // other path returns false.
    if (!m_actionList)
        return false;
    const auto showAction = [this](ActionList::ActionIds id, bool shown) {
        if (QAction *action = m_actionList->action(id))
            action->setVisible(shown);
    };
    // Reads the LMS configuration relative to the current directory.
    LMSConfig config(QStringLiteral("./"), this);
    const unsigned type = m_settings ? m_settings->getLMSType() : 1;
    // Without the wizard file only the general Sync shows, with Import Roster shown when the type
    // is not 1. With the file, Sync Roster and Sync Scores replace both.
    if (!LMSManagement::lmsWizardXmlFileExists()) {
        showAction(ActionList::ActionGradebookSync, true);
        showAction(ActionList::ActionGradebookSyncRoster, false);
        showAction(ActionList::ActionGradebookSyncScores, false);
        showAction(ActionList::ActionGradebookImportRoster, type != 1);
        return false;
    }
    // Also sets adminWizardIndex, which the prompt below uses when it writes back to the
    // configuration.
    adminWizardConfig = getAdminWizardConfig(adminWizardIndex);
    showAction(ActionList::ActionGradebookSync, false);
    showAction(ActionList::ActionGradebookSyncRoster, true);
    showAction(ActionList::ActionGradebookSyncScores, true);
    showAction(ActionList::ActionGradebookImportRoster, false);
    if (!m_settings)
        return false;
    const QString courseMap = m_settings->getSelectedCourseMapForLms();
    // Type 4 with a selected course map and an admin SSO value skips the prompt.
    if (type == 4 && !courseMap.isEmpty() && !adminWizardConfig.adminSso.trimmed().isEmpty())
        return false;
    // True only when all five credential fields are blank after trimming; any filled one skips the
    // prompt.
    const bool noCredentials = adminWizardConfig.d2lUserID.trimmed().isEmpty()
        && adminWizardConfig.d2lUserKey.trimmed().isEmpty() && adminWizardConfig.instSso.trimmed().isEmpty()
        && adminWizardConfig.username.trimmed().isEmpty() && adminWizardConfig.password.trimmed().isEmpty();
    // The prompt also needs showSetupWarning, auto-login and the global gradebook alert setting.
    if (!noCredentials || !adminWizardConfig.showSetupWarning || !config.getAutoLogin())
        return false;
    if (!clsGlobalSettingsXml::getShowGBSettingAlert())
        return false;
    QMessageBox box(this);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(tr("Gradebook Setup"));
    box.setText(tr("Gradebook Setup"));
    box.setInformativeText(tr("Your Gradebook has not been set up yet. Do you want to set up your Gradebook now?"));
    QPushButton *settingsButton = box.addButton(tr("Gradebook Settings"), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Cancel);
    // Either answer turns the warning off for this connection index, so it appears once.
    box.exec();
    // The old file stays; unless told, the instructor would meet the prompt
    // again at the next start without knowing why.
    if (!config.setShowSetupWarning(false, adminWizardIndex))
        WriteFailureBox::show(this, WriteFailureBox::LmsSettings,
                              QDir::current().absoluteFilePath(QStringLiteral("Resources/") + LMSConfig::LmsWizardFIleName));
    // Both answers clear the selected course map, and also the section map unless the type is 4,
    // then save the settings.
    m_settings->setSelectedCourseMapForLms(QString());
    if (type != 4)
        m_settings->setSelectedSectionMapForLms(QString());
    m_settings->saveToDisk();
    // Only the settings button opens the settings window, at its gradebook tab.
    if (box.clickedButton() != settingsButton)
        return false;
    if (m_settingsWidget)
        m_settingsWidget->displaySettingsWindow(true, m_settingsWidget->gradebookTabIndex());
    return true;
}

AdminWizardConfig GradebookWindow::getAdminWizardConfig(unsigned &index)
{
    LMSConfig config(QStringLiteral("./"), this);
    QList<AdminWizardConfig> connections;
    config.getAdminWizardConfig(connections);
    const unsigned stored = m_settings ? m_settings->getLMSAdminWizardIndex() : 0;
    // A stored index out of range falls back to 0. Example: with 2 connections and a stored 5,
    // index 0 is used. An empty list also gives index 0 and a default config.
    index = stored < unsigned(connections.size()) ? stored : 0;
    if (connections.isEmpty())
        return AdminWizardConfig();
    return connections.at(int(index));
}

bool GradebookWindow::getUploadZeroAsZero() const
{
    // Without settings both upload flags read as false.
    return m_settings && m_settings->getUploadZeroAsZero();
}

bool GradebookWindow::getUploadAbsentAsZero() const
{
    return m_settings && m_settings->getUploadAbsentAsZero();
}

void GradebookWindow::courseNameEdited(const QString &name)
{
    // An unchanged name does nothing. Otherwise the title is read again from lastCourseUsed, not
    // from name, and is empty without that key.
    if (name == courseTitle)
        return;
    courseTitle.clear();
    if (m_qtSettings && m_qtSettings->contains(QStringLiteral("lastCourseUsed")))
        courseTitle = m_qtSettings->value(QStringLiteral("lastCourseUsed")).toString();
    setWindowTitle(tr("%1").arg(courseTitle));
}

QStringList GradebookWindow::getHeaderLabels()
{
    // Whole phrases: word order differs between languages.
    return {tr("Name"), tr("Course\nAverage"), tr("Course\nTotal"), tr("Performance\nTotal"),
            tr("Participation\nTotal")};
}

QStringList GradebookWindow::getHorizontalHeaderLabelsSession(QList<bool> &flags)
{
    QStringList titles;
    if (!lectures)
        return titles;
    // One title per session, in the order of lectures->sessions. The flag is true for self-paced
    // polling sessions and marks the header with SPP.
    for (clsSession *session : qAsConst(lectures->sessions)) {
        // Session names come from files; the title is drawn as HTML.
        titles << session->getSessionName().toHtmlEscaped() + QLatin1Char('\n')
                + clsSession::trMyShortDate(session->getSessionDateyyyymmdd(), QLocale::ShortFormat).toHtmlEscaped();
        flags << session->isSelfPacedPollingSession();
    }
    return titles;
}

void GradebookWindow::updateHorizontalHeader()
{
    // The fixed titles get false flags first, so every flag keeps the index of its title.
    QStringList titles = getHeaderLabels();
    QList<bool> flags;
    for (int i = 0; i < titles.size(); ++i)
        flags << false;
    titles << getHorizontalHeaderLabelsSession(flags);
    setHorizontalHeaderLabels(titles, flags);
}

void GradebookWindow::setHorizontalHeaderLabels(const QStringList &titles, const QList<bool> &flags)
{
    // Sets the plain labels, then wraps each in a centred paragraph. Example: unflagged "Name"
    // becomes <p align="center">Name</p>, and a flagged title gets a bold SPP line first.
    tableModel->setHorizontalHeaderLabels(titles);
    // Stops at the shorter of the two lists, so extra flags or titles are left alone.
    for (int i = 0; i < flags.size() && i < titles.size(); ++i) {
        QStandardItem *header = tableModel->horizontalHeaderItem(i);
        if (!header)
            continue;
        const QString text = header->text();
        header->setText(flags.at(i) ? QStringLiteral("<p align=\"center\"><b>SPP</b>\n%1</p>").arg(text)
                                    : QStringLiteral("<p align=\"center\">%1</p>").arg(text));
    }
}

void GradebookWindow::itemClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    const int column = index.column();
    const QString text = index.data(Qt::DisplayRole).toString();
    // In session columns only a cell reading viewText opens the session view. Its session index is
    // the column minus numOfFixedColumns, so the first session column gives session 0.
    if (column >= numOfFixedColumns) {
        if (text != viewText || !m_services.sessionView || !lectures)
            return;
        m_services.sessionView->setSession(courseTitle, lectures, column - numOfFixedColumns);
        m_services.sessionView->setVisible(true);
        return;
    }
    // Clicks in the other fixed columns, or in the fixed rows of column 0, are ignored.
    if (column != 0 || row < numOfFixedRows)
        return;
    // The rows right after the fixed rows hold the unregistered clickers. Example: 2 remote IDs
    // and 1 cloud ID take the next 3 rows.
    const int unregistered = unregisteredRemoteIDList.size() + unregisteredCloudIDList.size();
    if (row < numOfFixedRows + unregistered) {
        // Names are compared trimmed and upper-cased, in both the translated and the plain form,
        // so that placeholder is never assigned.
        if (text.trimmed().toUpper() == tr(qPrintable(nimboDefaultText)).trimmed().toUpper()
            || text.trimmed().toUpper() == nimboDefaultText.trimmed().toUpper())
            return;
        if (studentDisplayNameList.isEmpty()) {
            updateStatusBar(tr("Empty roster file."), QString(), StatusBarMessageTimeout);
            return;
        }
        if (!m_services.unregisteredClicker)
            return;
        TYO7_DEBUG() << "GradebookWindow::itemClicked roster" << studentDisplayNameList;
        const UnregisteredClickerResult result = m_services.unregisteredClicker->runUnregisteredClicker(
            text, studentDisplayNameList, studentLastNameList, studentFirstNameList, studentIDList, lectures,
            remoteIDFileHandler, this);
        // Reloads after an accepted and saved assignment, or whenever an ID was removed.
        if ((result.accepted && result.assignmentSaved) || result.idRemoved)
            reload();
        return;
    }
    // Student rows must be keys in studentRoster; any other row does nothing.
    if (!studentRoster.contains(row))
        return;
    StudentDetails details(m_settings, lectures, studentRoster.value(row), remoteIDFileHandler, this,
                           m_services.addClickerID);
    const int result = details.exec();
    // A deletion reloads even when the dialog was not accepted.
    if ((result == QDialog::Accepted && details.registrationChanged) || details.studentDeleted)
        reload();
}

void GradebookWindow::reload()
{
    // Sets the shown flag only while visible and never clears it.
    if (isVisible() && m_settings)
        m_settings->m_gradebookWindowShown = true;
    loadTableData(false);
}

void GradebookWindow::updateTableData()
{
    reload();
}

void GradebookWindow::pairWithSessionView(bool sessionViewShown)
{
    // The gradebook hides while the session view shows and returns when it hides.
    setVisible(!sessionViewShown);
}

void GradebookWindow::onSettingChanged(bool force)
{
    // Forced refreshes are dropped while the window is hidden.
    if (!isVisible() || !force)
        return;
    clearStatusBarMessage();
    loadTableData(true);
    show();
}

void GradebookWindow::clearStatusBarMessage()
{
    statusBar()->clearMessage();
    statusLabel->setText(QString());
}

void GradebookWindow::statusBarMessageChanged(const QString &message)
{
    // When the timed message ends or is cleared, the label clears too, so both vanish together.
    if (message.isEmpty())
        statusLabel->setText(QString());
}

void GradebookWindow::updateStatusBar(const QString &message, const QString &labelText, int timeoutMs)
{
    statusBar()->showMessage(message, timeoutMs);
    statusLabel->setText(labelText);
    // Processing events here lets the message paint at once, even in the middle of long work.
    QCoreApplication::processEvents();
}

QString GradebookWindow::helpHost() const
{
    // Falls back to the default host when there are no variables or the host is empty.
    return m_variables && !m_variables->webSiteHost.isEmpty() ? m_variables->webSiteHost
                                                               : QStringLiteral("www.tallyo.com");
}

void GradebookWindow::openAddress(const QString &address)
{
    if (m_urlOpener)
        m_urlOpener(QUrl(address));
}

void GradebookWindow::actionVideo_TutorialsRequest()
{
    openAddress(tr("https://%1/classroom-clicker-videos").arg(helpHost()));
}

void GradebookWindow::actionCustomer_SupportRequest()
{
    openAddress(tr("https://%1/Response-Technology-Support").arg(helpHost()));
}

void GradebookWindow::actionDownloadsRequest()
{
    openAddress(tr("https://%1/audience-response-system-downloads").arg(helpHost()));
}

void GradebookWindow::actionTallyo_HelpRequest()
{
    QString host = helpHost();
    if (host.startsWith(QStringLiteral("www.")))
        host = host.mid(4);
    openAddress(tr("https://support.%1").arg(host));
}

void GradebookWindow::actionUser_GuideRequest()
{
    // The file name is translatable, so each language can ship its own guide. It is looked up in
    // the current directory, and a missing file does nothing.
    const QString name = tr("UserGuide.pdf", "User guide filename");
    if (!QFileInfo::exists(name))
        return;
    const QUrl url = QUrl::fromLocalFile(QDir::current().absoluteFilePath(name));
    TYO7_DEBUG() << "User guide exists" << url;
    if (m_urlOpener)
        m_urlOpener(url);
}

void GradebookWindow::handleRosterImport_Action()
{
    RosterImport dialog(m_settings, this);
    // A replaced roster file chooser is passed on to the import dialog.
    if (m_rosterFileChooser)
        dialog.setFileChooser(m_rosterFileChooser);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::Sheet);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // After an accepted import, the loaded data is cleared and loaded again with a window-modal
    // progress dialog.
    clearLoadTableDataWork();
    progressDialog->setWindowModality(Qt::WindowModal);
    loadTableDataWork();
}

void GradebookWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // retranslateUi covers the form, and retranslate covers the shared toolbar actions and the
        // table headers.
        retranslate();
    }
    QMainWindow::changeEvent(event);
}

void GradebookWindow::retranslate()
{
    if (m_actionList) {
        const auto set = [this](ActionList::ActionIds id, const QString &text, const QString &tip) {
            if (QAction *action = m_actionList->action(id)) {
                action->setText(text);
                action->setToolTip(tip);
            }
        };
        set(ActionList::ActionGradebookSync, tr("Sync"), tr("Sync web registrations."));
        set(ActionList::ActionGradebookSyncRoster, tr("Sync Roster"), tr("Sync roster."));
        set(ActionList::ActionGradebookImportRoster, tr("Roster"), tr("Import roster file."));
        set(ActionList::ActionGradebookSyncScores, tr("Sync Scores"), tr("Sync scores."));
        set(ActionList::ActionGradebookUploadScores, tr("Upload Scores"), tr("Upload Scores."));
        set(ActionList::ActionGradebookSettings, tr("Settings"), tr("Change selected course settings."));
        set(ActionList::ActionGradebookReports, tr("Reports"),
            tr("Generate spreadsheet reports, choosing from a list of available summaries."));
        set(ActionList::ActionGradebookExport, tr("Export"), tr("Export session data to a CSV file."));
    }
    updateHorizontalHeader();
    // A reload follows only while the window is visible.
    if (isVisible())
        loadTableData(false);
}

void GradebookWindow::closeEvent(QCloseEvent *event)
{
    clearLoadTableDataWork();
    if (m_settings)
        m_settings->m_gradebookWindowShown = false;
    // Closing only hides the window; hidden() lets others react, and the window object stays for
    // the next showing.
    event->ignore();
    setVisible(false);
    emit hidden();
}

void GradebookWindow::keyPressEvent(QKeyEvent *event)
{
    // Key presses are not passed on to QMainWindow.
    Q_UNUSED(event)
}

void GradebookWindow::keyReleaseEvent(QKeyEvent *event)
{
    // Key releases are not passed on either.
    Q_UNUSED(event)
}

void GradebookWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
}

void GradebookWindow::handleOneSessionLoaded()
{
}

void GradebookWindow::handleAllSessionsLoaded()
{
}
