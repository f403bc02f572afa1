/*
 * The non-modal Course Settings dialog builds its tabs lazily in ensurePages, the first time it is
 * shown or a page is asked for. updateFormValues loads every page from TallyoSettings. savePages
 * stores them in a fixed order and stops at the first page that refuses, showing that page's tab.
 * Only when every page is stored and the course folder is written does the dialog close and
 * announce the update. The scan status and the mode are kept even before the pages exist and are
 * applied later. The neighbour window is disabled while the dialog is open and enabled again on
 * each closing path; whether the dialog is modal depends on whether that window is visible.
 */
#include "mainwindow/settingswidget.h"

#include "cloud/account/nimbopollingpage.h"
#include "cloud/account/tallyonimbomanager.h"
#include "cloud/client/branding.h"

#include "cloud/account/iinstructorregistration.h"
#include "cloud/account/iinstructorregistrationpage.h"
#include "lms/setup/lmsregistrationpage.h"
#include "lms/setup/rollcallregistrationpage.h"
#include "mainwindow/settingspages/basedisplaypage.h"
#include "mainwindow/settingspages/generalpage.h"
#include "mainwindow/settingspages/pollingpage.h"
#include "mainwindow/settingspages/resultspage.h"
#include "mainwindow/settingspages/scoringpage.h"
#include "platform/cocoaalwaysontop.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "toolbar/tallyolite.h"
#include "webvoting/tallyovupage.h"

#include <QCloseEvent>
#include <QDir>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// While this status holds, the Save/Cancel box is disabled and the window's close button is
// ignored.
constexpr unsigned int kScanRunning = 2;
// Statuses above this one leave the button box as it is.
constexpr unsigned int kLastKnownScanStatus = 5;
// The distance the dialog is placed below the neighbour window's bottom edge.
constexpr int kBelowNeighbour = 100;

// A frequency counts as chosen only as one of the letters A to D; for example 0 does not count.
bool isFrequencyLetter(char letter)
{
    return letter >= 'A' && letter <= 'D';
}
} // namespace

SettingsWidget::SettingsWidget(TallyoSettings *settings, TallyoVariables *variables, MainWindow *mainWindow,
                               IVuManager *vuManager, INimboManager *nimboManager,
                               SelectLanguage *languageSelector, IInstructorRegistration *registration,
                               QWidget *neighbourWindow, QWidget *parent)
    : QDialog(parent)
    , m_neighbourWindow(neighbourWindow)
    , m_settings(settings)
    , m_variables(variables)
    , m_mainWindow(mainWindow)
    , m_vuManager(vuManager)
    , m_nimboManager(nimboManager)
    , m_languageSelector(languageSelector)
    , m_registration(registration)
{
    // XOR flips the context-help hint, removing it when the flags already carry it.
    setWindowFlags(windowFlags() ^ Qt::WindowContextHelpButtonHint);
    CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::OnTopNonactivatingClosable);
    setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    setWindowTitle(tr("Course Settings"));
    // The frame texts are captured once in the language current at construction; retranslate
    // leaves them unchanged.
    m_frameTexts = frameTextsInTheCurrentLanguage();
    // The dialog starts non-modal; displaySettingsWindow makes it application-modal when the
    // neighbour window is not visible.
    setModal(false);
    setDefaultSizeAndPosition();
}

void SettingsWidget::ensurePages()
{
    // A non-null tab widget means the pages are built, so every later call returns here.
    if (m_tabWidget)
        return;
    createPages(m_mainWindow, m_vuManager);
    // The buttons are created without a parent; the button box takes them in setUpButtons.
    m_saveButton = new QPushButton;
    m_cancelButton = new QPushButton;
    m_courseWarningBox = new QMessageBox(this);

    m_tabWidget = new QTabWidget;
    // Every tab stays in view with its whole name, in either language: the
    // dialog grows to the tab row instead of scrolling it.
    m_tabWidget->setUsesScrollButtons(false);
    m_tabWidget->setElideMode(Qt::ElideNone);
    insertTabs();
    setUpButtons();

    auto *layout = new QVBoxLayout;
    layout->addWidget(m_tabWidget);
    layout->addWidget(m_buttonBox);
    setLayout(layout);

    // Tab texts are set by looking up each page's index, so this must follow insertTabs.
    applyFrameTexts();
    m_courseNameError = false;
    // The dialog takes its size from the layout and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // States entered before the pages existed set the scan status.
    setScanStatus(m_scanStatus);
}

