/*
 * Builds every object of the running program and owns most of them, in stages: the settings and
 * the cloud, web-voting and USB base chains, then polling, windows, gradebook dialogs and the
 * state machine, each stage handing the next the objects it made. The constructor runs the stages
 * in that order, then wires the signals and the optional updater; the Controller opens the bases'
 * connections only once the state machine has started. The destructor stops background work first,
 * then releases the owned objects in an explicit order, users before what they use.
 */
#include "app/application.h"

#include "app/freqalertmessage.h"
#include "app/signalstriggeractions.h"
#include "app/statemachine.h"
#include "app/statemachinecollaborators.h"
#include "app/states/stateupdater.h"
#include "app/updaterparts.h"
#include "cloud/account/tallyonimbomanager.h"
#include "cloud/base/nimbobasemanagement.h"
#include "cloud/base/nimboclickerapi.h"
#include "cloud/base/nimboconnectloop.h"
#include "cloud/base/protocolnimboclicker.h"
#include "cloud/base/tallyonimbobase.h"
#include "cloud/client/serverpath.h"
#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "core/votetimer.h"
#include "export/gradebookexportservices.h"
#include "gradebook/clickerids/addclickerid.h"
#include "gradebook/clickerids/removedclickerid.h"
#include "gradebook/clickerids/synchronize.h"
#include "gradebook/clickerids/unregisteredclicker.h"
#include "gradebook/window/exportsessiondata.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/rosterimport.h"
#include "gradebook/window/unregisteredremotes.h"
#include "instructorreg/instructorregistration.h"
#include "lms/setup/lmsregistrationpage.h"
#include "lms/setup/synclms.h"
#include "lms/setup/uploadsessiondata.h"
#include "mainwindow/controllermainwindowadapter.h"
#include "mainwindow/coursemodel.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindowservices.h"
#include "mainwindow/selectlanguage.h"
#include "mainwindow/settingswidget.h"
#include "platform/loghandlers.h"
#include "reports/render/reports.h"
#include "rollcall/capturebasecodemodel.h"
#include "rollcall/loanclicker.h"
#include "rollcall/rollcallgui.h"
#include "rollcall/rollcallmodel.h"
#include "rollcall/rollcallsessionfactory.h"
#include "roster/canvasidsetting.h"
#include "selfpaced/selfpacedtools.h"
#include "selfpaced/sppprogress.h"
#include "sessionlog/csvprocessingthread.h"
#include "sessionlog/resumesessionparser.h"
#include "sessionlog/votesessionstackexporter.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "station/usb/settingsapi.h"
#include "station/usb/tallyoapi.h"
#include "station/usb/tallyohid.h"
#include "toolbar/lcdscreenmessage.h"
#include "toolbar/leftbar.h"
#include "toolbar/stylewhite.h"
#include "toolbar/tallyolite.h"
#include "updater/updatedownloadmanager.h"
#include "updater/updatergui.h"
#include "updater/updatermac.h"
#include "votemodel/screenshot.h"
#include "votemodel/voteeventsqt.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"
#include "webvoting/protocolwebclickervutest.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/tallyowebbase.h"
#include "webvoting/webclickerapi.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QStateMachine>
#include <QTimer>

namespace {
// The poll timer's step when the instructor adds or removes time.
constexpr unsigned int TimerIncrementSeconds = 20;
} // namespace

// The pointers passed in are kept, not owned: nothing here deletes them. A null nimboManager makes
// the application build and own one; a null updater skips the update wiring.
Application::Application(QApplication *application, TallyoVariables *variables, ActionList *actionList,
                         QSplashScreen *splash, ISendKeys *sendKeys, QSettings *appSettings, UpdaterParts *updater,
                         INimboManager *nimboManager)
    : m_application(application)
    , m_variables(variables)
    , m_actionList(actionList)
    , m_splash(splash)
    , m_sendKeys(sendKeys)
    , m_appSettings(appSettings)
    , m_updater(updater)
    , m_nimboManager(nimboManager)
{
    // The stages run in this order because each reads members the earlier ones set: polling needs
    // the settings and events objects, the windows the Controller and toolbar, the state machine
    // the windows and gradebook dialogs, and the last two calls the state machine.
    buildBackEnd();
    buildPolling();
    buildWindows();
    buildGradebook();
    buildStateMachine();
    connectSignals();
    connectUpdater();
}

