/*
 * Binds the General settings tab: instructor remote ID, two frequency letters, welcome text,
 * course name, frequency alert and language. Validators check typing, and saveSettings refuses to
 * save while the remote ID is flagged invalid. Frequency clicks and course-name edits act at once
 * through the SettingsWidget frame, which holds the chosen letters and the error and change flags
 * and is asked to rescan or recheck errors. A language picked in the list is stored and applied
 * immediately through SelectLanguage. scanLayout shows the scan progress and is replayed after a
 * language change.
 */
#include "mainwindow/settingspages/generalpage.h"

#include "platform/loghandlers.h"
#include "mainwindow/beepregexpvalidator.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "mainwindow/settingswidget.h"
#include "settings/tallyosettings.h"
#include "ui_generalpage.h"
#include "votemodel/tallyoidvalidator.h"

#include <QEvent>
#include <QLocale>
#include <QMessageBox>
#include <QRegExp>
#include <QShowEvent>

namespace {
// Frequency buttons get the ids 'A' to 'D' (65 to 68), so a checked id converts straight back to
// its letter.
constexpr int kFirstLetterId = 'A';
// IDs of this length or longer are checked by checksum; shorter non-empty ones count as
// incomplete.
constexpr int kRemoteIdLength = 8;

// The scan states scanLayout understands, numbered as its callers pass them.
enum ScanStatus { PlugBase = 0, Connecting = 1, Scanning = 2, FrequencyWorks = 3, FrequencyUsed = 4, Ready = 5 };
} // namespace

QString GeneralPage::welcomePattern()
{
    // Accepts zero to eight of the listed characters; lower case is allowed here because
    // saveSettings upper-cases the text.
    return QLatin1Char('[') + QRegExp::escape(QStringLiteral("0-9a-zA-Z +=?_-")) + QStringLiteral("]{0,8}");
}

QString GeneralPage::courseNamePattern()
{
    // One or more characters, none of them from the listed set: "Bio 101" passes, "Bio/101" does
    // not.
    return QStringLiteral("[^") + QRegExp::escape(QStringLiteral("%/!{.}@#=:+]^[()&\"'*$")) + QStringLiteral("]+");
}

GeneralPage::GeneralPage(TallyoSettings *settings, IVuManager *vuManager, MainWindow *mainWindow,
                         SelectLanguage *languageSelector, SettingsWidget *frame)
    : QWidget(frame)
    , ui(new Ui::GeneralPage)
    , m_frame(frame)
    , m_settings(settings)
    , m_vuManager(vuManager)
    , m_mainWindow(mainWindow)
    , m_languageSelector(languageSelector)
{
    ui->setupUi(this);
    setUpSmallFont();
    // Assumes each group holds four buttons in A-to-D order.
    for (int i = 0; i < 4; ++i) {
        ui->frequency1->setId(ui->frequency1->buttons().at(i), kFirstLetterId + i);
        ui->frequency2->setId(ui->frequency2->buttons().at(i), kFirstLetterId + i);
    }
    m_remoteValidator = new TallyoIdValidator(this, ui->InstructorRemoteIDInputText, ui->label8chars);
    ui->InstructorRemoteIDInputText->setValidator(m_remoteValidator);
    m_welcomeValidator = new BeepRegExpValidator(QRegExp(welcomePattern()), ui->welcome, ui->welcomeLabel, false);
    ui->welcome->setValidator(m_welcomeValidator);
    m_courseValidator = new BeepRegExpValidator(QRegExp(courseNamePattern()), ui->courseName, nullptr, true);
    ui->courseName->setValidator(m_courseValidator);
    ui->warningCourse->hide();
    fillLanguages();
    setDefaultValues();

    connect(ui->InstructorRemoteIDInputText, &QLineEdit::textEdited, this, &GeneralPage::validateRemote);
    connect(ui->frequency1, &QButtonGroup::idClicked, this, &GeneralPage::changedFrequency1);
    connect(ui->frequency2, &QButtonGroup::idClicked, this, &GeneralPage::changedFrequency2);
    connect(ui->courseName, &QLineEdit::editingFinished, this, &GeneralPage::editCourseName);
    connect(ui->selectLanguage, &QComboBox::currentTextChanged, this, &GeneralPage::changedLanguage);
    connect(ui->showLanguageSelection, &QCheckBox::clicked, this, &GeneralPage::showLanguageClicked);
    connect(ui->preventAppNap, &QCheckBox::clicked, this, &GeneralPage::preventAppNapClicked);
    // The setting is still kept for macOS installations sharing the settings
    // file, but on this system there is no App Nap for the box to prevent.
    ui->preventAppNap->hide();
}

