/*
 * Lets a signed-in instructor edit the cloud profile and, optionally, the password. The
 * constructor builds the form, reads the stored email and password through the manager, fetches
 * the discipline list and the profile through the Controller, and fills the fields. It wires the
 * edit signals only after filling, so filling does not trigger the handlers. Every edit re-checks
 * whether Save may be enabled, and institution edits of three or more characters also query the
 * service for completer entries. Save validates fields in a fixed order, sends a password change
 * first and then the profile, then signs in with the password now in force and writes the account
 * through the manager's config manager.
 */
#include "cloud/account/editinstructoraccount.h"

#include "cloud/account/createinstructoraccount.h"
#include "cloud/account/forgotpassword.h"
#include "cloud/account/inlineerror.h"
#include "cloud/account/nimboconfigmanager.h"
#include "cloud/account/nimbocoursesettingdetails.h"
#include "cloud/account/nimbowebsite.h"
#include "cloud/account/tallyonimbomanager.h"
#include "core/controller.h"
#include "core/errresp.h"
#include "platform/error.h"
#include "platform/loghandlers.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Applied by markField to the field that failed validation; saveButtonClicked clears it from the
// email and password fields before each attempt.
const QString kRedBorder = QStringLiteral("QLineEdit { border: 2px solid red; }");

// Sets present to false when the key is missing or its value is JSON null. Any other value counts
// as present, and a non-string one yields an empty string. For example {"discipline": null} gives
// present false, and {"discipline": "Biology"} gives "Biology" and true.
QString memberText(const QJsonObject &object, const QString &key, bool &present)
{
    const QJsonValue value = object.value(key);
    present = !value.isUndefined() && !value.isNull();
    return value.toString();
}
} // namespace

QString EditInstructorAccount::EmailInvalidInlineMessage()
{
    return tr("Please enter a valid e-mail address.");
}

QString EditInstructorAccount::PasswordInvalidInlineMessage()
{
    return tr("Password must be at least 8 characters.");
}

QString EditInstructorAccount::OldPasswordInvalidInlineMessage()
{
    return tr("Password not recognized.");
}

QString EditInstructorAccount::ConfirmPasswordInvalidInlineMessage()
{
    return tr("Passwords do not match.");
}

QString EditInstructorAccount::CouldNotConnectToNimboInlineMessage()
{
    return tr("Could not connect to NIMBO. Please try again later.");
}

