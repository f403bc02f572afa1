/*
 * Keeps one roster manager in the static LMSmanager, shared by every instance of the page, and
 * replaces it whenever the chosen LMS type changes. The page moves settings between TallyoSettings
 * and its widgets: retrieveSettings fills the widgets, and saveSettings checks the institution in
 * whichever field is in use, then writes the connection, course, type and upload options back. Two
 * layouts share the page. With a connection file present, the type comes from the chosen
 * admin-wizard connection; otherwise it comes from the roster-source list, whose item index equals
 * the type number. Institution checks go through the InstitutionId base's lookup and the
 * registration object's send.
 */
#include "lms/setup/lmsregistrationpage.h"
#include "ui_lmsregistrationpage.h"

#include "cloud/account/createinstructoraccount.h"
#include "cloud/account/iinstructorregistration.h"
#include "platform/loghandlers.h"
#include "roster/lmsconfig.h"
#include "roster/lmsmanagement.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/icoursesettingsdialog.h"
#include "settings/tallyosettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QUuid>

// Starts empty; the first page constructed, or retrieveSettings, creates it, and
// releaseRosterManager is the only place that ends it for good.
LMSManagement *LMSRegistrationPage::LMSmanager = nullptr;
const QString LMSRegistrationPage::NoLmsCourseSelected = QStringLiteral("[No Course Selected]");

namespace {
// File-wide, so savedCourseId() answers without a page. Only setCourseNameOnUI writes it, and only
// for a choice that has a "|".
QString SavedCourseID;

const QString kNormalField = QStringLiteral("QLineEdit {}");
// Applied to the institution field that was refused; kNormalField puts it back before each check.
const QString kErrorField = QStringLiteral("QLineEdit { padding-left: 3px; border: 2px solid red; }");
// Markup placed before the warning; the message itself is escaped, so only this prefix is read as
// HTML.
const QString kWarningPrefix = QStringLiteral("<img src=\":/resources/images/nimbo_warning.png\"> ");
constexpr int kSeparatorIndex = 1;
// Trimmed institutions shorter than this are refused before the lookup result counts: "MI" (2) is
// invalid even when an id came back.
constexpr int kShortestInstitution = 3;
// The service's error code for a rejected name; it is reported as an invalid institution, not as a
// failed connection.
constexpr int kRejectedByService = 400;

// The roster-source list holds the type numbers at their own index, with
// "General" (type 1) at index 0 and the separator at index 1.
int indexOfType(unsigned int type)
{
    // With the separator at 1, indexes 2 to 7 hold ANGEL, Blackboard Learn, Canvas, Desire2Learn,
    // Moodle and Sakai. So type 4 gives index 4 (Canvas), while type 1, 0 or anything above 7
    // gives 0 (General).
    return type >= 2 && type <= 7 ? static_cast<int>(type) : 0;
}

unsigned int typeOfIndex(int index)
{
    // Index -1 (nothing selected) and 0 both give type 1; index 1, the separator, also maps to 1
    // by the same cast.
    return index <= 0 ? 1u : static_cast<unsigned int>(index);
}
} // namespace