GeneralPage::~GeneralPage()
{
    delete m_remoteValidator;
    delete m_welcomeValidator;
    delete ui;
}

void GeneralPage::setUpSmallFont()
{
    QFont small = font();
    // Three points smaller but never below one point, so 11 becomes 8.
    small.setPointSize(qMax(1, small.pointSize() - 3));
    for (QLabel *label : {ui->label8chars, ui->warningCourse, ui->welcomeLabel, ui->warningLabel, ui->scanFreq})
        label->setFont(small);
}

void GeneralPage::fillLanguages()
{
    // Filled before the list is connected, so building the page changes no language.
    SelectLanguage::fillLanguageList(ui->selectLanguage);
}

void GeneralPage::setDefaultValues()
{
    if (!m_frame)
        return;
    m_frame->m_firstFrequency = 'A';
    m_frame->m_secondFrequency = 'A';
}

bool GeneralPage::hasCourseFocus() const
{
    if (!ui->courseName->hasFocus())
        return false;
    TYO7_DEBUG() << "course has focus";
    return true;
}

void GeneralPage::selectFrequency(int group, QChar letter)
{
    // Lower-case stored letters match too: 'b' checks the B button.
    const QChar upper = letter.toUpper();
    QButtonGroup *buttons = group == 1 ? ui->frequency1 : ui->frequency2;
    // A letter outside A to D has no button; the selection stays as it was.
    if (QAbstractButton *button = buttons->button(upper.unicode()))
        button->setChecked(true);
}

void GeneralPage::retrieveSettings()
{
    if (!m_settings) {
        TYO7_DEBUG() << "Warning: Settings not set! set default values";
        setDefaultValues();
        return;
    }
    ui->welcome->setText(m_settings->getWelcome());
    ui->courseName->setText(m_settings->getCourseName());
    ui->courseName->setStyleSheet(QString());
    ui->InstructorRemoteIDInputText->setText(m_settings->getInstructorRemoteId());
    // Re-validating the loaded ID sets both the red marking and the save guard for it.
    validateRemote(ui->InstructorRemoteIDInputText->text());

    selectFrequency(1, m_settings->getFrequency(1));
    selectFrequency(2, m_settings->getFrequency(2));

    ui->freqAlert->setCurrentIndex(static_cast<int>(m_settings->getFreqAlert()));
    {
        // Showing the stored language is no choice of the user's.
        const QSignalBlocker blocker(ui->selectLanguage);
        SelectLanguage::showLanguage(ui->selectLanguage, m_settings->getLanguage());
    }
    ui->showLanguageSelection->setChecked(m_settings->getShowLanguageSelection());
    ui->preventAppNap->setChecked(m_settings->getPreventAppNap());
    ui->warningCourse->hide();
}