EditInstructorAccount::EditInstructorAccount(TallyoSettings *settings, TallyoNimboManager *manager,
                                             QWidget *parent)
    : QDialog(parent)
    , InstructorAccount(manager)
    , m_timer(new QTimer(this))
    , m_settings(settings)
    , m_controller(manager->controller())
{
    buildForm();
    // Fills m_currentEmail and m_currentPassword. validateOldPasswordFailed compares against
    // these, and save uses the password to sign in when no new password is given.
    helperSetCurrentEmailPassword();
    setWindowModality(Qt::WindowModal);
    m_heading->setText(tr("Edit your Tallyo account"));
    setWindowTitle(m_heading->text());
    // The placeholder goes first so it is the fallback selection. err from the discipline request
    // is not checked, and whatever array comes back is appended after it.
    QStringList disciplines{CreateInstructorAccount::SelectADisciplineDefaultSetting};
    if (m_controller) {
        ErrResp err;
        const QJsonArray list = m_controller->getCourseDisciplines(err);
        for (const QJsonValue &value : list)
            disciplines << value.toString();
    }
    m_discipline->addItems(disciplines);
    m_discipline->setCurrentText(CreateInstructorAccount::SelectADisciplineDefaultSetting);
    // Allows at most 50 characters; the validator rejects a keystroke that would add the 51st.
    m_firstName->setValidator(new QRegExpValidator(QRegExp(QStringLiteral(".{1,50}")), m_firstName));
    m_lastName->setValidator(new QRegExpValidator(QRegExp(QStringLiteral(".{1,50}")), m_lastName));
    // Kept in a member because validateEmailFailed hands it to emailInvalid at save time.
    m_emailValidator =
        new QRegExpValidator(QRegExp(QStringLiteral("[\\w-_\\.]+@[\\w-_]+\\.[\\w-_\\.]+")), this);
    m_email->setValidator(m_emailValidator);
    // With no search results and m_searchFound true, saveButtonClicked keeps the institution id
    // from the profile instead of looking one up; the first search changes that.
    m_institutions.clear();
    m_searchFound = true;
    helperFormData profile;
    ErrResp err;
    // err is not checked here. On failure the institution name and id come back cleared, so an
    // untouched institution field later fails with the not-found message.
    helperGetInstructorAccountDetails(profile, err);
    m_profileInstitutionName = profile.institutionName;
    m_profileInstitutionId = profile.institutionId;
    m_profileDiscipline = profile.discipline;
    QString email, password, first, middle, last;
    m_manager->getClickerNimboInfoInstr(email, password, first, middle, last);
    m_institution->setText(m_profileInstitutionName);
    if (!m_profileDiscipline.isEmpty())
        m_discipline->setCurrentText(m_profileDiscipline);
    m_firstName->setText(first);
    m_lastName->setText(last);
    m_email->setText(email);
    m_oldPassword->setText(password);
    // Overwrites the local's characters with zeros once the field has been given its text.
    password.fill(QChar(0));

    // textEdited, unlike textChanged, is not emitted by setText, so only typing starts an
    // institution search.
    connect(m_institution, &QLineEdit::textEdited, this, &EditInstructorAccount::institutionTextChanged);
    connect(m_discipline, &QComboBox::currentTextChanged, this, &EditInstructorAccount::disciplineChanged);
    connect(m_forgotPassword, &QLabel::linkActivated, this, &EditInstructorAccount::forgotPasswordClicked);
    connect(m_firstName, &QLineEdit::textChanged, this, &EditInstructorAccount::firstNameTextChanged);
    connect(m_lastName, &QLineEdit::textChanged, this, &EditInstructorAccount::lastNameTextChanged);
    connect(m_email, &QLineEdit::textChanged, this, &EditInstructorAccount::emailTextChanged);
    connect(m_oldPassword, &QLineEdit::textChanged, this, &EditInstructorAccount::oldPasswordTextChanged);
    connect(m_password, &QLineEdit::textChanged, this, &EditInstructorAccount::passwordTextChanged);
    connect(m_confirm, &QLineEdit::textChanged, this, &EditInstructorAccount::confirmPasswordTextChanged);
    connect(m_saveButton, &QPushButton::clicked, this, &EditInstructorAccount::saveButtonClicked);
}

EditInstructorAccount::~EditInstructorAccount()
{
    m_currentPassword.fill(QChar(0));
}