LMSRegistrationPage::LMSRegistrationPage(TallyoNimboManager *nimboManager, Controller *controller,
                                         TallyoSettings *settings, TallyoVariables *variables,
                                         IInstructorRegistration *registration, MainWindow *mainWindow,
                                         ICourseSettingsDialog *settingsWidget, QWidget *parent)
    : QWidget(parent)
    , InstitutionId(nimboManager, controller, settings, variables, mainWindow)
    , ui(new Ui_LMSRegistrationPage)
    , m_settingsWidget(settingsWidget)
    , m_instructorRegistration(registration)
{
    // A manager left by an earlier page stays in use: replacing the pointer
    // would leave that one alive and the factory closed for good.
    if (!LMSmanager)
        LMSmanager = LMSManagement::factory(1, m_settings->getCurrentCoursePath());
    // The form must exist before the roster list, links and warning label are touched.
    ui->setupUi(this);
    fillRosterSources();
    setInstitutionLinks();
    ui->warningLabel->clear();
    ui->warningLabel->hide();

    // Connected only after fillRosterSources, so building the list does not already rebuild the
    // roster manager.
    connect(ui->LMS, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LMSRegistrationPage::cleanPointersType);
    connect(ui->institutionLineEdit, &QLineEdit::textChanged, this,
            &LMSRegistrationPage::handleInstitutionTextChanged);
    connect(ui->institutionLineEdit2, &QLineEdit::textChanged, this,
            &LMSRegistrationPage::handleInstitution2TextChanged);
    connect(ui->selectCourse, &QPushButton::clicked, this, &LMSRegistrationPage::selectCourseButtonClicked);
    connect(ui->lmsAdminWizardDescription, &QComboBox::currentTextChanged, this,
            &LMSRegistrationPage::lmsAdminWizardDescriptionChanged);

    // Filling the connection combo fires lmsAdminWizardDescriptionChanged, which can reset the
    // course to the placeholder. The saved course is therefore read only after this call.
    fillConnections();
    m_selectedCourse = m_settings->getSelectedCourseMapForLms();
    m_selectedSection = m_settings->getSelectedSectionMapForLms();
    setCourseNameOnUI(m_selectedCourse, m_selectedSection);
}

// The roster manager outlives the page: roll call keeps reading it.
LMSRegistrationPage::~LMSRegistrationPage()
{
    delete ui;
}

// Administrators may name their connections after texts the catalogue knows.
QString LMSRegistrationPage::translatedDescription(const QString &description)
{
    const QByteArray source = description.toUtf8();
    // QCoreApplication::translate returns the source text when the catalogue has no entry, so
    // unknown descriptions show as written.
    return QCoreApplication::translate("LMSRegistrationPage", source.constData());
}

void LMSRegistrationPage::releaseRosterManager()
{
    delete LMSmanager;
    // Nulled so a later constructor or retrieveSettings creates a fresh manager, and a second
    // release deletes nothing.
    LMSmanager = nullptr;
}

QString LMSRegistrationPage::savedCourseId()
{
    return SavedCourseID;
}

void LMSRegistrationPage::fillRosterSources()
{
    // Blocked so clearing and refilling does not reach cleanPointersType, which would rebuild the
    // roster manager for a passing index.
    const QSignalBlocker blocker(ui->LMS);
    const int current = ui->LMS->currentIndex();
    ui->LMS->clear();
    ui->LMS->addItems({tr("General (No LMS)"), tr("ANGEL"), tr("Blackboard Learn"), tr("Canvas"),
                       tr("Desire2Learn"), tr("Moodle"), tr("Sakai")});
    ui->LMS->setCurrentIndex(kSeparatorIndex);
    ui->LMS->insertSeparator(kSeparatorIndex);
    // The previous choice is restored after a refill, for example on a language change. Index -1
    // (the empty list on the first fill) and the separator index are not restored.
    if (current >= 0 && current != kSeparatorIndex)
        ui->LMS->setCurrentIndex(current);
}

void LMSRegistrationPage::setInstitutionLinks()
{
    // Both the address and the text are escaped, so they are read literally inside the rich-text
    // anchor.
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(CreateInstructorAccount::CannotFindInstitutionHyperlink().toHtmlEscaped(),
                                  tr("Can't find your institution?").toHtmlEscaped());
    // One label per layout, the one without and the one with the connection file, so each shows
    // the same link.
    for (QLabel *label : {ui->institutionHyperlinkLabel, ui->institutionHyperlinkLabel2}) {
        label->setTextFormat(Qt::RichText);
        // Clicking opens the address through the system's browser rather than emitting
        // linkActivated.
        label->setOpenExternalLinks(true);
        label->setText(link);
    }
}

