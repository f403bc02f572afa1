/*
 * Builds the start window around the generated form. The constructor wires menus, buttons and
 * signals, fills the course list from the subfolders of the classes folder, picks the starting
 * course and then reads the web-voting or cloud state. The indicator flags, together with
 * m_courseSelected, decide through applySessionActionsFromIndicators which session actions are
 * enabled. Texts made at run time are kept untranslated and translated when used, so that a
 * language change can redo them in retranslate.
 */
#include "mainwindow.h"

#include "cloud/account/iinstructorregistration.h"
#include "cloud/base/nimboconnectloop.h"
#include "core/actionlist.h"
#include "core/inimbomanager.h"
#include "core/ivumanager.h"
#include "mainwindow/aboutapp.h"
#include "mainwindow/coursemodel.h"
#include "mainwindow/createcoursedialog.h"
#include "mainwindow/imainwindowcontroller.h"
#include "platform/loghandlers.h"
#include "selfpaced/iselfpacedtools.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyooptions.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>

namespace {

// Reads the built-in style sheet from the resources; gives an empty string when the resource
// cannot be opened.
QString ownStyleSheet()
{
    QFile file(QStringLiteral(":/mainwindow/mainwindow.qss"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// QT_TRANSLATE_NOOP only marks these for extraction under the MainWindow context; the strings stay
// untranslated here and are passed through translatedText where they are shown.
const QString MainWindow::TallyoVuEnabledText = QStringLiteral(QT_TRANSLATE_NOOP("MainWindow", "Tallyo Vu (mobile) enabled"));
const QString MainWindow::TallyoVuDisabeldText = QStringLiteral(QT_TRANSLATE_NOOP("MainWindow", "Tallyo Vu (mobile) disabled"));
const QString MainWindow::TallyoNimboEnabledText = QStringLiteral(QT_TRANSLATE_NOOP("MainWindow", "Tallyo Nimbo (mobile) enabled"));
const QString MainWindow::TallyoNimboDisabeldText = QStringLiteral(QT_TRANSLATE_NOOP("MainWindow", "Tallyo Nimbo (mobile) disabled"));
const QString MainWindow::ClickerResponsesEnabledText = QStringLiteral(QT_TRANSLATE_NOOP("MainWindow", "Clicker responses enabled"));
const QString MainWindow::PleaseConnectBaseText = QStringLiteral(QT_TRANSLATE_NOOP("MainWindow", "Please connect a base to enable clicker responses"));
const QString MainWindow::WelcomeHeaderText = QStringLiteral(QT_TRANSLATE_NOOP("MainWindow", "Welcome, "));

MainWindow::MainWindow(CourseModel *courseModel, TallyoSettings *settings, QSettings *qtSettings,
                       ActionList *actionList, TallyoVariables *variables, QSplashScreen *splashScreen,
                       const MainWindowServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_courseModel(courseModel)
    , m_settings(settings)
    , m_options(std::make_unique<TallyoOptions>(nullptr))
    , m_qtSettings(qtSettings)
    , m_actionList(actionList)
    , m_variables(variables)
    , m_splashScreen(splashScreen)
    , m_services(services)
    , m_ui(std::make_unique<Ui::MainWindow>())
    , m_classesFolder(courseModel->getClassesFolder())
{
    // The conflict box and the about window are made first; the box is a child of this window,
    // while AboutApp has no parent and is owned through the unique pointer.
    m_frequencyConflictBox = new QMessageBox(this);
    m_aboutApp = std::make_unique<AboutApp>(variables, nullptr);

    // Keeps the close and minimize buttons and removes maximize, so the window cannot be maximized
    // from its frame.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint
                    | Qt::WindowMinimizeButtonHint)
                   & ~Qt::WindowMaximizeButtonHint);
    // The form must exist before any step below that reaches m_ui.
    m_ui->setupUi(this);
    setUpFrequencyConflictBox();
    m_scanStatus = 0;
    m_courseListChanging = false;
    // Name and version are joined first, then looked up as one whole text, as translatedText
    // expects.
    setWindowTitle(translatedText(m_variables->applicationDisplayName + QLatin1Char(' ') + m_variables->displayVersion));
    // A style sheet supplied through the services wins; the built-in one is used only when that is
    // empty.
    setStyleSheet(m_services.mainStyleSheet.isEmpty() ? ownStyleSheet() : m_services.mainStyleSheet);
    setListActionEnabled(ActionList::ActionShowHideChart, false);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->hide();
    updateUsbBaseConnectedIndicator(false);
    m_ui->actionStart_Session->setEnabled(false);
    m_ui->actionResume_Session->setEnabled(false);
    m_ui->actionStart_Self_Paced_Session->setEnabled(false);
    setUpMenusAndButtons();
    // The label width is taken from the form's layout before its text is cleared.
    m_nameLabelWidth = m_ui->nameLabel->width();
    m_ui->nameLabel->setText(tr(""));
    connectFormActions();
    // Seven lines, the fourth holding the hint; the text is not passed through tr.
    m_noCourseLines = QStringList{QString(), QString(), QString(),
                                  QStringLiteral("          Create a new course to begin."),
                                  QString(), QString(), QString()};
    // Only subdirectories count as courses, without the dot entries, sorted by name with case
    // ignored.
    m_courseNames = m_classesFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // The dialog gets a pointer to this window's own folder object, so both work on the same QDir.
    m_createCourseDialog = new CreateCourseDialog(&m_classesFolder, this);
    m_lastCourseItem = nullptr;
    m_ui->courseListWidget->setAlternatingRowColors(true);
    // The start course is picked before connectCourseSignals, so filling the list and setting its
    // current item do not run courseChanged.
    setCourseSelected(chooseCourseAtStart());
    connectCourseSignals();
    loadServiceStateAtStart();
    connectNimboSignals();
    m_ui->sessionStatistics->hide();
    m_ui->actionStatistics->setVisible(false);
    m_ui->sessionButton->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::setUpFrequencyConflictBox()
{
    m_frequencyConflictBox->setStandardButtons(QMessageBox::Ignore);
    // The custom button carries the accept role; its text is empty until
    // translateFrequencyConflictBox fills it.
    m_changeFrequenciesButton = m_frequencyConflictBox->addButton(QString(), QMessageBox::AcceptRole);
    m_frequencyConflictBox->setIcon(QMessageBox::Critical);
    m_frequencyConflictBox->setDefaultButton(m_changeFrequenciesButton);
    // Escape acts as Ignore, while Enter takes the change-frequencies button as default.
    m_frequencyConflictBox->setEscapeButton(QMessageBox::Ignore);
    // Texts are set in a separate step so that retranslate can call it again after a language
    // change.
    translateFrequencyConflictBox();
}

void MainWindow::translateFrequencyConflictBox()
{
    m_frequencyConflictBox->setText(tr("The frequencies you are using are in conflict with another nearby base."));
    m_frequencyConflictBox->setInformativeText(tr("Do you want to change them?"));
    m_changeFrequenciesButton->setText(tr("Change Frequencies"));
}

void MainWindow::setUpMenusAndButtons()
{
    // Catalogue actions may be missing, so each is added only when listAction finds it.
    if (QAction *settingsAction = listAction(ActionList::ActionCourseSettings))
        m_ui->menuCourse->addAction(settingsAction);
    if (QAction *loanClicker = listAction(ActionList::ActionLoanClicker))
        m_ui->menuCourse->addAction(loanClicker);
    m_ui->menuCourse->addSeparator();
    m_ui->menuCourse->addAction(m_ui->actionDelete_Course);
    if (QAction *about = listAction(ActionList::ActionAboutApplication))
        m_ui->menuHelp->addAction(about);

    m_ui->sessionButton->setDefaultAction(m_ui->actionStart_Session);
    m_ui->sessionButton->setFocus();
    m_ui->resumeSession->setDefaultAction(m_ui->actionResume_Session);
    m_ui->openGradebook->setDefaultAction(m_ui->actionOpen_Scorvel);
    m_ui->sessionStatistics->setDefaultAction(m_ui->actionStatistics);
    // These three buttons show no text; retranslate clears them again after it copies action texts
    // onto buttons.
    m_ui->createCourse->setText(QString());
    m_ui->createCourse->setEnabled(true);
    m_ui->deleteCourse->setDefaultAction(m_ui->actionDelete_Course);
    m_ui->deleteCourse->setText(QString());
    // The same course-settings action sits in the Course menu and on this button, so enabling it
    // affects both.
    if (QAction *settingsAction = listAction(ActionList::ActionCourseSettings))
        m_ui->courseSettings->setDefaultAction(settingsAction);
    m_ui->courseSettings->setText(QString());
}

void MainWindow::connectFormActions()
{
    connect(m_ui->actionStart_Self_Paced_Session, &QAction::triggered, this,
            &MainWindow::actionStartSelfPacedSessionRequest);
    connect(m_ui->actionNew_Answer_Key, &QAction::triggered, this, &MainWindow::actionNewAnswerKeyRequest);
    connect(m_ui->actionOpen_Answer_Key, &QAction::triggered, this, &MainWindow::actionOpenAnswerKeyRequest);
    connect(m_ui->actionVideo_Tutorials, &QAction::triggered, this, &MainWindow::actionVideo_TutorialsRequest);
    connect(m_ui->actionCustomer_Support, &QAction::triggered, this, &MainWindow::actionCustomer_SupportRequest);
    connect(m_ui->actionDownloads, &QAction::triggered, this, &MainWindow::actionDownloadsRequest);
    connect(m_ui->actionUser_Guide, &QAction::triggered, this, &MainWindow::actionUser_GuideRequest);
    connect(m_ui->actionTallyo_Help, &QAction::triggered, this, &MainWindow::actionTallyo_HelpRequest);
}

void MainWindow::connectCourseSignals()
{
    // qOverload picks the item-based courseChanged, since the class also has a courseChanged
    // taking a name.
    connect(m_ui->courseListWidget, &QListWidget::currentItemChanged, this,
            qOverload<QListWidgetItem *, QListWidgetItem *>(&MainWindow::courseChanged));
    connect(m_ui->createCourse, &QToolButton::clicked, this, &MainWindow::createNewCourse);
    connect(m_ui->actionResume_Session, &QAction::triggered, this, &MainWindow::resumeSession);
    connect(m_ui->actionDelete_Course, &QAction::triggered, this, &MainWindow::deleteCourse);
    connect(m_settings, &TallyoSettings::settingsUpdatedSignal, this, &MainWindow::settingsChanged);
    // Without a controller or signal source the course and settings connections above still hold,
    // but no base status reaches this window.
    if (!m_services.controller || !m_services.controller->signalSource())
        return;
    QObject *source = m_services.controller->signalSource();
    // The signal source is a plain QObject, so string-based connections are used; a wrong name
    // only gives a warning at run time. All five signals end in the same slot.
    connect(source, SIGNAL(remoteBaseConnectedSignal()), this, SLOT(usbBaseStatusChanged()));
    connect(source, SIGNAL(remoteBaseDisconnectedSignal()), this, SLOT(usbBaseStatusChanged()));
    connect(source, SIGNAL(remoteBaseFoundSignal()), this, SLOT(usbBaseStatusChanged()));
    connect(source, SIGNAL(remoteBaseFrequenciesFreeSignal()), this, SLOT(usbBaseStatusChanged()));
    connect(source, SIGNAL(remoteBaseFrequenciesOccupiedSignal()), this, SLOT(usbBaseStatusChanged()));
}

void MainWindow::connectNimboSignals()
{
    if (!m_services.controller || !m_services.controller->signalSource())
        return;
    QObject *source = m_services.controller->signalSource();
    connect(source, SIGNAL(nimboBaseConnectedSignal()), this, SLOT(nimboBaseStatusChanged()));
    connect(source, SIGNAL(nimboBaseDisconnectedSignal()), this, SLOT(nimboBaseStatusChanged()));
    connect(source, SIGNAL(nimboBaseFrequenciesFreeSignal()), this, SLOT(nimboBaseStatusChanged()));
    connect(source, SIGNAL(nimboBaseFrequenciesOccupiedSignal()), this, SLOT(nimboBaseStatusChanged()));
}

// Returns whether a course is selected. With no course folders m_noCourses is set and the list is
// left untouched.
bool MainWindow::chooseCourseAtStart()
{
    if (m_courseNames.isEmpty()) {
        m_noCourses = true;
        return false;
    }
    m_noCourses = false;
    m_ui->courseListWidget->setEnabled(true);
    m_ui->courseListWidget->addItems(m_courseNames);

    const QString key = QStringLiteral("lastCourseUsed");
    // The remembered course must match a list entry exactly, case included. Example: a saved name
    // of Bio with folders bio and Chem finds no match, so the code falls through and selects bio,
    // the first row.
    if (m_qtSettings && m_qtSettings->contains(key)) {
        const QString name = m_qtSettings->value(key, QString()).toString();
        // The saved name is written to Options.csv even when it is not in the list; the fallback
        // below then writes the first course.
        saveSelectedCourse(name);
        const QList<QListWidgetItem *> matches =
            name.isEmpty() ? QList<QListWidgetItem *>()
                           : m_ui->courseListWidget->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!matches.isEmpty()) {
            m_ui->courseListWidget->setCurrentItem(matches.first());
            m_lastCourseItem = matches.first();
            m_settings->setCurrentCoursePath(coursePath(name));
            return true;
        }
    }
    m_ui->courseListWidget->setCurrentRow(0);
    // The list is known not to be empty here, so item(0) is not null.
    QListWidgetItem *first = m_ui->courseListWidget->item(0);
    const QString name = first->text();
    m_lastCourseItem = first;
    saveSelectedCourse(name);
    m_settings->setCurrentCoursePath(coursePath(name));
    return true;
}

void MainWindow::loadServiceStateAtStart()
{
    // With the mobile tab off only the cloud indicator is reset, and neither service is asked.
    if (!m_settings->getMobileTab()) {
        updateNimboEnabledIndicator(false);
        return;
    }
    TYO7_DEBUG() << "BeforeLoadData";
    // When the cloud service is enabled globally, the web-voting data is not loaded at all.
    if (clsGlobalSettingsXml::isNimboEnabled()) {
        refreshNimboCourseState();
        return;
    }
    if (m_services.vuManager)
        m_services.vuManager->loadData();
    // Counts as disabled when there is no web-voting manager.
    const bool enabled = m_services.vuManager && m_services.vuManager->getClickerVuEnabled();
    // The configuration file is opened, relative to the working directory, only so that the debug
    // line can report whether it is readable.
    QFile webConfig(QStringLiteral("Resources/Web_Voting_Config.xml"));
    TYO7_DEBUG() << "Vu enabled:" << enabled << "web voting configuration readable:"
                 << webConfig.open(QIODevice::ReadOnly);
    if (m_services.controller)
        m_services.controller->setWebCourseEnabled(enabled);
    updateVuEnabledIndicator(enabled);
}

QAction *MainWindow::getAction(MainWindow::ActionMenu which)
{
    switch (which) {
    case StartSession:
        return m_ui->actionStart_Session;
    case CheckForUpdates:
        return m_ui->actionCheck_for_Updates;
    case OpenGradebook:
        return m_ui->actionOpen_Scorvel;
    case StartSelfPacedSession:
        return m_ui->actionStart_Self_Paced_Session;
    }
    // Reached only for a value outside ActionMenu; the value is logged and reported to
    // errorMessageHandler as fatal, and if that handler returns the caller gets null.
    TYO7_DEBUG() << "Fatal error index in getAction(ActionMenu)" << int(which);
    errorMessageHandler(QtFatalMsg, QMessageLogContext(),
                        QStringLiteral("MainWindow::getAction(): Fatal error index in getAction(ActionMenu)"));
    return nullptr;
}

QAction *MainWindow::listAction(int id) const
{
    // The int is cast to ActionList::ActionIds unchecked; null when there is no action list.
    return m_actionList ? m_actionList->action(ActionList::ActionIds(id)) : nullptr;
}

void MainWindow::setListActionEnabled(int id, bool enabled)
{
    if (QAction *action = listAction(id))
        action->setEnabled(enabled);
}

void MainWindow::disableResultsChartShowHideAction()
{
    setListActionEnabled(ActionList::ActionShowHideChart, false);
}

void MainWindow::enableResultsChartShowHideAction()
{
    setListActionEnabled(ActionList::ActionShowHideChart, true);
}

void MainWindow::retranslate()
{
    setWindowTitle(translatedText(m_variables->applicationDisplayName + QLatin1Char(' ') + m_variables->displayVersion));
    // The form gives the buttons texts of their own; a button that stands
    // for an action reads as the action does, in every language.
    for (QToolButton *button : findChildren<QToolButton *>())
        if (button->defaultAction() && button->window() == this)
            button->setText(button->defaultAction()->text());
    // Restores the text-free look of these three buttons after the loop above gave them action
    // texts.
    m_ui->createCourse->setText(QString());
    m_ui->deleteCourse->setText(QString());
    m_ui->courseSettings->setText(QString());
    translateFrequencyConflictBox();
    // Filled only once; after that it keeps whichever web-voting or cloud text an indicator update
    // stored last.
    if (m_mobileLabelSource.isEmpty())
        m_mobileLabelSource = m_vuEnabledShown ? TallyoVuEnabledText : TallyoVuDisabeldText;
    m_ui->vuEnabledLabel->setText(translatedText(m_mobileLabelSource));
    m_ui->baseConnectedLabel->setText(
        translatedText(m_usbBaseConnectedShown ? ClickerResponsesEnabledText : PleaseConnectBaseText));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the form's own texts first, then retranslate puts back the texts
        // built at run time; in the other order those would be overwritten.
        m_ui->retranslateUi(this);
        retranslate();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::applySessionActionsFromIndicators()
{
    // A session can start with a selected course and any source of votes: a USB base, web voting,
    // or a cloud base that is both connected and enabled. Example: a course selected, no USB base
    // and web voting on enables Start and Resume but not the self-paced session, which needs the
    // USB base.
    const bool canStart = m_courseSelected
        && (m_usbBaseConnectedShown || m_vuEnabledShown || (m_nimboBaseConnected && m_nimboEnabledShown));
    m_ui->actionStart_Session->setEnabled(canStart);
    m_ui->actionResume_Session->setEnabled(canStart);
    m_ui->actionStart_Self_Paced_Session->setEnabled(canStart && m_usbBaseConnectedShown);
}

void MainWindow::setVisible(bool visible)
{
    // Hiding also turns off the session and delete actions, so that shortcuts cannot trigger them
    // while the window is not shown.
    if (!visible) {
        QMainWindow::setVisible(false);
        m_ui->actionStart_Session->setEnabled(false);
        m_ui->actionResume_Session->setEnabled(false);
        m_ui->actionStart_Self_Paced_Session->setEnabled(false);
        m_ui->actionDelete_Course->setEnabled(false);
        m_ui->deleteCourse->setText(QString());
        m_ui->sessionButton->setFocus();
        return;
    }
    // While the self-paced progress is shown, a request to show this window is ignored and the
    // window stays hidden.
    if (m_services.selfPaced && m_services.selfPaced->isProgressVisible())
        return;
    QMainWindow::setVisible(true);
    applySessionActionsFromIndicators();
    m_ui->actionDelete_Course->setEnabled(m_courseSelected);
    m_ui->deleteCourse->setText(QString());
    // The check may wait for the service with events flowing; a show that
    // comes in meanwhile must not ask again.
    const bool firstShow = m_firstShow;
    m_firstShow = false;
    // The registration check runs only when the global switch is on, the registration has been set
    // and this is the first show.
    if (bGlobalEnableInstructorRegistration && firstShow && m_instructorRegistration
        && m_instructorRegistration->isShowInstructorRegistration())
        emit showInstructorRegistration();
    m_ui->sessionButton->setFocus();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_ui->sessionButton->setFocus();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter starts the session button's action only while that button has focus and has an action.
    if (enter && m_ui->sessionButton->hasFocus() && m_ui->sessionButton->defaultAction())
        m_ui->sessionButton->defaultAction()->trigger();
    // Every key press is accepted, so none reaches the parent widget.
    event->accept();
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The cloud connect loop is stopped before the quit action runs, and the close is accepted
    // whatever the quit action does.
    stopNimboConnectLoop();
    if (QAction *quit = listAction(ActionList::ActionQuitApplication))
        quit->trigger();
    event->accept();
}

QString MainWindow::translatedText(const QString &text)
{
    // Texts put together at run time are looked up as a whole.
    return QCoreApplication::translate("MainWindow", text.toUtf8().constData());
}

void MainWindow::setInstructorRegistration(IInstructorRegistration *registration)
{
    m_instructorRegistration = registration;
}

QString MainWindow::coursePath(const QString &name) const
{
    // Example: a classes folder at /data/Classes and the name Bio give /data/Classes/Bio.
    return m_classesFolder.absolutePath() + QLatin1Char('/') + name;
}