// The grid uses column 0 for captions, columns 1 and 2 for inputs and column 3 for warning icons.
// For example, the email row puts its caption at (5,0), the field at (5,1) spanning two columns
// and its hidden icon at (5,3). Must run before anything in the constructor touches the widget
// members.
void EditInstructorAccount::buildForm()
{
    setObjectName(QStringLiteral("EditInstructorAccount"));
    resize(615, 578);
    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("headingLabel"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    layout->addWidget(m_heading);
    layout->addSpacing(8);
    auto *grid = new QGridLayout;
    auto caption = [this, grid](const QString &text, int row) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
    };
    auto lineEdit = [this, grid](const QString &name, int row, bool password) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        if (password)
            edit->setEchoMode(QLineEdit::Password);
        grid->addWidget(edit, row, 1, 1, 2);
        return edit;
    };
    auto warning = [this, grid](const QString &name, int row) {
        auto *label = new QLabel(InlineError::warningImage(), this);
        label->setObjectName(name);
        label->setTextFormat(Qt::RichText);
        label->hide();
        grid->addWidget(label, row, 3);
        return label;
    };
    caption(tr("Primary Institution*:"), 0);
    m_institution = new QLineEdit(this);
    m_institution->setObjectName(QStringLiteral("institutionLineEdit"));
    auto *cannotFind = new QLabel(this);
    cannotFind->setObjectName(QStringLiteral("canNotFindInstLabel"));
    cannotFind->setAlignment(Qt::AlignRight | Qt::AlignTop);
    cannotFind->setTextFormat(Qt::RichText);
    cannotFind->setOpenExternalLinks(true);
    cannotFind->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                            .arg(CreateInstructorAccount::CannotFindInstitutionHyperlink().toHtmlEscaped(),
                                 tr("Can't find your institution?").toHtmlEscaped()));
    auto *institutionBox = new QVBoxLayout;
    institutionBox->setSpacing(0);
    institutionBox->addWidget(m_institution);
    institutionBox->addWidget(cannotFind);
    // Spans rows 0 and 1 so the help link sits directly below the institution field.
    grid->addLayout(institutionBox, 0, 1, 2, 2);
    caption(tr("Primary Discipline:"), 2);
    m_discipline = new QComboBox(this);
    m_discipline->setObjectName(QStringLiteral("disciplineComboBox"));
    grid->addWidget(m_discipline, 2, 1, 1, 2);
    caption(tr("First Name*:"), 3);
    m_firstName = lineEdit(QStringLiteral("firstNameLineEdit"), 3, false);
    caption(tr("Last Name*:"), 4);
    m_lastName = lineEdit(QStringLiteral("lastNameLineEdit"), 4, false);
    caption(tr("Email*:"), 5);
    m_email = lineEdit(QStringLiteral("emailLineEdit"), 5, false);
    m_emailWarning = warning(QStringLiteral("emailWarningLabel"), 5);
    caption(tr("Current Password*:"), 6);
    m_oldPassword = lineEdit(QStringLiteral("oldPasswordLineEdit"), 6, true);
    m_oldPasswordWarning = warning(QStringLiteral("oldPasswordWarningLabel"), 6);
    m_forgotPassword = new QLabel(this);
    m_forgotPassword->setObjectName(QStringLiteral("forgotPasswordLabel"));
    m_forgotPassword->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_forgotPassword->setTextFormat(Qt::RichText);
    // With external links off, a click emits linkActivated, which opens the in-app ForgotPassword
    // dialog instead of the browser.
    m_forgotPassword->setOpenExternalLinks(false);
    m_forgotPassword->setText(
        tr("<a href='%1'>%2</a>").arg(NimboWebSite::address().toHtmlEscaped(), tr("Forgot Password?")));
    grid->addWidget(m_forgotPassword, 7, 1, 1, 2);
    caption(tr("New Password*:"), 8);
    m_password = lineEdit(QStringLiteral("passwordLineEdit"), 8, true);
    m_passwordWarning = warning(QStringLiteral("passwordWarningLabel"), 8);
    auto indicator = [this, grid](const QString &name, const QString &text, int row, int column) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setIconSize(QSize(16, 16));
        // Each indicator starts in the unmet state; passwordTextChanged updates all four on every
        // edit of the new password.
        button->setIcon(indicatorIcon(false));
        button->setStyleSheet(QStringLiteral("QToolButton { border: none;}"));
        auto *box = new QHBoxLayout;
        box->addWidget(button);
        box->addWidget(new QLabel(text, this));
        box->addStretch();
        grid->addLayout(box, row, column);
        return button;
    };
    m_characterIndicator = indicator(QStringLiteral("characterToolButton"), tr("8 characters"), 9, 1);
    m_upperIndicator = indicator(QStringLiteral("upperToolButton"), tr("Uppercase letter"), 9, 2);
    m_lowerIndicator = indicator(QStringLiteral("lowerToolButton"), tr("Lowercase letter"), 10, 1);
    m_specialIndicator = indicator(QStringLiteral("specialToolButton"), tr("Number or special character"), 10, 2);
    caption(tr("Confirm New Password*:"), 12);
    m_confirm = lineEdit(QStringLiteral("confirmPasswordLineEdit"), 12, true);
    m_confirmWarning = warning(QStringLiteral("confirmPasswordWarningLabel"), 12);
    auto *required = new QLabel(tr("*Required"), this);
    required->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(required, 13, 2);
    grid->setRowMinimumHeight(14, 8);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("warningLabel"));
    m_warning->setMaximumWidth(360);
    m_warning->setWordWrap(true);
    m_warning->setTextFormat(Qt::RichText);
    m_warning->setStyleSheet(QStringLiteral("color: red"));
    m_warning->hide();
    grid->addWidget(m_warning, 15, 0, 1, 2);
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setFixedWidth(164);
    // Only rejected is connected. Ok is renamed Save and handled through its clicked signal, and
    // on success the dialog closes only through accept in saveButtonClicked.
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttonBox, 15, 2, Qt::AlignRight);
    m_saveButton = buttonBox->button(QDialogButtonBox::Ok);
    m_saveButton->setText(tr("Save"));
    // Stays disabled until an edit signal finds every required field acceptable.
    m_saveButton->setEnabled(false);
    layout->addLayout(grid);
}