// The explicit resets below set the teardown order instead of the reverse of the members'
// declaration; members not reset here go afterwards with the object's own member destruction.
Application::~Application()
{
    // The registration's background sends call the cloud base and the
    // Controller: they end before either goes.
    if (m_instructorRegistration)
        m_instructorRegistration->waitForSends();
    // The web chain's vote collectors go first,
    // then the USB base's device threads: they feed the objects below.
    if (m_webBase)
        m_webBase->shutdown();
    if (m_tallyoApi)
        m_tallyoApi->stop();
    // The cloud supervision must see the loop flag clear before the facade joins it.
    stopNimboConnectLoop();
    // The cloud base joins its answer-collecting threads, which use the vote sessions.
    m_nimboBase.reset();
    // The state machine goes before the windows, dialogs and models in its collaborator bundle.
    m_stateMachine.reset();
    m_rosterImport.reset();
    // The export dialog (a child of the window) calls the export services.
    m_gradebookWindow.reset();
    m_exportServices.reset();
    m_multipleClickersWarning.reset();
    m_signalsTriggerActions.reset();
    m_lcdMessage.reset();
    m_settingsWidget.reset();
    // The Gradebook page's roster manager outlives the page for roll call;
    // it goes with the application, so a new one can be made.
    LMSRegistrationPage::releaseRosterManager();
    // The registration goes after the settings widget that holds it and calls it on request, and
    // before the main window it was given as parent.
    m_instructorRegistration.reset();
    m_mainWindow.reset();
    m_selfPacedTools.reset();
    m_sppProgress.reset();
    m_legacyConverter.reset();
    m_mainWindowController.reset();
    m_courseModel.reset();
    m_selectLanguage.reset();
    if (m_screenshot)
        m_screenshot->waitForSaves();
    m_screenshot.reset();
    m_exporter.reset();
    m_loanClicker.reset();
    m_voteSessionStackProcess.reset();
    m_controller.reset();
    m_toolbar.reset();
    m_style.reset();
    // The vote session stack goes only after the toolbar, Controller, process, exporter and
    // screenshot built on it.
    m_voteSessionStack.reset();
    m_rollCallSessionFactory.reset();
    m_captureBaseCodeModel.reset();
    m_rollCallModel.reset();
    m_voteEvents.reset();
    m_voteTimer.reset();
    // The web and USB bases go after the Controller that held them as base interfaces.
    m_webBase.reset();
    m_usbBase.reset();
    m_tallyoApi.reset();
    // Each events object goes after the API and base built on it, and the USB one also after the
    // toolbar and action triggers given it.
    m_usbEvents.reset();
    m_nimboApi.reset();
    m_nimboProtocol.reset();
    m_nimboEvents.reset();
    m_webApi.reset();
    m_webProtocol.reset();
    m_webEvents.reset();
    // The account manager goes after the web protocol made from its service connection and the API
    // and base given it.
    m_vuManager.reset();
    // The owned cloud manager, if any, goes after the cloud API and base that were given it.
    m_ownNimboManager.reset();
    m_settingsApi.reset();
    m_coreSettings.reset();
    // The settings go after the core view and settings API that wrap them.
    m_settings.reset();
    // Undoes the class-wide source set in buildBackEnd.
    CanvasIdSetting::setSource(nullptr);
}

