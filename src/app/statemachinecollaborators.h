#pragma once

class ActionList;
class BaseManagementEventsQt;
class Controller;
class FreqAlertMessage;
class ILCDScreenMessage;
class IRollCallWindow;
class IScreenshot;
class ISendKeys;
class ISettingsAPI;
class ISppProgressWindow;
class IVoteSessionStack;
class LoanClicker;
class MainWindow;
class QApplication;
class QWidget;
class SelectLanguage;
class SettingsWidget;
class TallyoLite;
class TallyoSettings;
class TallyoVariables;
class UpdaterGUI;
class VoteEventsQt;
class VoteSessionStackExporter;
class VoteSessionStackProcess;
class VoteTimer;

// Everything the application state machine works with, none of it owned.
// The action list, the toolbar and the USB base's events are required; any
// other member may be null, and the states and transitions that need it
// are then left out or skip it.
struct StateMachineCollaborators {
    QApplication *application = nullptr;
    ActionList *actionList = nullptr;
    TallyoLite *toolbar = nullptr;
    IRollCallWindow *rollCallWindow = nullptr;
    Controller *controller = nullptr;
    ILCDScreenMessage *lcdMessage = nullptr;
    BaseManagementEventsQt *usbEvents = nullptr;
    VoteEventsQt *voteEvents = nullptr;
    VoteTimer *voteTimer = nullptr;
    FreqAlertMessage *freqAlert = nullptr;
    LoanClicker *loanClicker = nullptr;
    SettingsWidget *settingsWidget = nullptr;
    TallyoSettings *settings = nullptr;
    ISettingsAPI *settingsApi = nullptr;
    SelectLanguage *selectLanguage = nullptr;
    MainWindow *mainWindow = nullptr;
    // The instructor registration dialog: property "visible", signal uiClosed().
    QWidget *instructorRegistration = nullptr;
    // The duplicate-remote warning: properties "showInitiator" and
    // "startPolling", signals on_mainWinShown(), on_openGradebook(),
    // on_closeGradebook().
    QWidget *multipleClickersWarning = nullptr;
    // The gradebook window: property "visible", signal hidden(), slot
    // handleRosterImport_Action().
    QWidget *gradebookWindow = nullptr;
    // The unregistered remotes dialog: slot displayStudentsWindow().
    QWidget *unregisteredRemotes = nullptr;
    // The registration synchronisation dialog: slot displaySynchronizeWindow().
    QWidget *synchronize = nullptr;
    // The LMS synchronisation: slots displaySyncRosterWindow() and
    // displaySyncScoresWindow().
    QWidget *syncLms = nullptr;
    // The score upload's session picker: slot displayUploadSessionDataWindow().
    QWidget *uploadSessionData = nullptr;
    QWidget *exportSessionData = nullptr;
    // The Report Settings dialog: slot displayReportsWindow().
    QWidget *reports = nullptr;
    ISendKeys *sendKeys = nullptr;
    IVoteSessionStack *voteSessionStack = nullptr;
    VoteSessionStackExporter *exporter = nullptr;
    VoteSessionStackProcess *voteSessionStackProcess = nullptr;
    IScreenshot *screenshot = nullptr;
    ISppProgressWindow *sppProgress = nullptr;
    TallyoVariables *variables = nullptr;
    // The software update dialog: property "visible", its two actions.
    UpdaterGUI *updaterGui = nullptr;
};