void EditInstructorAccount::helperSetCurrentEmailPassword()
{
    QString first, middle, last;
    m_manager->getClickerNimboInfoInstr(m_currentEmail, m_currentPassword, first, middle, last);
}

QString EditInstructorAccount::helperGetInstructorAccountDetails(helperFormData &form, ErrResp &err)
{
    QJsonObject request;
    const QString reply = m_controller ? m_controller->getInstructorProfile(request, err) : QString();
    // Cleared before the request so a failed or empty reply leaves a null id. The discipline is
    // not cleared and keeps the caller's value.
    form.institutionName.clear();
    form.institutionId = QUuid();
    if (err.bErr)
        return reply;
    const QJsonObject profile = QJsonDocument::fromJson(reply.toUtf8()).object();
    bool present = false;
    const QString id = memberText(profile, QStringLiteral("institutionId"), present);
    // A text that is not a valid UUID gives a null QUuid, which save treats as an institution not
    // found.
    if (present)
        form.institutionId = QUuid(id);
    const QString name = memberText(profile, QStringLiteral("institutionName"), present);
    if (present)
        form.institutionName = name;
    const QString discipline = memberText(profile, QStringLiteral("discipline"), present);
    if (present)
        form.discipline = discipline;
    return reply;
}

QString EditInstructorAccount::helperSaveInstructorAccountDetails(const helperFormData &form, ErrResp &err)
{
    QJsonObject object{{QStringLiteral("old"), form.currentPassword},
                       {QStringLiteral("new"), form.newPassword},
                       {QStringLiteral("confirm"), form.confirmPassword}};
    QString reply;
    // Reset first so a password change from an earlier, failed attempt does not trigger the
    // re-sign-in in saveButtonClicked. With a new password "Abcdef1!" the flag becomes true only
    // after updatePassword returns without error.
    m_passwordChanged = false;
    if (!form.newPassword.isEmpty()) {
        reply = m_controller->updatePassword(object, err);
        if (err.bErr)
            return reply;
        m_passwordChanged = true;
    }
    // Built on the same object, so the profile request also carries the old, new and confirm keys.
    object.insert(QStringLiteral("institutionId"), form.institutionId.toString(QUuid::WithoutBraces));
    object.insert(QStringLiteral("discipline"),
                  form.discipline == CreateInstructorAccount::SelectADisciplineDefaultSetting ? QString()
                                                                                              : form.discipline);
    object.insert(QStringLiteral("firstName"), form.firstName);
    object.insert(QStringLiteral("lastName"), form.lastName);
    object.insert(QStringLiteral("email"), form.email);
    return m_controller->setInstructorProfile(object, err);
}