void LMSRegistrationPage::fillConnections()
{
    LMSConfig config(QStringLiteral("./"), this);
    m_adminWizardIndex = m_settings->getLMSAdminWizardIndex();
    // Without the file there are no connections, so "Select Course" is disabled and the connection
    // widgets are emptied.
    if (!config.doesFileExist()) {
        ui->selectCourse->setEnabled(false);
        ui->lmsAdminWizardDescription->clear();
        ui->lblCourseSelected->clear();
        return;
    }
    config.getAdminWizardConfig(m_adminWizardConfigList);
    ui->selectCourse->setEnabled(true);
    // Shows the raw stored choice for now; the constructor replaces it with the readable part
    // through setCourseNameOnUI.
    ui->lblCourseSelected->setText(m_settings->getSelectedCourseMapForLms());
    ui->lmsAdminWizardDescription->clear();
    m_lmsDescriptionList = config.getLmsDescriptionList();
    // None or one description: a fixed label replaces the combo, and isSingleConnection later
    // reads the label's visibility to tell this case apart.
    if (m_lmsDescriptionList.size() < 2) {
        ui->lmsAdminWizardDescLabel->setText(
            m_lmsDescriptionList.isEmpty() ? QString() : translatedDescription(m_lmsDescriptionList.first()));
        ui->lmsAdminWizardDescLabel->show();
        ui->lmsAdminWizardDescription->hide();
        ui->lmsAdminWizardDescription->setCurrentIndex(0);
        return;
    }
    ui->lmsAdminWizardDescLabel->hide();
    ui->lmsAdminWizardDescription->show();
    ui->lmsAdminWizardDescription->addItems(m_lmsDescriptionList);
    // Takes the stored index as it is; retrieveSettings is the step that bounds it to the list.
    ui->lmsAdminWizardDescription->setCurrentIndex(static_cast<int>(m_adminWizardIndex));
}

void LMSRegistrationPage::retrieveSettings()
{
    // Blocked so setting the stored institution does not count as typing, which would set
    // m_lookupDone and start a lookup.
    const QSignalBlocker block1(ui->institutionLineEdit);
    const QSignalBlocker block2(ui->institutionLineEdit2);
    // Clears the last lookup's error, so an earlier failure does not colour the next
    // validateInstitution.
    m_errResp.bErr = false;
    m_errResp.appErrCode = -1;
    m_errResp.appErrDesc.clear();
    ui->institutionLineEdit->setStyleSheet(kNormalField);
    ui->institutionLineEdit2->setStyleSheet(kNormalField);
    clearWarning();

    // Set before the combo moves: cleanPointersType then finds the same type and leaves the
    // manager alone. A stored type of 9 maps to index 0, which is type 1, so there the manager is
    // rebuilt for type 1.
    m_currentLmsType = m_settings->getLMSType();
    if (!LMSmanager)
        LMSmanager = LMSManagement::factory(m_currentLmsType, m_settings->getCurrentCoursePath());
    ui->LMS->setCurrentIndex(indexOfType(m_currentLmsType));

    LMSConfig config(QStringLiteral("./"), this);
    const QString institution = m_instructorRegistration ? m_instructorRegistration->institutionName() : QString();
    if (config.doesFileExist()) {
        if (isSingleConnection()) {
            ui->lmsAdminWizardDescLabel->setText(
                m_lmsDescriptionList.isEmpty() ? QString() : translatedDescription(m_lmsDescriptionList.first()));
            ui->lmsAdminWizardDescription->setCurrentIndex(0);
        } else {
            const unsigned int stored = m_settings->getLMSAdminWizardIndex();
            ui->lmsAdminWizardDescription->setCurrentIndex(
                stored < static_cast<unsigned int>(m_lmsDescriptionList.size()) ? static_cast<int>(stored) : 0);
        }
        // Field 2 belongs to the connection-file layout and field 1 to the other, so only the
        // visible one receives the name.
        ui->institutionLineEdit2->setText(institution);
    } else {
        ui->institutionLineEdit->setText(institution);
    }
    ui->webAddress->setText(m_settings->getLMSWebAddress());

    // Chooses which layout is shown; the course is reloaded only for the layout that displays it.
    const bool connectionFile = LMSManagement::lmsWizardXmlFileExists();
    ui->lmsNoConfigFileBox->setVisible(!connectionFile);
    ui->lmsConfigFileBox->setVisible(connectionFile);
    if (connectionFile) {
        m_selectedCourse = m_settings->getSelectedCourseMapForLms();
        m_selectedSection = m_settings->getSelectedSectionMapForLms();
        setCourseNameOnUI(m_selectedCourse, m_selectedSection);
    }
    ui->uploadZeroScoresAsZero->setChecked(m_settings->getUploadZeroAsZero());
    ui->uploadAbsentScoresAsZero->setChecked(m_settings->getUploadAbsentAsZero());
}