bool GeneralPage::saveSettings()
{
    if (m_invalidRemote) {
        // Save is refused, not merely warned about, while the remote ID is invalid or incomplete;
        // the caller gets false.
        QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, this, Qt::Sheet);
        box.setInformativeText(
            tr("This is an invalid Remote ID.\nPlease enter a valid Remote ID or leave this field blank."));
        box.exec();
        return false;
    }
    // Without settings there is nothing to store, yet the save counts as successful.
    if (!m_settings)
        return true;
    const QString previousRemote = m_settings->getInstructorRemoteId();
    m_settings->setInstructorRemoteId(ui->InstructorRemoteIDInputText->text());
    m_settings->setFrequencies(QChar(ui->frequency1->checkedId()), QChar(ui->frequency2->checkedId()));
    m_settings->setWelcome(ui->welcome->text().toUpper());
    m_settings->setFreqAlert(static_cast<unsigned int>(ui->freqAlert->currentIndex()));
    m_settings->setLanguage(SelectLanguage::chosenLanguage(ui->selectLanguage));
    m_settings->setShowLanguageSelection(ui->showLanguageSelection->isChecked());
    m_settings->setPreventAppNap(ui->preventAppNap->isChecked());
    // The frame is told only when the stored ID differs from the one held before saving.
    if (m_settings->getInstructorRemoteId() != previousRemote && m_frame)
        m_frame->m_instructorRemoteChanged = true;
    return true;
}

void GeneralPage::markRemote(bool invalid)
{
    m_invalidRemote = invalid;
    ui->InstructorRemoteIDInputText->setStyleSheet(invalid ? QStringLiteral("border: 2px solid red") : QString());
    if (invalid)
        ui->warningLabel->setStyleSheet(QStringLiteral("color: red"));
    ui->warningLabel->setVisible(invalid);
}

// Full-length IDs are marked by their checksum. A 5-character ID shows no red border but still
// blocks saving, while an empty field is valid.
void GeneralPage::validateRemote(QString text)
{
    if (text.size() >= kRemoteIdLength) {
        markRemote(!m_remoteValidator->checkSum(text));
        return;
    }
    markRemote(false);
    // A partial ID is not marked while it is typed, but Save refuses it.
    m_invalidRemote = !text.isEmpty();
}

void GeneralPage::showCourseMessage(const QString &text, const QString &style)
{
    ui->warningCourse->setText(text);
    ui->warningCourse->setStyleSheet(style);
    ui->warningCourse->show();
}

// Flags the error on the frame, shows the message in red, restores the field text unless given a
// null string, outlines the field and lets the frame recheck errors; always returns false.
bool GeneralPage::refuseCourseName(const QString &message, const QString &fieldText)
{
    if (m_frame)
        m_frame->m_courseNameError = true;
    showCourseMessage(message, QStringLiteral("color: red"));
    if (!fieldText.isNull())
        ui->courseName->setText(fieldText);
    ui->courseName->setStyleSheet(QStringLiteral("border: 2px solid red"));
    if (m_frame)
        m_frame->checkForErrors();
    return false;
}

// Runs when editing finishes. An empty name is refused and the old one restored, and an unchanged
// name clears any error. Otherwise the main window renames: a -2 result is reported as an existing
// course and keeps the typed text, and any other non-zero result restores the old name.
bool GeneralPage::editCourseName()
{
    TYO7_DEBUG() << "Course Name Edited";
    const QString oldName = m_settings ? m_settings->getCourseName() : QString();
    const QString newName = ui->courseName->text().trimmed();
    if (newName.isEmpty())
        return refuseCourseName(tr("Course name cannot be empty"), oldName);
    if (newName == oldName) {
        if (m_frame)
            m_frame->m_courseNameError = false;
        TYO7_DEBUG() << "No differences founded";
        ui->warningCourse->hide();
        ui->courseName->setStyleSheet(QString());
        if (m_frame)
            m_frame->checkForErrors();
        return true;
    }
    // Without a main window there is nobody to rename the folder.
    const int result = m_mainWindow ? m_mainWindow->safeRename(oldName, newName) : -1;
    if (result == -2)
        return refuseCourseName(tr("The course already exists"), QString());
    if (result != 0)
        return refuseCourseName(tr("Error renaming course"), oldName);

    if (m_frame)
        m_frame->m_courseNameError = false;
    showCourseMessage(tr("Course successfully renamed"), QStringLiteral("color: green"));
    ui->courseName->setStyleSheet(QString());
    // m_mainWindow cannot be null here, because a missing window gives -1 above and returns early.
    m_mainWindow->renameCourseInCourseList(oldName, newName);
    if (m_settings) {
        m_settings->emitCourseNameEditedSignal(newName);
        m_settings->changeInstructorRegistrationCourseInfo();
    }
    if (m_frame)
        m_frame->checkForErrors();
    return true;
}