bool EditInstructorAccount::allLineEditTextsFilled() const
{
    // isPasswordSecure is called through a non-const pointer, hence the cast in a const method.
    auto *self = const_cast<EditInstructorAccount *>(this);
    // Text fields are trimmed except the passwords, and the placeholder discipline counts as
    // filled. The new password may be empty or must pass isPasswordSecure. A confirmation is
    // allowed only alongside a new password: confirm "abc" with an empty new password keeps Save
    // disabled.
    return !m_institution->text().trimmed().isEmpty() && !m_discipline->currentText().isEmpty()
           && !m_firstName->text().trimmed().isEmpty() && !m_lastName->text().trimmed().isEmpty()
           && !m_email->text().trimmed().isEmpty() && !m_oldPassword->text().isEmpty()
           && (m_password->text().isEmpty() || self->isPasswordSecure(m_password->text()))
           && (m_confirm->text().isEmpty() || !m_password->text().isEmpty());
}

void EditInstructorAccount::updateSaveButton()
{
    m_saveButton->setEnabled(allLineEditTextsFilled());
}

void EditInstructorAccount::institutionTextChanged(QString src)
{
    // Save is off and m_busy set while the search runs, so a save cannot start in the middle of
    // it; signals from the field are blocked meanwhile.
    m_saveButton->setEnabled(false);
    m_busy = true;
    const bool blocked = m_institution->blockSignals(true);
    const QString text = src.trimmed();
    const bool filled = allLineEditTextsFilled();
    // Searches only on three or more trimmed characters that differ, ignoring case, from the last
    // search. After "Har", typing "har" starts no request, and "Ha" is too short.
    if (text.size() >= 3 && text.compare(m_lastSearchText, Qt::CaseInsensitive) != 0) {
        m_lastSearchText = text;
        changeModel(eModelFromNimbo, text);
    }
    m_institution->blockSignals(blocked);
    m_busy = false;
    m_saveButton->setEnabled(filled);
}

void EditInstructorAccount::changeModel(InstructorAccount::eCompleterModel model, QString text)
{
    m_completer->setMaxVisibleItems(100);
    if (model == eModelFromNimbo) {
        bool isEmpty = true;
        ErrResp err;
        QStringListModel *list = modelFromNimbo(text, isEmpty, err);
        // A child of the completer: setModel deletes the one it replaces.
        list->setParent(m_completer);
        m_completer->setModel(list);
        // False when the service returned no match, which forces a lookup at save time even if
        // m_institutions is empty.
        m_searchFound = !isEmpty;
    } else if (model == eModelFromFile) {
        // A relative path, so it resolves against the process's working directory.
        m_completer->setModel(modelFromFile(QStringLiteral("./Resources/wordlist.txt")));
        m_completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    }
    changeMode(3);
    changeCase(0);
    m_completer->setWrapAround(true);
    // Keeps focus in the field so typing continues after the model swap.
    m_institution->setFocus(Qt::OtherFocusReason);
    m_institution->setCompleter(m_completer);
}

void EditInstructorAccount::disciplineChanged(QString)
{
    updateSaveButton();
}

// Runs modally and returns when that dialog closes; its result is not used.
void EditInstructorAccount::forgotPasswordClicked()
{
    ForgotPassword dialog(m_manager, this);
    dialog.exec();
}

void EditInstructorAccount::firstNameTextChanged(const QString &)
{
    updateSaveButton();
}

void EditInstructorAccount::lastNameTextChanged(const QString &)
{
    updateSaveButton();
}

void EditInstructorAccount::emailTextChanged(const QString &)
{
    updateSaveButton();
}

void EditInstructorAccount::oldPasswordTextChanged(const QString &)
{
    updateSaveButton();
}

void EditInstructorAccount::passwordTextChanged(const QString &text)
{
    // The indicators are refreshed before the Save state; the returned verdict is not used here.
    validatePasswordAndUpdateImages(text);
    updateSaveButton();
}

void EditInstructorAccount::confirmPasswordTextChanged(const QString &)
{
    updateSaveButton();
}