bool LMSRegistrationPage::isSingleConnection() const
{
    // Hidden, not merely off screen: the page may be saved from another tab.
    return !ui->lmsAdminWizardDescLabel->isHidden() || ui->lmsAdminWizardDescription->isHidden();
}

bool LMSRegistrationPage::saveSettings(bool registrationSent)
{
    // Read before setLMS so a change of type can be reported to the dialog.
    const unsigned int storedType = m_settings->getLMSType();
    ui->institutionLineEdit->setStyleSheet(kNormalField);
    ui->institutionLineEdit2->setStyleSheet(kNormalField);
    clearWarning();
    TYO7_DEBUG() << "LMS selected" << ui->LMS->currentIndex();

    LMSConfig config(QStringLiteral("./"), this);
    unsigned int newType = 1;
    if (config.doesFileExist()) {
        // Nothing is written before this check, so a refused institution leaves every stored
        // setting as it was.
        if (!checkInstitution(ui->institutionLineEdit2, registrationSent,
                              &LMSRegistrationPage::handleInstitution2TextChanged))
            return false;
        const int current = ui->lmsAdminWizardDescription->currentIndex();
        // -1 (nothing selected) and the single-connection case both store 0.
        const unsigned int index = isSingleConnection() || current < 0 ? 0u : static_cast<unsigned int>(current);
        m_settings->setLMSAdminWizardIndex(index);
        config.getAdminWizardConfig(m_adminWizardConfigList);
        // With an empty list m_adminWizardConfig keeps the connection it held before, and its type
        // is used below. An index past the end falls back to the first connection.
        if (!m_adminWizardConfigList.isEmpty())
            m_adminWizardConfig = m_adminWizardConfigList.at(
                index < static_cast<unsigned int>(m_adminWizardConfigList.size()) ? static_cast<int>(index) : 0);
        // The placeholder is stored as an empty string, which setCourseNameOnUI shows as "[No
        // Course Selected]" again.
        m_settings->setSelectedCourseMapForLms(m_selectedCourse == NoLmsCourseSelected ? QString()
                                                                                       : m_selectedCourse);
        m_settings->setSelectedSectionMapForLms(m_selectedSection);
        newType = LMSManagement::computeType(m_adminWizardConfig.lmsType);
    } else {
        if (!checkInstitution(ui->institutionLineEdit, registrationSent,
                              &LMSRegistrationPage::handleInstitutionTextChanged))
            return false;
        newType = typeOfIndex(ui->LMS->currentIndex());
    }

    m_settings->setLMS(newType);
    // Only a real change of type is reported, and only when the page was given the dialog.
    if (newType != storedType && m_settingsWidget)
        m_settingsWidget->noteLmsChanged();
    checkRosterFile(newType);
    m_settings->setLMSWebAddress(ui->webAddress->text());
    m_settings->setUploadZeroAsZero(ui->uploadZeroScoresAsZero->isChecked());
    m_settings->setUploadAbsentAsZero(ui->uploadAbsentScoresAsZero->isChecked());
    return true;
}