// Makes the settings views and the three base chains. The cloud and web chains are each an events
// object, a protocol, an API over both and a base over the API; the USB chain has no protocol
// object.
void Application::buildBackEnd()
{
    m_settings = std::make_unique<TallyoSettings>(m_variables);
    m_coreSettings = std::make_unique<TallyoSettingsCoreView>(m_settings.get());
    m_settingsApi = std::make_unique<SettingsAPI>(m_settings.get());
    // Canvas rosters ask the global settings file afresh at every use.
    CanvasIdSetting::setSource(&clsGlobalSettingsXml::getCanvasIDFillSISID);
    // Loads the cloud hosts from the global settings file; they are class-wide,
    // so the object itself is not kept.
    ServerPath cloudEndpoints(m_settings.get());
    // The cloud account and course state, unless the caller brings its own;
    // the Controller introduces itself to it.
    if (!m_nimboManager) {
        // The raw pointer below is what the rest of the build uses, whether the manager is owned
        // or the caller's.
        m_ownNimboManager = std::make_unique<TallyoNimboManager>(m_settings.get(), nullptr, nullptr);
        m_nimboManager = m_ownNimboManager.get();
    }
    m_nimboEvents = std::make_unique<BaseManagementEventsQt>();
    m_nimboProtocol = std::make_unique<ProtocolNimboClicker>();
    // A previous application in this process may have ended the supervision.
    bGlobalNimboBaseConnectLoop = true;
    m_nimboApi = std::make_unique<NimboClickerAPI>(m_nimboEvents.get(), m_nimboManager, m_nimboProtocol.get());
    m_nimboBase = std::make_unique<TallyoNimboBase>(m_nimboEvents.get(), m_nimboApi.get(), m_nimboManager, m_variables,
                                                    m_splash);
    // The web-voting chain below the base: the account manager reads the
    // configuration file, which also names the endpoint and service account.
    m_vuManager = std::make_unique<TallyoVuManager>(m_settings.get(), nullptr, nullptr);
    m_webEvents = std::make_unique<BaseManagementEventsQt>();
    // The protocol takes the account manager's service connection, so the manager must be made
    // first.
    m_webProtocol = std::make_unique<ProtocolWebClickerVuTest>(m_vuManager->serviceConnection());
    m_webApi = std::make_unique<WebClickerAPI>(m_webEvents.get(), m_vuManager.get(), m_webProtocol.get());
    m_usbEvents = std::make_unique<BaseManagementEventsQt>();
    m_tallyoApi = std::make_unique<TallyoAPI>(m_usbEvents.get(), m_settingsApi.get(), m_settings.get());
    // The USB base gets the same events object for two of its parameters.
    m_usbBase = std::make_unique<TallyoHID>(m_tallyoApi.get(), m_usbEvents.get(), m_usbEvents.get(), m_splash);
    m_webBase = std::make_unique<TallyoWebBase>(m_webEvents.get(), m_webApi.get(), m_vuManager.get(), m_variables,
                                                m_splash, nullptr);
}