bool EditInstructorAccount::validatePasswordAndUpdateImages(const QString &password)
{
    return showPasswordRules(password, m_characterIndicator, m_upperIndicator, m_lowerIndicator, m_specialIndicator);
}

bool EditInstructorAccount::validateEmailFailed() const
{
    return emailInvalid(m_email, m_emailValidator);
}

bool EditInstructorAccount::validateOldPasswordFailed() const
{
    // Compares with the stored password, not the service. After a successful signInAndStore with a
    // new password, m_currentPassword holds the new one, so the next save expects that.
    return m_oldPassword->text() != m_currentPassword;
}

bool EditInstructorAccount::validatePasswordFailed() const
{
    // Only the length is checked here; allLineEditTextsFilled enforces the other rules by keeping
    // Save disabled. An empty new password means no change and passes.
    return !m_password->text().isEmpty() && m_password->text().size() < 8;
}

bool EditInstructorAccount::validateConfirmPasswordFailed() const
{
    return !m_password->text().isEmpty() && m_password->text() != m_confirm->text();
}

// Returns true with the "new" member's text as the message when the reply has one. Returns false
// when readServiceError finds a service error, keeping its code and description in the members.
// Otherwise returns true only if the request itself reported no error. For example {"new": "Too
// short"} gives true and "Too short".
bool EditInstructorAccount::parseResponse(QString reply, const ErrResp &err)
{
    // Cleared first so a message from an earlier reply is never shown for this one.
    m_lastErrorCode = 0;
    m_lastErrorMessage.clear();
    const QJsonObject object = QJsonDocument::fromJson(reply.toUtf8()).object();
    bool present = false;
    const QString newText = memberText(object, QStringLiteral("new"), present);
    if (present) {
        m_lastErrorMessage = newText;
        return true;
    }
    if (readServiceError(reply, m_lastErrorCode, m_lastErrorMessage)) {
        TYO7_DEBUG() << "Error code:" << m_lastErrorCode << "description:" << m_lastErrorMessage;
        return false;
    }
    return !err.bErr;
}

QString EditInstructorAccount::failureMessage(const QString &reply, const ErrResp &err)
{
    if (parseResponse(reply, err))
        return m_lastErrorMessage;
    QString message = CouldNotConnectToNimboInlineMessage();
    const QJsonObject object = QJsonDocument::fromJson(reply.toUtf8()).object();
    // Later keys win: a reply holding both institutionId and old members yields the old text. With
    // none of them, the connection message stays.
    for (const QString &key : {QStringLiteral("institutionId"), QStringLiteral("email"), QStringLiteral("old")}) {
        bool present = false;
        const QString text = memberText(object, key, present);
        if (present)
            message = text;
    }
    return message;
}

void EditInstructorAccount::markField(QLineEdit *field, QLabel *warning, const QString &message)
{
    field->setStyleSheet(kRedBorder);
    field->setFocus(Qt::OtherFocusReason);
    // warning may be null, as for the institution field, which has no icon.
    if (warning)
        warning->show();
    showWarning(message);
}

void EditInstructorAccount::showWarning(const QString &message)
{
    // The message is HTML-escaped because the label is rich text; the icon markup is kept as is.
    m_warning->setText(InlineError::warningImage() + QLatin1Char(' ') + message.toHtmlEscaped());
    m_warning->show();
}

// Signs in with the password now in force and stores the reply as the
// account; false when the sign-in failed or the account file could not be written.
bool EditInstructorAccount::signInAndStore(const QString &password, ErrResp &err, QString &reply)
{
    reply = m_controller->login(m_formdata.email, password, err);
    if (err.bErr)
        return false;
    NimboConfigManager *account = m_manager->m_nimboConfigManager;
    const QMap<QString, QString> map = account->getConvertInfoToMAP(reply.trimmed(), password, m_formdata.email);
    // An empty map counts as success without writing anything, and m_currentPassword keeps its old
    // value.
    if (map.isEmpty())
        return true;
    if (account->storeUserInfo(map)) {
        // Updated only after the write, so later old-password checks compare with the password the
        // stored account now holds.
        m_currentPassword = password;
        return true;
    }
    // Shows the write error together with the folder of the account file.
    Error::report(this, tr("Could not save the Tallyo Nimbo account."), account->lastWriteError(),
                  QFileInfo(NimboConfigManager::NimboVotingConfigFileName).absolutePath());
    return false;
}

