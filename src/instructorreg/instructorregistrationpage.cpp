/*
 * Runs the settings dialog's Registration page against the shared InstructorRegistration record.
 * retrieveSettings copies the record into the fields and picks a radio button, and the radio slots
 * clear, enable or disable the fields. Institution edits run the InstitutionId search, and
 * m_lookupDone records that a search has run since the last save. saveSettings picks one of three
 * paths: it resends the record without an email for anonymous, does nothing when the named fields
 * match the record, and otherwise calls validateAndSend. A failed send shows an inline warning or
 * a disk-error box through reportFailedSend.
 */
#include "instructorregistrationpage.h"

#include "instructorregistration.h"
#include "instructorregistrationpageui.h"

#include "cloud/account/createinstructoraccount.h"
#include "core/errresp.h"
#include "platform/error.h"
#include "platform/loghandlers.h"
#include "platform/urlopener.h"

#include <QDir>
#include <QEvent>
#include <QRegExpValidator>
#include <QSignalBlocker>

namespace {

// An empty rule, so clearing a mark returns the field to its default look.
const char *const PlainFieldStyle = "QLineEdit {}";
const char *const MarkedFieldStyle = "QLineEdit { border: 2px solid red; }";
const char *const WarningIcon = "<img src=\":/resources/images/nimbo_warning.png\"> ";
// The fewest trimmed institution characters accepted: "abc" passes and "ab" fails.
constexpr int ShortestInstitution = 3;
// A search error with this code shows the invalid-institution message. Any other code shows the
// could-not-connect message.
constexpr int InvalidInstitutionCode = 400;

} // namespace

// The page owns m_ui and deletes it in the destructor. The widgets it points to are children of
// the page.
InstructorRegistrationPage::InstructorRegistrationPage(TallyoNimboManager *nimboManager, Controller *controller,
                                                       TallyoSettings *settings, TallyoVariables *variables,
                                                       InstructorRegistration *registration, MainWindow *mainWindow,
                                                       QWidget *parent)
    : QWidget(parent),
      InstitutionId(nimboManager, controller, settings, variables, mainWindow),
      m_ui(new Ui_InstructorRegistrationPage),
      m_registration(registration)
{
    m_ui->setupUi(this);
    setLinkText();
    m_ui->institutionHyperlinkLabel->setTextFormat(Qt::RichText);
    m_ui->institutionHyperlinkLabel->setOpenExternalLinks(false);
    connect(m_ui->institutionHyperlinkLabel, &QLabel::linkActivated, this,
            [](const QString &address) { UrlOpener::open(QUrl(address)); });
    // Rich text, so the warning icon's img tag renders.
    m_ui->warningLabel->setTextFormat(Qt::RichText);
    m_ui->warningLabel->clear();
    m_ui->warningLabel->hide();
    const QRegExp name(QStringLiteral(".{1,50}"), Qt::CaseSensitive);
    m_ui->firstNameLineEdit->setValidator(new QRegExpValidator(name, this));
    m_ui->lastNameLineEdit->setValidator(new QRegExpValidator(name, this));
    m_emailValidator = new QRegExpValidator(
        QRegExp(QStringLiteral("[\\w-_\\.]+@[\\w-_]+\\.[\\w-_\\.]+"), Qt::CaseSensitive), this);
    m_ui->emailLineEdit->setValidator(m_emailValidator);
    connect(m_ui->anonymousRadioButton, &QRadioButton::clicked, this,
            &InstructorRegistrationPage::anonymousRadioButtonClicked);
    connect(m_ui->registrationRadioButton, &QRadioButton::clicked, this,
            &InstructorRegistrationPage::registrationRadioButtonClicked);
    // textChanged also fires for text set from code, which is why retrieveSettings blocks this
    // field's signals while filling it.
    connect(m_ui->institutionLineEdit, &QLineEdit::textChanged, this,
            &InstructorRegistrationPage::handleInstitutionTextChanged);
}

InstructorRegistrationPage::~InstructorRegistrationPage()
{
    delete m_ui;
}

