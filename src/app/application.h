/*
 * Declares the object that owns the running program's parts, and forward-declares every type it
 * names so that including it brings in nothing but <memory>. Parts it creates are held in
 * unique_ptr members. Parts owned by a Qt parent or by another part are held as raw pointers.
 * Parts borrowed from the caller are also raw pointers, with no owner here. Each getter hands out
 * a plain pointer without passing ownership, so callers must neither delete it nor keep it past
 * the Application's life.
 */
#pragma once

#include <memory>

// Every type here is only forward-declared, so a unique_ptr of it can be destroyed only where the
// type is complete; that is why the destructor is declared in this header and defined out of line.
class ActionList;
class BaseManagementEventsQt;
class CaptureBaseCodeModel;
class Controller;
class ControllerMainWindowAdapter;
class CourseModel;
class CsvProcessingThread;
class ExportSessionData;
class GradebookExportServices;
class FreqAlertMessage;
class INimboClickerAPI;
class INimboManager;
class IProtocolNimboClicker;
class GradebookWindow;
class IProtocolWebClicker;
class NimboClickerAPI;
class ISendKeys;
class LCDScreenMessage;
class LoanClicker;
class MainWindow;
class MultipleClickersWarning;
class QApplication;
class Reports;
class QSettings;
class QSplashScreen;
class ResumeSessionParser;
class RosterImport;
class RollCallGUI;
class RollCallModel;
class RollCallSessionFactory;
class Screenshot;
class SelectLanguage;
class SessionsParameters;
class SettingsAPI;
class InstructorRegistration;
class SettingsWidget;
class SelfPacedTools;
class SignalsTriggerActions;
class SppProgress;
class StateMachine;
class StyleWhite;
class TallyoAPI;
class TallyoHID;
class TallyoLite;
class TallyoNimboBase;
class TallyoSettings;
class TallyoSettingsCoreView;
class TallyoVariables;
class UnregisteredRemotes;
class TallyoNimboManager;
class TallyoVuManager;
class RemovedClickerID;
class AddClickerIDDialogs;
class Synchronize;
class SyncLMS;
class UploadSessionData;
class UnregisteredClickerDialogs;
class TallyoWebBase;
class UpdaterParts;
class VoteEventsQt;
class VoteSessionStack;
class VoteSessionStackExporter;
class VoteSessionStackProcess;
class VoteTimer;
class WebClickerAPI;