void SettingsWidget::setVisible(bool visible)
{
    // The pages are built before the dialog is first shown.
    if (visible)
        ensurePages();
    QDialog::setVisible(visible);
}

SettingsWidget::~SettingsWidget()
{
    delete m_generalPage;
    delete m_registrationPage;
    delete m_pollingPage;
    delete m_scoringPage;
    delete m_resultsPage;
    delete m_baseDisplayPage;
    delete m_mobilePage;
    delete m_lmsPage;
    delete m_rollCallPage;
    delete m_tabWidget;
    delete m_courseWarningBox;
    delete m_tallyoVuPage;
    delete m_saveButton;
    delete m_cancelButton;
    delete m_buttonBox;
}

// The Registration page joins between the General and Mobile pages once its
// subsystem provides it.
void SettingsWidget::createPages(MainWindow *mainWindow, IVuManager *vuManager)
{
    m_generalPage = new GeneralPage(m_settings, vuManager, mainWindow, m_languageSelector, this);
    // The cast yields null unless the manager is a TallyoNimboManager; then no mobile page is
    // created and the registration and Gradebook pages receive null.
    auto *cloudManager = dynamic_cast<TallyoNimboManager *>(m_nimboManager);
    if (m_registration)
        m_registrationPage = m_registration->createSettingsPage(cloudManager, m_settings, m_variables, mainWindow, this);
    // The cast yields null unless the neighbour window is the polling toolbar; the Toolbar page
    // then stores the size without restyling any toolbar.
    m_pollingPage = new PollingPage(m_settings, qobject_cast<TallyoLite *>(m_neighbourWindow), this);
    m_scoringPage = new ScoringPage(m_settings, this);
    m_resultsPage = new ResultsPage(m_settings, this);
    m_baseDisplayPage = new BaseDisplayPage(m_settings, this);
    // The mobile page needs both a cloud manager and the mobile-tab setting.
    if (cloudManager && m_settings->getMobileTab())
        m_mobilePage = new NimboPollingPage(m_settings, cloudManager, this);
    // The dialog has no Controller to give; the page only hands it on.
    m_lmsPage = new LMSRegistrationPage(cloudManager, nullptr, m_settings, m_variables, m_registration, mainWindow,
                                        this, this);
    m_rollCallPage = new RollCallRegistrationPage(m_settings, this);
}

void SettingsWidget::insertTabs()
{
    QWidget *registrationPage = m_registrationPage ? m_registrationPage->pageWidget() : nullptr;
    for (QWidget *page : std::initializer_list<QWidget *>{m_generalPage, registrationPage, m_mobilePage, m_lmsPage,
                                                          m_rollCallPage, m_pollingPage, m_scoringPage,
                                                          m_resultsPage, m_baseDisplayPage}) {
        // Pages that were not created are skipped; the tabs run General, Registration, mobile,
        // Gradebook, Roll Call, Toolbar, Scoring, Results, Base Display.
        if (page)
            m_tabWidget->addTab(page, QString());
    }
}