void InstructorRegistrationPage::setLinkText()
{
    // Only the address is escaped; the translated text is inserted as markup.
    m_ui->institutionHyperlinkLabel->setText(
        QStringLiteral("<a href=\"%1\">%2</a>")
            .arg(CreateInstructorAccount::CannotFindInstitutionHyperlink().toHtmlEscaped(),
                 tr("Can't find your institution?")));
}

void InstructorRegistrationPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        setLinkText();
    }
    QWidget::changeEvent(event);
}

// The first and last names are not part of the test.
bool InstructorRegistrationPage::isRegistered() const
{
    // The same test as the reminder's: an institution without an id was
    // never accepted by the service.
    return !m_registration->email().isEmpty() && !m_registration->institutionName().isEmpty()
           && !m_registration->institutionId().isEmpty();
}

// The four fields in tab order, so they can be cleared and enabled together.
QList<QLineEdit *> InstructorRegistrationPage::fields() const
{
    return {m_ui->firstNameLineEdit, m_ui->lastNameLineEdit, m_ui->emailLineEdit, m_ui->institutionLineEdit};
}

// Only the email and institution fields are ever marked, so only those two are reset.
void InstructorRegistrationPage::clearMarks()
{
    m_ui->institutionLineEdit->setStyleSheet(QLatin1String(PlainFieldStyle));
    m_ui->emailLineEdit->setStyleSheet(QLatin1String(PlainFieldStyle));
    m_ui->warningLabel->clear();
    m_ui->warningLabel->hide();
}

void InstructorRegistrationPage::markField(QLineEdit *field)
{
    field->setStyleSheet(QLatin1String(MarkedFieldStyle));
    field->setFocus(Qt::OtherFocusReason);
}

void InstructorRegistrationPage::showWarning(const QString &message)
{
    m_ui->warningLabel->setText(QLatin1String(WarningIcon) + message);
    m_ui->warningLabel->setVisible(true);
}

void InstructorRegistrationPage::retrieveSettings()
{
    // Filling the field must not start an institution search.
    const QSignalBlocker blocker(m_ui->institutionLineEdit);
    // Errors from an earlier search are dropped so that validateAndSend does not act on them.
    m_errResp.bErr = false;
    m_errResp.appErrCode = 0;
    m_errResp.appErrDesc.clear();
    clearMarks();
    for (QLineEdit *field : fields())
        field->clear();
    const bool registered = isRegistered();
    if (registered) {
        m_ui->registrationRadioButton->setChecked(true);
        m_ui->firstNameLineEdit->setText(m_registration->firstName());
        m_ui->lastNameLineEdit->setText(m_registration->lastName());
        m_ui->emailLineEdit->setText(m_registration->email());
        m_ui->institutionLineEdit->setText(m_registration->institutionName());
    } else {
        m_ui->anonymousRadioButton->setChecked(true);
    }
    // The fields are editable only on the registered path.
    for (QLineEdit *field : fields())
        field->setEnabled(registered);
}

// Clearing the institution field emits textChanged, so the search handler runs on empty text and
// sets m_lookupDone. The record itself is untouched until saveSettings.
void InstructorRegistrationPage::anonymousRadioButtonClicked(bool checked)
{
    if (!checked)
        return;
    for (QLineEdit *field : fields())
        field->clear();
    clearMarks();
    for (QLineEdit *field : fields())
        field->setEnabled(false);
}

// Enables the fields and keeps whatever text they hold.
void InstructorRegistrationPage::registrationRadioButtonClicked(bool checked)
{
    if (!checked)
        return;
    for (QLineEdit *field : fields())
        field->setEnabled(true);
}

void InstructorRegistrationPage::handleInstitutionTextChanged(QString text)
{
    // Set before the search so saveSettings knows a search has run since the last save.
    m_lookupDone = true;
    institutionTextChanged(m_ui->institutionLineEdit, text);
}