// The composition root: builds the application's long-lived objects in
// their fixed order, wires them, and builds the state machine over them.
// main() builds one after its own preparation (working folder, logging,
// single-instance lock); tests build the same graph over a temporary
// working folder. The state machine starts, and the bases are logged in,
// once the event loop runs. Destroying it stops the base's threads and
// releases everything in reverse order.
class Application final
{
public:
    // None of the arguments is owned; `splash`, `sendKeys`, `updater` and
    // `nimboManager` may be null (no cloud account: no course is cloud-enabled).
    Application(QApplication *application, TallyoVariables *variables, ActionList *actionList, QSplashScreen *splash,
                ISendKeys *sendKeys, QSettings *appSettings, UpdaterParts *updater = nullptr,
                INimboManager *nimboManager = nullptr);
    // Must stay user-declared and defined where every owned type is complete; an implicit inline
    // destructor would have to delete incomplete types and would not compile.
    ~Application();
    // Deleting copying also suppresses the implicit move operations, so an Application can be
    // neither copied nor moved, and the pointers its getters return stay tied to one object.
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Non-owning views: each getter returns get() of a member, which is null while that member is
    // empty; the object stays owned by the Application.
    TallyoSettings *settings() const { return m_settings.get(); }
    SettingsAPI *settingsApi() const { return m_settingsApi.get(); }
    BaseManagementEventsQt *usbEvents() const { return m_usbEvents.get(); }
    TallyoAPI *tallyoApi() const { return m_tallyoApi.get(); }
    TallyoHID *usbBase() const { return m_usbBase.get(); }
    TallyoWebBase *webBase() const { return m_webBase.get(); }
    TallyoVuManager *vuManager() const { return m_vuManager.get(); }
    BaseManagementEventsQt *nimboEvents() const { return m_nimboEvents.get(); }
    IProtocolNimboClicker *nimboProtocol() const { return m_nimboProtocol.get(); }
    TallyoNimboBase *nimboBase() const { return m_nimboBase.get(); }
    VoteTimer *voteTimer() const { return m_voteTimer.get(); }
    // Returns a pointer the Controller deletes, so it is usable only while m_controller is alive.
    SessionsParameters *sessionsParameters() const { return m_sessionsParameters; }
    VoteEventsQt *voteEvents() const { return m_voteEvents.get(); }
    VoteSessionStack *voteSessionStack() const { return m_voteSessionStack.get(); }
    TallyoLite *toolbar() const { return m_toolbar.get(); }
    Controller *controller() const { return m_controller.get(); }
    // Points to a child of the toolbar, so it is valid only until m_toolbar is destroyed.
    FreqAlertMessage *freqAlert() const { return m_freqAlert; }
    VoteSessionStackProcess *voteSessionStackProcess() const { return m_voteSessionStackProcess.get(); }
    VoteSessionStackExporter *exporter() const { return m_exporter.get(); }
    ResumeSessionParser *resumeParser() const { return m_resumeParser.get(); }
    Screenshot *screenshot() const { return m_screenshot.get(); }
    SelectLanguage *selectLanguage() const { return m_selectLanguage.get(); }
    CourseModel *courseModel() const { return m_courseModel.get(); }
    MainWindow *mainWindow() const { return m_mainWindow.get(); }
    SettingsWidget *settingsWidget() const { return m_settingsWidget.get(); }
    InstructorRegistration *instructorRegistration() const { return m_instructorRegistration.get(); }
    LCDScreenMessage *lcdMessage() const { return m_lcdMessage.get(); }
    SppProgress *sppProgress() const { return m_sppProgress.get(); }
    StateMachine *stateMachine() const { return m_stateMachine.get(); }
    MultipleClickersWarning *multipleClickersWarning() const { return m_multipleClickersWarning.get(); }
    GradebookWindow *gradebookWindow() const { return m_gradebookWindow.get(); }
    // Points to a child of the gradebook window, so it is usable only while m_gradebookWindow
    // lives.
    MultipleClickersWarning *gradebookClickersWarning() const { return m_gradebookClickersWarning; }
    ExportSessionData *exportSessionData() const { return m_exportSessionData; }
    Reports *reports() const { return m_reports; }
    GradebookExportServices *exportServices() const { return m_exportServices.get(); }
    UnregisteredRemotes *unregisteredRemotes() const { return m_unregisteredRemotes; }
    Synchronize *synchronize() const { return m_synchronize; }
    SyncLMS *syncLms() const { return m_syncLms; }
    UploadSessionData *uploadSessionData() const { return m_uploadSessionData; }
    RosterImport *rosterImport() const { return m_rosterImport.get(); }
    RollCallModel *rollCallModel() const { return m_rollCallModel.get(); }
    RollCallGUI *rollCallWindow() const { return m_rollCallWindow; }
    LoanClicker *loanClicker() const { return m_loanClicker.get(); }

private:
    void buildBackEnd();
    void buildPolling();
    void buildWindows();
    void buildGradebook();
    void buildStateMachine();
    void connectSignals();
    void connectUpdater();

    // Borrowed from the caller as the constructor describes; nothing here deletes them, so the
    // caller must keep each one alive for the whole life of this object.
    QApplication *m_application;
    TallyoVariables *m_variables;
    ActionList *m_actionList;
    QSplashScreen *m_splash;
    ISendKeys *m_sendKeys;
    QSettings *m_appSettings;
    // May be null, as may m_splash, m_sendKeys and m_nimboManager, so any use of these four has to
    // allow for null.
    UpdaterParts *m_updater;
    INimboManager *m_nimboManager;