void SettingsWidget::setUpButtons()
{
    m_saveButton->setAutoDefault(true);
    m_buttonBox = new QDialogButtonBox;
    // The roles only place the buttons; clicks go to saveClicked and cancelClicked, not to the
    // dialog's accept or reject.
    m_buttonBox->addButton(m_saveButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    connect(m_saveButton, &QPushButton::clicked, this, &SettingsWidget::saveClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &SettingsWidget::cancelClicked);
}

void SettingsWidget::setDefaultSizeAndPosition()
{
    if (!m_neighbourWindow) {
        TYO7_DEBUG() << "No neighbourWindow set for SettingsWidget. use SettingsWidget::setNeighbourwindow";
        return;
    }
    const QRect frame = m_neighbourWindow->frameGeometry();
    TYO7_DEBUG() << "just move it : " << frame;
    // The dialog's left edge lines up with the neighbour's, and its top is placed 100 pixels below
    // the neighbour's bottom edge.
    move(frame.left(), frame.bottom() + kBelowNeighbour);
}

void SettingsWidget::setNeighbourWindow(QWidget *neighbourWindow)
{
    m_neighbourWindow = neighbourWindow;
}

bool SettingsWidget::isNeighbourShown() const
{
    return m_neighbourWindow && m_neighbourWindow->isVisible();
}

void SettingsWidget::updateFormValues()
{
    // Every page is reloaded each time, so edits made before a cancel do not survive into the next
    // opening.
    ensurePages();
    m_generalPage->retrieveSettings();
    if (m_registrationPage)
        m_registrationPage->retrieveSettings();
    m_pollingPage->retrieveSettings();
    m_scoringPage->retrieveSettings();
    m_resultsPage->retrieveSettings();
    m_baseDisplayPage->retrieveSettings();
    if (m_mobilePage)
        m_mobilePage->retrieveSettings();
    m_lmsPage->retrieveSettings();
    m_rollCallPage->retrieveSettings();
}

NimboPollingPage *SettingsWidget::mobilePage()
{
    // The mobile page and the registration page below may still be null after the pages are built.
    ensurePages();
    return m_mobilePage;
}

LMSRegistrationPage *SettingsWidget::gradebookPage()
{
    ensurePages();
    return m_lmsPage;
}

RollCallRegistrationPage *SettingsWidget::rollCallPage()
{
    ensurePages();
    return m_rollCallPage;
}

IInstructorRegistrationPage *SettingsWidget::registrationPage()
{
    ensurePages();
    return m_registrationPage;
}

int SettingsWidget::gradebookTabIndex()
{
    ensurePages();
    return m_tabWidget->indexOf(m_lmsPage);
}

void SettingsWidget::displaySettingsWindow(bool bSetTabIndex, int index)
{
    ensurePages();
    // An index outside the tab range is ignored and the current tab stays.
    if (bSetTabIndex && index >= 0 && index < m_tabWidget->count())
        m_tabWidget->setCurrentIndex(index);
    updateFormValues();
    if (m_neighbourWindow)
        m_neighbourWindow->setEnabled(false);
    // When the toolbar is visible the dialog opens non-modal, and control returns at once.
    if (isNeighbourShown()) {
        show();
        CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::OnTopNonactivatingClosable);
        return;
    }
    // Opened from the main window: the caller waits until the dialog closes.
    setWindowModality(Qt::ApplicationModal);
    show();
    CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::RunModal);
}

void SettingsWidget::closeWithoutSaving()
{
    hide();
    if (m_neighbourWindow)
        m_neighbourWindow->setEnabled(true);
    // Ends the modal run begun in displaySettingsWindow when the neighbour window was not visible.
    if (!isNeighbourShown())
        CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::StopModal);
}

void SettingsWidget::hideSettingsWindow()
{
    closeWithoutSaving();
}

void SettingsWidget::cancelClicked()
{
    TYO7_DEBUG() << "CancelClicked";
    // Clears the red, disabled look that checkForErrors may have left on Save.
    m_saveButton->setEnabled(true);
    m_saveButton->setStyleSheet(QString());
    closeWithoutSaving();
}

bool SettingsWidget::savePages()
{
    // The pages save one after another, and each stores into the settings as it goes. If a later
    // page refuses, the values of the pages before it are already in memory, although nothing has
    // been written to the course folder yet.
    if (!m_generalPage->saveSettings()) {
        m_tabWidget->setCurrentWidget(m_generalPage);
        return false;
    }
    // Set when the Registration page sent the record; the Gradebook page then
    // leaves its institution change alone.
    bool attempted = false;
    if (m_registrationPage && !m_registrationPage->saveSettings(attempted)) {
        m_tabWidget->setCurrentWidget(m_registrationPage->pageWidget());
        return false;
    }
    // The Gradebook page receives the flag filled in by the Registration page.
    if (!m_lmsPage->saveSettings(attempted)) {
        m_tabWidget->setCurrentWidget(m_lmsPage);
        return false;
    }
    // The result of the Roll Call page's save is not checked, and the Results and Base Display
    // pages cannot refuse.
    m_rollCallPage->saveSettings();
    if (!m_pollingPage->saveSettings()) {
        m_tabWidget->setCurrentWidget(m_pollingPage);
        return false;
    }
    if (!m_scoringPage->saveSettings()) {
        m_tabWidget->setCurrentWidget(m_scoringPage);
        return false;
    }
    m_resultsPage->saveSettings();
    m_baseDisplayPage->saveSettings();
    return true;
}