// attempted is only passed on to sendAndSave, so the paths that return early leave it as the
// caller set it.
bool InstructorRegistrationPage::saveSettings(bool &attempted)
{
    clearMarks();
    if (m_ui->anonymousRadioButton->isChecked()) {
        // Anonymous and never registered, so there is nothing to send.
        if (!isRegistered())
            return true;
        m_lookupDone = false;
        const bool sent = sendAnonymousInfo(attempted);
        m_lookupDone = false;
        return sent;
    }
    // Names and email are compared as typed, the institution after trimming. A typed " abc "
    // against a stored "abc" counts as unchanged and sends nothing.
    if (m_registration->firstName() == m_ui->firstNameLineEdit->text()
        && m_registration->lastName() == m_ui->lastNameLineEdit->text()
        && m_registration->email() == m_ui->emailLineEdit->text()
        && m_registration->institutionName() == m_ui->institutionLineEdit->text().trimmed())
        return true;
    QUuid institutionId;
    // A text filled in from the record has had no search yet: run it now.
    if (!m_lookupDone)
        handleInstitutionTextChanged(m_ui->institutionLineEdit->text());
    // Cleared so the next save starts with no search recorded.
    m_lookupDone = false;
    return validateAndSend(institutionId, attempted);
}

bool InstructorRegistrationPage::sendAnonymousInfo(bool &attempted)
{
    clearMarks();
    // Resends the stored id, institution and names, with an empty email in place of the stored
    // one.
    const bool sent = m_registration->sendAndSave(QUuid(m_registration->institutionId()),
                                                  m_registration->institutionName(), QString(),
                                                  m_registration->firstName(), m_registration->lastName(), attempted);
    if (!sent)
        reportFailedSend();
    return sent;
}

bool InstructorRegistrationPage::validateEmailFailed() const
{
    QString text = m_ui->emailLineEdit->text();
    int position = 0;
    return m_emailValidator->validate(text, position) != QValidator::Acceptable;
}

// Checks in order: the email, the institution length, any error left by the last search, then the
// looked-up id. The first failure marks its field and returns false before anything is sent.
// Example: if the search failed with the code above, the invalid-institution message shows; any
// other code shows the could-not-connect message.
bool InstructorRegistrationPage::validateAndSend(QUuid &institutionId, bool &attempted)
{
    const QString first = m_ui->firstNameLineEdit->text();
    const QString last = m_ui->lastNameLineEdit->text();
    const QString email = m_ui->emailLineEdit->text();
    QString institution = m_ui->institutionLineEdit->text().trimmed();
    const int typedLength = institution.size();
    // The id is looked up before clearMarks and the checks, so institutionId is filled in even
    // when a check fails.
    institutionId = helperLookupInstitutionId(institution);
    clearMarks();
    if (validateEmailFailed()) {
        markField(m_ui->emailLineEdit);
        showWarning(InstructorRegistration::EmailInvalidInlineMessage());
        return false;
    }
    if (typedLength < ShortestInstitution) {
        markField(m_ui->institutionLineEdit);
        showWarning(InstructorRegistration::InstitutionInvalidInlineMessage());
        return false;
    }
    if (m_errResp.bErr) {
        markField(m_ui->institutionLineEdit);
        showWarning(m_errResp.errCode == InvalidInstitutionCode
                        ? InstructorRegistration::InstitutionInvalidInlineMessage()
                        : InstructorRegistration::CouldNotConnectInlineMessage());
        return false;
    }
    if (institutionId.isNull()) {
        markField(m_ui->institutionLineEdit);
        showWarning(InstructorRegistration::InstitutionInvalidInlineMessage());
        return false;
    }
    const bool sent = m_registration->sendAndSave(institutionId, institution, email, first, last, attempted);
    if (!sent)
        reportFailedSend();
    return sent;
}

void InstructorRegistrationPage::reportFailedSend()
{
    // Reads the registration's own error state, not the page's search error.
    if (m_registration->errResp().bErr) {
        showWarning(InstructorRegistration::CouldNotConnectInlineMessage());
        return;
    }
    // The service took the record but the file could not be written.
    Error::critical(this, tr("Error writing to disk"), tr("The registration could not be saved."),
                    QDir(QStringLiteral("./Resources")).absolutePath());
}