void Application::buildPolling()
{
    // The timer starts from the saved timer time and steps by 20 seconds; connectSignals later has
    // it read the settings again on each update.
    m_voteTimer = std::make_unique<VoteTimer>(m_settings->getTimerTime(), TimerIncrementSeconds);
    m_voteTimer->setSettings(m_settings.get());
    // One parameters object is shared by the toolbar and the Controller.
    m_sessionsParameters = new SessionsParameters;
    m_voteEvents = std::make_unique<VoteEventsQt>();
    m_rollCallModel = std::make_unique<RollCallModel>(m_voteEvents.get());
    m_captureBaseCodeModel = std::make_unique<CaptureBaseCodeModel>(m_voteEvents.get());
    // The stack takes both models, so they are made first.
    m_voteSessionStack = std::make_unique<VoteSessionStack>(m_voteEvents.get(), m_settings.get(),
                                                            m_rollCallModel.get(), m_captureBaseCodeModel.get());
    m_rollCallSessionFactory = std::make_unique<RollCallSessionFactory>();
    m_voteSessionStack->setRollCallSessionFactory(m_rollCallSessionFactory.get());
    m_style = std::make_unique<StyleWhite>();
    m_toolbar = std::make_unique<TallyoLite>(m_application, m_voteSessionStack.get(), m_sessionsParameters,
                                             m_settings.get(), m_actionList, m_voteTimer.get(), m_usbEvents.get(),
                                             m_style.get());
    // Every answer the vote events object signals also reaches the toolbar.
    QObject::connect(m_voteEvents.get(), &VoteEventsQtSignals::voteAnswerReceivedSignal, m_toolbar.get(),
                     &TallyoLite::newVoteReceived);
    // The Controller gets the owned cloud manager only: when the caller brought its own manager,
    // this argument is null.
    m_controller = std::make_unique<Controller>(m_coreSettings.get(), m_voteSessionStack.get(),
                                                m_sessionsParameters, m_vuManager.get(), m_ownNimboManager.get(), m_actionList,
                                                m_toolbar.get());
    // The bases are added in the order USB, web, cloud.
    m_controller->addBaseInterface(m_usbBase.get());
    m_controller->addBaseInterface(m_webBase.get());
    m_controller->addBaseInterface(m_nimboBase.get());
    // The supervision may have found the cloud base before the Controller listened.
    if (m_nimboApi->baseManagement()->isOpen()) {
        // Replays the opening and the open event in that order, so listeners that joined late see
        // both.
        m_nimboEvents->baseOpening();
        m_nimboEvents->baseIsOpen();
    }
    m_freqAlert = new FreqAlertMessage(m_coreSettings.get(), m_toolbar.get());
    m_rollCallWindow = new RollCallGUI(m_settings.get(), m_controller.get(), m_rollCallModel.get(), m_voteEvents.get(),
                                       m_toolbar.get());
    m_loanClicker = std::make_unique<LoanClicker>(m_settings.get(), m_controller.get(), m_captureBaseCodeModel.get(),
                                                  m_voteEvents.get(), m_style.get(), m_toolbar.get());
    // The process wraps the stack; the exporter and the resume parser below both take it.
    m_voteSessionStackProcess = std::make_unique<VoteSessionStackProcess>(m_voteSessionStack.get());
    m_exporter = std::make_unique<VoteSessionStackExporter>(m_voteSessionStack.get(), m_voteSessionStackProcess.get(),
                                                            m_settings.get(), m_loanClicker.get());
    m_resumeParser = std::make_unique<ResumeSessionParser>(m_settings.get(), m_voteSessionStackProcess.get(),
                                                           m_voteSessionStack.get());
    m_screenshot = std::make_unique<Screenshot>(m_settings.get(), m_voteSessionStack.get());
}

void Application::buildWindows()
{
    m_selectLanguage = std::make_unique<SelectLanguage>(m_application, m_appSettings, m_settings.get(), m_variables,
                                                        m_splash, nullptr);
    m_courseModel = std::make_unique<CourseModel>(m_application);
    m_mainWindowController = std::make_unique<ControllerMainWindowAdapter>(m_controller.get());
    // The services bundle is filled step by step and handed to the main window's constructor, so
    // each object in it must exist by then: the self-paced tools, for instance, are made before
    // the window.
    MainWindowServices services;
    services.controller = m_mainWindowController.get();
    services.vuManager = m_vuManager.get();
    services.nimboManager = m_nimboManager;
    m_legacyConverter = std::make_unique<CsvProcessingThread>();
    services.legacyConverter = m_legacyConverter.get();
    services.resumeSessionParser = m_resumeParser.get();
    services.mainStyleSheet = m_style->getMainStyleSheet();
    m_sppProgress = std::make_unique<SppProgress>(m_toolbar.get(), m_controller.get(), m_voteSessionStack.get(),
                                                  m_voteEvents.get(), m_actionList, m_settings.get(), nullptr);
    m_selfPacedTools = std::make_unique<SelfPacedTools>(m_courseModel.get(), m_controller.get(), m_settings.get(),
                                                        m_variables, m_sppProgress.get());
    services.selfPaced = m_selfPacedTools.get();
    m_selfPacedTools->setLoanClicker(m_loanClicker.get());
    m_mainWindow = std::make_unique<MainWindow>(m_courseModel.get(), m_settings.get(), m_appSettings, m_actionList,
                                                m_variables, m_splash, services);
    // The window did not exist when the self-paced tools were made, so their dialog parent is set
    // now.
    m_selfPacedTools->setDialogParent(m_mainWindow.get());
    // A caller's manager that is not a TallyoNimboManager reaches the registration as null through
    // this cast.
    m_instructorRegistration = std::make_unique<InstructorRegistration>(
        dynamic_cast<TallyoNimboManager *>(m_nimboManager), m_controller.get(), m_settings.get(), m_variables,
        m_mainWindow.get());
    m_settingsWidget = std::make_unique<SettingsWidget>(m_settings.get(), m_variables, m_mainWindow.get(), m_vuManager.get(),
                                                        m_nimboManager, m_selectLanguage.get(),
                                                        m_instructorRegistration.get(), m_toolbar.get());
    InstructorRegistration *registration = m_instructorRegistration.get();
    // The widget's request runs the registration's send in a background thread; the destructor
    // waits for such sends first.
    QObject::connect(m_settingsWidget.get(), &SettingsWidget::sendAndSaveRegistrationRequested, registration,
                     [registration] { registration->sendAndSaveInSeparateThread(false, false); });
    m_lcdMessage = std::make_unique<LCDScreenMessage>(m_settings.get(), m_controller.get(), m_voteSessionStack.get(),
                                                      m_voteTimer.get());
    // The action triggers take the settings widget and the toolbar's left bar, so they come last
    // here.
    m_signalsTriggerActions = std::make_unique<SignalsTriggerActions>(
        m_actionList, m_usbEvents.get(), m_voteEvents.get(), m_voteTimer.get(), m_loanClicker.get(), m_settingsWidget.get(),
        m_toolbar->getLeftBar());
}