void GeneralPage::scanLayout(unsigned int status)
{
    // An unknown code changes nothing, not even the stored status, so a later language change
    // replays the last valid state.
    switch (status) {
    case PlugBase:
        ui->scanFreq->setText(tr("Plug the base in ..."));
        ui->scanFreq->setStyleSheet(QStringLiteral("color: grey"));
        ui->scanFreq->show();
        break;
    case Connecting:
    case Ready:
        ui->scanFreq->hide();
        break;
    case Scanning:
        ui->scanFreq->setText(tr("Checking for nearby bases ..."));
        ui->scanFreq->setStyleSheet(QStringLiteral("color: black"));
        ui->scanFreq->show();
        break;
    case FrequencyWorks:
        ui->scanFreq->setText(tr("Selected frequency works properly"));
        ui->scanFreq->setStyleSheet(QStringLiteral("color: green"));
        ui->scanFreq->show();
        break;
    case FrequencyUsed:
        ui->scanFreq->setText(
            tr("Warning: this frequency is used by another device.\n Please change sub-frequencies"));
        ui->scanFreq->setStyleSheet(QStringLiteral("color: red"));
        ui->scanFreq->show();
        break;
    default:
        return;
    }
    m_scanStatus = static_cast<int>(status);
    // The frequency buttons are locked while a scan runs.
    ui->freqGroupBox->setEnabled(status != Scanning);
}

void GeneralPage::changedFrequency1(int id)
{
    TYO7_DEBUG() << "TOGGLED" << id;
    if (!m_frame)
        return;
    // The button id is the letter code, so 66 becomes 'B'.
    m_frame->m_firstFrequency = static_cast<char>(id);
    m_frame->scanNeeded();
}

void GeneralPage::changedFrequency2(int id)
{
    TYO7_DEBUG() << "TOGGLED" << id;
    if (!m_frame)
        return;
    m_frame->m_secondFrequency = static_cast<char>(id);
    m_frame->scanNeeded();
}

// Each change of the list is stored and applied at once; retrieveSettings blocks the list's
// signals, so loading the page never lands here.
void GeneralPage::changedLanguage(QString)
{
    if (m_settings)
        m_settings->setLanguage(SelectLanguage::chosenLanguage(ui->selectLanguage));
    if (m_languageSelector)
        m_languageSelector->setupLocaleFromSettings();
}

void GeneralPage::showLanguageClicked(bool)
{
}

void GeneralPage::preventAppNapClicked(bool)
{
}

void GeneralPage::retranslate()
{
    // retrieveSettings resets the checkbox to the stored value, so while the page is visible the
    // user's unsaved tick is put back.
    const bool showSelection = ui->showLanguageSelection->isChecked();
    retrieveSettings();
    if (isVisible())
        ui->showLanguageSelection->setChecked(showSelection);
}

void GeneralPage::showEvent(QShowEvent *event)
{
    ui->InstructorRemoteIDInputText->setFocus();
    QWidget::showEvent(event);
}

void GeneralPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Replays the last scan message so that it appears in the new language.
        if (m_scanStatus >= 0)
            scanLayout(static_cast<unsigned int>(m_scanStatus));
        retranslate();
    }
    QWidget::changeEvent(event);
}