void LMSRegistrationPage::checkRosterFile(unsigned int newType)
{
    const QString coursePath = m_settings->getCurrentCoursePath();
    // General (type 1), or a type whose roster needs nothing more, rebuilds the manager for
    // m_currentLmsType, the type last chosen in the list or read from the settings.
    if (newType == 1 || !LMSManagement::isInfoNeeded(newType, coursePath)) {
        replaceRosterManager(m_currentLmsType);
        return;
    }
    // When the alert is switched off, the method returns with no box and no rebuild.
    if (!clsGlobalSettingsXml::getShowSettingRosterNotFoundAlert())
        return;
    QMessageBox box(QMessageBox::Information, tr("Roster File Not Found"), tr("Roster File Not Found"),
                    QMessageBox::Ok, this, Qt::Sheet);
    box.setTextFormat(Qt::PlainText);
    // The stored message is passed through tr at run time, so it shows in the current language
    // when the catalogue has it.
    box.setInformativeText(tr(qPrintable(LMSManagement::MessageAlertNoRosterFound)));
    box.setDefaultButton(QMessageBox::Ok);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

bool LMSRegistrationPage::checkInstitution(QLineEdit *field, bool registrationSent,
                                           void (LMSRegistrationPage::*search)(QString))
{
    // Without a registration object there is no record to send the
    // institution with; the page leaves it alone as after a sent record.
    if (registrationSent || !m_instructorRegistration || !isInstitutionChanged(field))
        return true;
    // The handlers set m_lookupDone when the user edits the field. Text set with signals blocked
    // had no lookup, so the lookup is run here through the field's own handler.
    if (!m_lookupDone)
        (this->*search)(field->text());
    // Reset after every check, so the next save looks up again unless the user has edited in
    // between.
    m_lookupDone = false;
    return validateAndSend(field);
}

void LMSRegistrationPage::replaceRosterManager(unsigned int type)
{
    rebuildRosterManager(type, m_settings->getCurrentCoursePath());
}

void LMSRegistrationPage::rebuildRosterManager(unsigned int type, const QString &courseFolder)
{
    // The old manager is deleted before the factory runs, so at no time do two managers exist.
    delete LMSmanager;
    LMSmanager = LMSManagement::factory(type, courseFolder);
}

void LMSRegistrationPage::updateLMSModel()
{
    m_currentLmsType = m_settings->getLMSType();
    TYO7_DEBUG() << "LMS updated" << m_currentLmsType;
    // Rebuilt even when the type is unchanged. The combo change that follows finds the same type
    // and does not rebuild a second time, except for types outside 1 to 7, which map back to 1.
    replaceRosterManager(m_currentLmsType);
    ui->LMS->setCurrentIndex(indexOfType(m_currentLmsType));
}

void LMSRegistrationPage::cleanPointersType(int index)
{
    TYO7_DEBUG() << "cleanPointersType" << index;
    const unsigned int type = typeOfIndex(index);
    // Moving to an index that stands for the current type keeps the manager and its loaded roster.
    if (type == m_currentLmsType)
        return;
    m_currentLmsType = type;
    replaceRosterManager(type);
}

void LMSRegistrationPage::setCourseNameOnUI(QString course, QString section)
{
    Q_UNUSED(section)
    if (course.trimmed().isEmpty() || course == NoLmsCourseSelected) {
        ui->lblCourseSelected->setText(tr("[No Course Selected]"));
        return;
    }
    TYO7_DEBUG() << "selected LMS course" << QStringLiteral("\"%1\"").arg(course.trimmed());
    // A stored choice is "<id>|<shown text>": "C101|Biology 1" shows "Biology 1" and saves "C101".
    // Parts after the second are ignored.
    const QStringList parts = course.split(QLatin1Char('|'));
    if (parts.size() < 2)
        return;
    ui->lblCourseSelected->setText(parts.at(1));
    SavedCourseID = parts.at(0).trimmed();
}

void LMSRegistrationPage::handleInstitutionTextChanged(QString text)
{
    // Recorded before the base's lookup, so checkInstitution knows this text was already searched.
    m_lookupDone = true;
    institutionTextChanged(ui->institutionLineEdit, text);
}

void LMSRegistrationPage::handleInstitution2TextChanged(QString text)
{
    m_lookupDone = true;
    institutionTextChanged(ui->institutionLineEdit2, text);
}

bool LMSRegistrationPage::isInstitutionChanged(QLineEdit *field)
{
    const QString stored = m_instructorRegistration ? m_instructorRegistration->institutionName() : QString();
    // Untrimmed text is compared, so added spaces count as a change. Without a registration object
    // the field is compared with an empty name.
    return field->text() != stored;
}

bool LMSRegistrationPage::validateInstitution(QLineEdit *field, QUuid &id)
{
    QString text = field->text().trimmed();
    // The lookup runs before any length check; its error state is read from m_errResp below.
    id = helperLookupInstitutionId(text);
    // The field's mark and the warning from any earlier refusal are cleared before the outcome is
    // decided.
    field->setStyleSheet(kNormalField);
    clearWarning();
    // The order picks the message: length or a rejection by the service gives "invalid", any other
    // service error gives "could not connect", and a clean lookup without an id gives "invalid".
    if (text.size() < kShortestInstitution || (m_errResp.bErr && m_errResp.errCode == kRejectedByService))
        return refuseInstitution(field, institutionInvalidText());
    if (m_errResp.bErr)
        return refuseInstitution(field, couldNotConnectText());
    if (id.isNull())
        return refuseInstitution(field, institutionInvalidText());
    return true;
}

bool LMSRegistrationPage::refuseInstitution(QLineEdit *field, const QString &message)
{
    field->setStyleSheet(kErrorField);
    // Focus moves to the refused field so the user can correct it straight away.
    field->setFocus(Qt::OtherFocusReason);
    showWarning(message);
    return false;
}

bool LMSRegistrationPage::validateAndSend(QLineEdit *field)
{
    QUuid id;
    if (!validateInstitution(field, id))
        return false;
    // On failure the registration keeps its previous institution id and name.
    const bool sent = m_instructorRegistration && m_instructorRegistration->sendAndSave(id, field->text());
    if (!sent)
        errorMessageOnSendInstitution(field);
    return sent;
}

void LMSRegistrationPage::errorMessageOnSendInstitution(QLineEdit *field)
{
    Q_UNUSED(field)
    showWarning(couldNotConnectText());
}

QString LMSRegistrationPage::institutionInvalidText() const
{
    // The registration object's own inline texts are preferred; the page's texts are used only
    // without one.
    return m_instructorRegistration ? m_instructorRegistration->institutionInvalidInlineMessage()
                                    : tr("Please enter a valid institution.");
}

QString LMSRegistrationPage::couldNotConnectText() const
{
    return m_instructorRegistration ? m_instructorRegistration->couldNotConnectInlineMessage()
                                    : tr("Could not connect to Tallyo. Please try again.");
}

void LMSRegistrationPage::clearWarning()
{
    ui->warningLabel->clear();
    ui->warningLabel->hide();
}

void LMSRegistrationPage::showWarning(const QString &message)
{
    // The message is escaped, so characters such as "<" in a service text show literally after the
    // icon.
    ui->warningLabel->setText(kWarningPrefix + message.toHtmlEscaped());
    ui->warningLabel->show();
}

void LMSRegistrationPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The roster list, links and field contents are set from code, so they are rebuilt after
        // the form's retranslation. retrieveSettings also drops any unsaved edits on the page.
        ui->retranslateUi(this);
        fillRosterSources();
        setInstitutionLinks();
        retrieveSettings();
    }
    QWidget::changeEvent(event);
}