    // Members are destroyed in reverse order of declaration, so this list fixes the teardown:
    // m_stateMachine goes first and m_settings last. Moving a declaration changes which parts
    // still exist while another is being destroyed.
    std::unique_ptr<TallyoSettings> m_settings;
    std::unique_ptr<TallyoSettingsCoreView> m_coreSettings;
    std::unique_ptr<SettingsAPI> m_settingsApi;
    // The web-voting chain: account manager, events, protocol back end, API.
    std::unique_ptr<TallyoVuManager> m_vuManager;
    // Built when the caller brings no manager of its own.
    std::unique_ptr<TallyoNimboManager> m_ownNimboManager;
    std::unique_ptr<BaseManagementEventsQt> m_webEvents;
    std::unique_ptr<IProtocolWebClicker> m_webProtocol;
    std::unique_ptr<WebClickerAPI> m_webApi;
    // The cloud chain: events, protocol back end, API facade (which runs the
    // connection supervision) and the cloud vote base.
    std::unique_ptr<BaseManagementEventsQt> m_nimboEvents;
    std::unique_ptr<IProtocolNimboClicker> m_nimboProtocol;
    std::unique_ptr<NimboClickerAPI> m_nimboApi;
    std::unique_ptr<TallyoNimboBase> m_nimboBase;
    std::unique_ptr<BaseManagementEventsQt> m_usbEvents;
    std::unique_ptr<TallyoAPI> m_tallyoApi;
    std::unique_ptr<TallyoHID> m_usbBase;
    std::unique_ptr<TallyoWebBase> m_webBase;
    std::unique_ptr<VoteTimer> m_voteTimer;
    // Deleted by the Controller.
    SessionsParameters *m_sessionsParameters = nullptr;
    std::unique_ptr<VoteEventsQt> m_voteEvents;
    std::unique_ptr<RollCallModel> m_rollCallModel;
    std::unique_ptr<CaptureBaseCodeModel> m_captureBaseCodeModel;
    std::unique_ptr<RollCallSessionFactory> m_rollCallSessionFactory;
    std::unique_ptr<VoteSessionStack> m_voteSessionStack;
    std::unique_ptr<StyleWhite> m_style;
    std::unique_ptr<TallyoLite> m_toolbar;
    // Destroyed before m_toolbar, m_voteSessionStack and every other member declared above it.
    // Since the Controller deletes m_sessionsParameters, none of those members may use that object
    // while they are being destroyed.
    std::unique_ptr<Controller> m_controller;
    // A child of the toolbar.
    FreqAlertMessage *m_freqAlert = nullptr;
    // A child of the toolbar.
    RollCallGUI *m_rollCallWindow = nullptr;
    std::unique_ptr<LoanClicker> m_loanClicker;
    std::unique_ptr<VoteSessionStackProcess> m_voteSessionStackProcess;
    std::unique_ptr<VoteSessionStackExporter> m_exporter;
    std::unique_ptr<ResumeSessionParser> m_resumeParser;
    std::unique_ptr<Screenshot> m_screenshot;
    std::unique_ptr<SelectLanguage> m_selectLanguage;
    std::unique_ptr<CourseModel> m_courseModel;
    std::unique_ptr<ControllerMainWindowAdapter> m_mainWindowController;
    std::unique_ptr<CsvProcessingThread> m_legacyConverter;
    std::unique_ptr<SppProgress> m_sppProgress;
    std::unique_ptr<SelfPacedTools> m_selfPacedTools;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<InstructorRegistration> m_instructorRegistration;
    std::unique_ptr<SettingsWidget> m_settingsWidget;
    std::unique_ptr<LCDScreenMessage> m_lcdMessage;
    std::unique_ptr<SignalsTriggerActions> m_signalsTriggerActions;
    std::unique_ptr<MultipleClickersWarning> m_multipleClickersWarning;
    // Declared before its children's raw pointers, m_exportServices and the dialog members below,
    // so all of those unique_ptr members are destroyed while the window still exists.
    std::unique_ptr<GradebookWindow> m_gradebookWindow;
    // Children of the gradebook window.
    MultipleClickersWarning *m_gradebookClickersWarning = nullptr;
    // Like the other raw members, this pointer is not freed when the Application is destroyed;
    // only unique_ptr members are released by member teardown.
    ExportSessionData *m_exportSessionData = nullptr;
    Reports *m_reports = nullptr;
    std::unique_ptr<GradebookExportServices> m_exportServices;
    UnregisteredRemotes *m_unregisteredRemotes = nullptr;
    std::unique_ptr<RemovedClickerID> m_removedClickerIDs;
    std::unique_ptr<AddClickerIDDialogs> m_addClickerIDDialogs;
    std::unique_ptr<UnregisteredClickerDialogs> m_unregisteredClickerDialogs;
    Synchronize *m_synchronize = nullptr;
    SyncLMS *m_syncLms = nullptr;
    UploadSessionData *m_uploadSessionData = nullptr;
    std::unique_ptr<RosterImport> m_rosterImport;
    // Declared last so it is destroyed first, while every part it may refer to still exists.
    std::unique_ptr<StateMachine> m_stateMachine;
};