QString EditInstructorAccount::saveButtonClicked()
{
    // Ignores clicks while an institution search is running.
    if (m_busy)
        return QString();
    bAccountUpdated = false;
    for (QLineEdit *field : {m_email, m_oldPassword, m_password, m_confirm})
        field->setStyleSheet(QString());
    for (QLabel *label : {m_emailWarning, m_oldPasswordWarning, m_passwordWarning, m_confirmWarning})
        label->hide();
    m_warning->clear();
    m_warning->hide();
    QUuid institutionId = m_profileInstitutionId;
    // Looks the id up by name unless the user never searched (no results and m_searchFound still
    // true), in which case the profile id is kept.
    if (!(m_institutions.isEmpty() && m_searchFound)) {
        QString text = m_institution->text().trimmed();
        institutionId = helperLookupInstitutionId(text);
    }
    // Validation stops at the first failure in this order: institution, email, current password,
    // new password, confirmation. Each failure marks only that field.
    if (institutionId.isNull()) {
        markField(m_institution, nullptr, NimboCourseSettingDetails::InstitutionNotFoundMessage());
        return QString();
    }
    if (validateEmailFailed()) {
        markField(m_email, m_emailWarning, EmailInvalidInlineMessage());
        return QString();
    }
    if (validateOldPasswordFailed()) {
        markField(m_oldPassword, m_oldPasswordWarning, OldPasswordInvalidInlineMessage());
        return QString();
    }
    if (validatePasswordFailed()) {
        markField(m_password, m_passwordWarning, PasswordInvalidInlineMessage());
        return QString();
    }
    if (validateConfirmPasswordFailed()) {
        markField(m_confirm, m_confirmWarning, ConfirmPasswordInvalidInlineMessage());
        return QString();
    }
    // Every path past this point reaches restoreOverrideCursor; all earlier returns happen before
    // the cursor is set.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_saveButton->setEnabled(false);
    m_formdata.institutionId = institutionId;
    m_formdata.discipline = m_discipline->currentText();
    m_formdata.firstName = m_firstName->text().trimmed();
    m_formdata.lastName = m_lastName->text().trimmed();
    m_formdata.email = m_email->text().trimmed();
    m_formdata.currentPassword = m_oldPassword->text();
    m_formdata.newPassword = m_password->text();
    m_formdata.confirmPassword = m_confirm->text();
    ErrResp err;
    QString reply = helperSaveInstructorAccountDetails(m_formdata, err);
    // Uses the new password if one was entered, otherwise the stored one. The typed current
    // password equals the stored one here because validation already checked it.
    const QString signInPassword = m_formdata.newPassword.isEmpty() ? m_currentPassword : m_formdata.newPassword;
    if (!err.bErr) {
        // A false result without err set means the write failed and Error::report has already
        // shown its report, so no inline warning is added.
        if (signInAndStore(signInPassword, err, reply)) {
            bAccountUpdated = true;
            accept();
        } else if (err.bErr) {
            showWarning(failureMessage(reply, err));
        }
    } else {
        const QString message = failureMessage(reply, err);
        // The password change went through before the profile failed: the
        // stored account must follow the service, or it no longer signs in.
        if (m_passwordChanged) {
            ErrResp signInErr;
            QString signInReply;
            // The outcome is not checked; the profile failure message is shown either way.
            signInAndStore(m_formdata.newPassword, signInErr, signInReply);
        }
        showWarning(message);
    }
    // Re-enabled on every path, including after accept has closed the dialog.
    m_saveButton->setEnabled(true);
    QApplication::restoreOverrideCursor();
    return reply;
}