void Application::buildGradebook()
{
    // This parentless warning is the one the gradebook window and the state machine get; the
    // gradebook's export, report and upload dialogs share a second one below.
    m_multipleClickersWarning = std::make_unique<MultipleClickersWarning>(m_settings.get(), m_variables, nullptr);
    // The window makes its own session view; the other gradebook dialogs are
    // handed in here.
    m_removedClickerIDs = std::make_unique<RemovedClickerID>();
    m_addClickerIDDialogs = std::make_unique<AddClickerIDDialogs>();
    GradebookWindowServices services;
    services.removedClickerIDs = m_removedClickerIDs.get();
    services.addClickerID = m_addClickerIDDialogs.get();
    // The unregistered-clicker dialogs get the settings before the window takes them.
    m_unregisteredClickerDialogs = std::make_unique<UnregisteredClickerDialogs>();
    m_unregisteredClickerDialogs->setSettings(m_settings.get());
    services.unregisteredClicker = m_unregisteredClickerDialogs.get();
    m_gradebookWindow = std::make_unique<GradebookWindow>(
        m_courseModel.get(), m_controller.get(), m_settings.get(), m_settingsWidget.get(),
        m_multipleClickersWarning.get(), m_appSettings, m_actionList, m_style.get(), m_variables, m_splash, services);
    // The second warning has the gradebook window as parent and serves the export, reports and
    // upload dialogs made next.
    m_gradebookClickersWarning = new MultipleClickersWarning(m_settings.get(), m_variables, m_gradebookWindow.get());
    m_exportSessionData = new ExportSessionData(m_actionList, m_settings.get(), m_variables,
                                                m_gradebookClickersWarning, m_gradebookWindow.get());
    m_exportServices = std::make_unique<GradebookExportServices>(m_settings.get(), m_variables, m_actionList,
                                                                 m_gradebookWindow.get(), m_exportSessionData);
    // The dialog and the services need each other: the services are made with the dialog, then the
    // dialog is given the services' set.
    m_exportSessionData->setExportServices(m_exportServices->services());
    m_reports = new Reports(m_settings.get(), m_variables, m_gradebookClickersWarning, m_gradebookWindow.get());
    m_unregisteredRemotes = new UnregisteredRemotes(m_settings.get(), m_variables, m_gradebookWindow.get());
    m_synchronize = new Synchronize(m_vuManager.get(), m_settings.get(), m_variables, m_gradebookWindow.get(),
                                    m_controller.get());
    m_uploadSessionData = new UploadSessionData(m_actionList, m_settings.get(), m_variables,
                                                m_gradebookClickersWarning, m_gradebookWindow.get());
    // The LMS sync takes the upload dialog, so it is made after it.
    m_syncLms = new SyncLMS(m_vuManager.get(), m_uploadSessionData, m_actionList, m_settings.get(), m_variables,
                            m_gradebookWindow.get(), m_controller.get());
    m_rosterImport = std::make_unique<RosterImport>(m_settings.get(), nullptr);
}