bool SettingsWidget::writeCourseSettings()
{
    const QString path = m_settings->getCurrentCoursePath();
    // With no course path, the warning says the settings last only for this session; the save
    // still counts as done and the dialog closes.
    if (path.isEmpty()) {
        m_courseWarningBox->setWindowModality(Qt::WindowModal);
        m_courseWarningBox->exec();
        return true;
    }
    if (m_settings->savePersistence(path)) {
        TYO7_DEBUG() << "Settings correctly saved in folder" << path;
        return true;
    }
    // The values stay in memory and the dialog stays open, so that nothing
    // is lost and the user can save again once the folder can be written.
    TYO7_DEBUG() << "Settings could not be saved in folder" << path;
    QMessageBox box(QMessageBox::Warning, windowTitle(), tr("The course settings could not be saved."),
                    QMessageBox::Ok, this, Qt::Sheet);
    // Plain text stops rich-text markup from being interpreted in the box's text.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(tr("Check that the folder %1 exists and can be written to, then save again.")
                               .arg(QDir::toNativeSeparators(path)));
    box.exec();
    return false;
}

void SettingsWidget::saveClicked()
{
    // Both flags are cleared at the start of each save and read only after the pages are stored
    // and the folder is written.
    m_lmsChanged = false;
    m_instructorRemoteChanged = false;
    // When the course field has focus, the typed course name is committed first; if the name is
    // refused, nothing is saved.
    if (m_generalPage->hasCourseFocus() && !m_generalPage->editCourseName())
        return;
    m_saveButton->setStyleSheet(QString());
    TYO7_DEBUG() << "saveClicked";
    if (!m_settings) {
        TYO7_DEBUG() << "Warning in tallyoSettings::setCourseClicked : settings not set!";
        return;
    }
    // The pages keep room for their warnings: a refused save leaves the
    // dialog's size as it is.
    if (!savePages() || !writeCourseSettings())
        return;
    closeWithoutSaving();
    // The update is announced only after the dialog has closed.
    m_settings->settingsUpdated(true, true);
    if (m_lmsChanged || m_instructorRemoteChanged) {
        m_settings->changeInstructorRegistrationCourseInfo();
        sendAndSaveInSeparateThread();
    }
}

void SettingsWidget::sendAndSaveInSeparateThread()
{
    // The dialog only emits the signal; any thread doing the work belongs to whoever is connected
    // to it.
    emit sendAndSaveRegistrationRequested();
}

void SettingsWidget::checkForErrors()
{
    // Before the pages are built there is no Save button to mark.
    if (!m_saveButton)
        return;
    m_saveButton->setEnabled(!m_courseNameError);
    m_saveButton->setStyleSheet(m_courseNameError ? QStringLiteral("color:red") : QString());
}

void SettingsWidget::setScanStatus(unsigned int status)
{
    m_scanStatus = status;
    TYO7_DEBUG() << "SettingsWidget::setScanStatus() _scanStatus" << status;
    if (!m_tabWidget)
        return;
    // The General page shows every status; the button box is disabled while a scan runs and
    // enabled again for any status up to 5.
    m_generalPage->scanLayout(status);
    if (status == kScanRunning)
        m_buttonBox->setEnabled(false);
    else if (status <= kLastKnownScanStatus)
        m_buttonBox->setEnabled(true);
}

void SettingsWidget::setMode(const unsigned int &mode)
{
    // The mode is stored even when there is no Vu page; modes other than 0 and 1 leave that page
    // as it is.
    m_mode = mode;
    if (!m_tallyoVuPage)
        return;
    // While the toolbar is shown (mode 1) the account cannot be edited.
    if (mode == 0)
        m_tallyoVuPage->enableModificationToServer(true);
    else if (mode == 1)
        m_tallyoVuPage->enableModificationToServer(false);
}

void SettingsWidget::scanNeeded()
{
    // Example: in mode 1 with letters 'A' and 'C' the signal is emitted; with mode 0, or with
    // either letter outside A to D, nothing is emitted.
    if (m_mode != 0 && isFrequencyLetter(m_firstFrequency) && isFrequencyLetter(m_secondFrequency))
        emit scanNeededSignal();
}

char SettingsWidget::getHotFreq(const unsigned int &which) const
{
    // Argument 1 gives the first letter, 2 the second, and any other value gives 0.
    if (which == 1)
        return m_firstFrequency;
    if (which == 2)
        return m_secondFrequency;
    return 0;
}