void Application::buildStateMachine()
{
    // Every collaborator is collected once the other stages have run; the state machine gets them
    // in one bundle.
    StateMachineCollaborators parts;
    parts.application = m_application;
    parts.actionList = m_actionList;
    parts.toolbar = m_toolbar.get();
    parts.rollCallWindow = m_rollCallWindow;
    parts.loanClicker = m_loanClicker.get();
    parts.controller = m_controller.get();
    parts.lcdMessage = m_lcdMessage.get();
    parts.usbEvents = m_usbEvents.get();
    parts.voteEvents = m_voteEvents.get();
    parts.voteTimer = m_voteTimer.get();
    parts.freqAlert = m_freqAlert;
    parts.settingsWidget = m_settingsWidget.get();
    parts.settings = m_settings.get();
    parts.settingsApi = m_settingsApi.get();
    parts.selectLanguage = m_selectLanguage.get();
    parts.mainWindow = m_mainWindow.get();
    parts.multipleClickersWarning = m_multipleClickersWarning.get();
    parts.gradebookWindow = m_gradebookWindow.get();
    parts.unregisteredRemotes = m_unregisteredRemotes;
    parts.synchronize = m_synchronize;
    parts.syncLms = m_syncLms;
    parts.uploadSessionData = m_uploadSessionData;
    parts.exportSessionData = m_exportSessionData;
    parts.reports = m_reports;
    parts.sendKeys = m_sendKeys;
    parts.voteSessionStack = m_voteSessionStack.get();
    parts.exporter = m_exporter.get();
    parts.voteSessionStackProcess = m_voteSessionStackProcess.get();
    parts.screenshot = m_screenshot.get();
    parts.sppProgress = m_sppProgress.get();
    parts.variables = m_variables;
    // Without updater parts the state machine gets no update dialog.
    parts.updaterGui = m_updater ? m_updater->gui() : nullptr;
    parts.instructorRegistration = m_instructorRegistration.get();
    m_stateMachine = std::make_unique<StateMachine>(parts);
}

void Application::connectSignals()
{
    // A settings update makes the timer read its settings again; a change of the self-paced
    // duration makes it read that.
    QObject::connect(m_settings.get(), &TallyoSettings::settingsUpdatedSignal, m_voteTimer.get(),
                     &VoteTimer::retrieveSettings);
    QObject::connect(m_controller.get(), &Controller::sppDurationUpdatedSignal, m_voteTimer.get(),
                     &VoteTimer::retrieveSppDuration);
    // The bases are logged in from the event loop, once every object exists.
    QObject::connect(m_stateMachine->machine(), &QStateMachine::started, m_controller.get(),
                     &Controller::openConnections, Qt::QueuedConnection);
}

void Application::connectUpdater()
{
    // Without updater parts nothing here is wired.
    if (!m_updater)
        return;
    StateUpdater *check = m_stateMachine->updater();
    UpdaterGUI *gui = m_updater->gui();
    // Each descriptor from the state machine's check goes to the update dialog as it arrives.
    QObject::connect(check, &StateUpdater::descriptorReceived, gui, &UpdaterGUI::setReadyForInfo);
    // A refused reply reaches the dialog as an unreadable one, so it shows
    // its update-server error.
    QObject::connect(check, &StateUpdater::checkFailed, gui, [gui] { gui->setReadyForInfo(QByteArray()); });
    UpdateDownloadManager *downloader = m_updater->downloader();
    // The downloader starts with the check's current server and follows each later change.
    downloader->setServer(check->server());
    QObject::connect(check, &StateUpdater::serverChanged, downloader, &UpdateDownloadManager::setServer);
    // The post-install steps below run only when the updater parts report an update was under way.
    if (!m_updater->wasUpdating())
        return;
    UpdaterMac *updater = m_updater->updater();
    // The post-install callback gets the main window's Check for Updates action.
    updater->registerCallbackPostInstall(m_mainWindow->getAction(MainWindow::CheckForUpdates));
    // Post-installation runs once, from the event loop, after the updater parts' delay; with the
    // updater as context, the call is dropped if the updater goes first.
    QTimer::singleShot(m_updater->postInstallDelayMs(), updater, &IUpdater::postInstallation);
}