void SettingsWidget::updateLMSModel()
{
    // Roll call reads the roster manager whether or not the dialog was ever opened.
    if (!m_lmsPage) {
        // With no pages built, the roster is rebuilt from the stored LMS type and course path.
        LMSRegistrationPage::rebuildRosterManager(m_settings->getLMSType(), m_settings->getCurrentCoursePath());
        return;
    }
    m_lmsPage->updateLMSModel();
}

SettingsWidget::FrameTexts SettingsWidget::frameTextsInTheCurrentLanguage()
{
    FrameTexts texts;
    texts.general = tr("General");
    texts.registration = tr("Registration");
    texts.gradebook = tr("Gradebook");
    texts.rollCall = tr("Roll Call");
    texts.toolbar = tr("Toolbar");
    texts.scoring = tr("Scoring");
    texts.results = tr("Results");
    texts.baseDisplay = tr("Base Display");
    // The brand name is passed through tr at run time, so it is translated only if the catalogue
    // holds that exact text.
    texts.mobile = tr(qPrintable(Branding::MobileBrand));
    texts.save = tr("Save");
    texts.cancel = tr("Cancel");
    texts.courseWarning = tr("Warning: the course is not set yet. These settings will be stored only for this session.");
    return texts;
}

void SettingsWidget::applyFrameTexts()
{
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_generalPage), m_frameTexts.general);
    if (m_registrationPage)
        m_tabWidget->setTabText(m_tabWidget->indexOf(m_registrationPage->pageWidget()), m_frameTexts.registration);
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_lmsPage), m_frameTexts.gradebook);
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_rollCallPage), m_frameTexts.rollCall);
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_pollingPage), m_frameTexts.toolbar);
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_scoringPage), m_frameTexts.scoring);
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_resultsPage), m_frameTexts.results);
    m_tabWidget->setTabText(m_tabWidget->indexOf(m_baseDisplayPage), m_frameTexts.baseDisplay);
    if (m_mobilePage)
        m_tabWidget->setTabText(m_tabWidget->indexOf(m_mobilePage), m_frameTexts.mobile);
    // The button and warning texts come from the same captured set as the tab titles.
    m_saveButton->setText(m_frameTexts.save);
    m_cancelButton->setText(m_frameTexts.cancel);
    m_courseWarningBox->setText(m_frameTexts.courseWarning);
}

void SettingsWidget::retranslate()
{
    // The frame keeps the language it was built in; each page translates itself.
}

void SettingsWidget::closeEvent(QCloseEvent *event)
{
    TYO7_DEBUG() << "Close button";
    // The window's close button does nothing while a scan runs.
    if (m_scanStatus == kScanRunning) {
        TYO7_DEBUG() << "m_status:" << m_scanStatus;
        event->ignore();
        return;
    }
    event->accept();
    // The same restoring steps as closeWithoutSaving; the accepted event does the hiding.
    if (m_neighbourWindow)
        m_neighbourWindow->setEnabled(true);
    if (!isNeighbourShown())
        CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::StopModal);
}

void SettingsWidget::moveTab(int step)
{
    // Example with 9 tabs: from tab 8 a step of 1 gives 9, which wraps to 0; from tab 0 a step of
    // -1 gives -1, which wraps to 8; from tab 2 with tab 3 disabled, a step of 1 lands on 4. Only
    // one disabled tab is stepped over.
    const int count = m_tabWidget->count();
    int index = m_tabWidget->currentIndex() + step;
    if (index >= 0 && index < count && !m_tabWidget->isTabEnabled(index))
        index += step;
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    m_tabWidget->setCurrentIndex(index);
}

void SettingsWidget::keyPressEvent(QKeyEvent *event)
{
    // The keys reach Cancel and Save also while a frequency scan has their
    // buttons disabled.
    if (!m_buttonBox)
        return;
    // No key is passed on to QDialog, so its own Escape handling is replaced by cancelClicked and
    // any other key is dropped.
    switch (event->key()) {
    case Qt::Key_Escape:
        cancelClicked();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        saveClicked();
        break;
    case Qt::Key_PageUp:
        moveTab(-1);
        break;
    case Qt::Key_PageDown:
        moveTab(1);
        break;
    default:
        break;
    }
}

void SettingsWidget::changeEvent(QEvent *event)
{
    // Only the base handling runs here, so the frame texts are not retranslated.
    QDialog::changeEvent(event);
}
