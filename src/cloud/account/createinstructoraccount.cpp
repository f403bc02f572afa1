/*
 * Builds a sign-up form for a cloud instructor account and, on Create, validates it, asks the
 * controller to create the account, logs in with the same e-mail and password, and stores the
 * login reply as the saved account. Every field change re-runs allLineEditTextsFilled to enable or
 * disable Create, and password edits also refresh four rule indicators. Typing three or more
 * characters into the institution field fetches matching names into the completer, and the chosen
 * name is looked up to an ID at submission. Failures show inline, as a red border and icon on a
 * field or a message in the bottom label.
 */
#include "cloud/account/createinstructoraccount.h"

#include "cloud/account/inlineerror.h"
#include "cloud/account/nimboconfigmanager.h"
#include "cloud/account/nimbowebsite.h"
#include "cloud/account/tallyonimbomanager.h"
#include "core/controller.h"
#include "core/errresp.h"
#include "platform/error.h"
#include "platform/loghandlers.h"

#include <QApplication>
#include <QCheckBox>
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
#include <QToolButton>
#include <QVBoxLayout>

// First entry of the discipline combo; at submission it means no discipline was chosen.
const QString CreateInstructorAccount::SelectADisciplineDefaultSetting = QStringLiteral("Select a Discipline");

namespace {
// A local part, an @, then a domain containing a dot; used as the e-mail validator.
const QString kEmailPattern = QStringLiteral("[\\w-_\\.]+@[\\w-_]+\\.[\\w-_\\.]+");
const QString kRedBorder = QStringLiteral("QLineEdit { border: 2px solid red; }");
} // namespace

QString CreateInstructorAccount::CannotFindInstitutionHyperlink()
{
    return NimboWebSite::page(QStringLiteral("/institution-request"));
}

QString CreateInstructorAccount::EmailInvalidInlineMessage()
{
    return tr("Please enter a valid e-mail address.");
}

QString CreateInstructorAccount::PasswordInvalidInlineMessage()
{
    return tr("Password must be at least 8 characters.");
}

QString CreateInstructorAccount::ConfirmPasswordInvalidInlineMessage()
{
    return tr("Passwords do not match.");
}

QString CreateInstructorAccount::CouldNotConnectToNimboInlineMessage()
{
    return tr("Could not connect to NIMBO. Please try again later.");
}

CreateInstructorAccount::CreateInstructorAccount(TallyoNimboManager *manager, Controller *controller,
                                                 QWidget *parent)
    : QDialog(parent)
    , InstructorAccount(manager)
    , m_controller(controller)
{
    buildForm();
    setWindowModality(Qt::WindowModal);
    m_heading->setText(tr("Create your Tallyo account to enable Tallyo Nimbo"));
    setWindowTitle(m_heading->text());
    QStringList disciplines{SelectADisciplineDefaultSetting};
    // Without a controller only the placeholder entry is offered.
    if (m_controller) {
        ErrResp err;
        const QJsonArray list = m_controller->getCourseDisciplines(err);
        for (const QJsonValue &value : list)
            disciplines << value.toString();
    }
    m_discipline->addItems(disciplines);
    m_discipline->setCurrentText(SelectADisciplineDefaultSetting);
    // The validators limit each name to 1 to 50 characters.
    m_firstName->setValidator(new QRegExpValidator(QRegExp(QStringLiteral(".{1,50}")), m_firstName));
    m_lastName->setValidator(new QRegExpValidator(QRegExp(QStringLiteral(".{1,50}")), m_lastName));
    // Kept as a member because validateEmailFailed checks the text against it at submission.
    m_emailValidator = new QRegExpValidator(QRegExp(kEmailPattern), this);
    m_email->setValidator(m_emailValidator);
    // textEdited fires only on user edits, so setText calls do not start an institution search.
    connect(m_institution, &QLineEdit::textEdited, this, &CreateInstructorAccount::institutionTextChanged);
    connect(m_firstName, &QLineEdit::textChanged, this, &CreateInstructorAccount::firstNameTextChanged);
    connect(m_lastName, &QLineEdit::textChanged, this, &CreateInstructorAccount::lastNameTextChanged);
    connect(m_email, &QLineEdit::textChanged, this, &CreateInstructorAccount::emailTextChanged);
    connect(m_password, &QLineEdit::textChanged, this, &CreateInstructorAccount::passwordTextChanged);
    connect(m_confirm, &QLineEdit::textChanged, this, &CreateInstructorAccount::confirmPasswordTextChanged);
    connect(m_agree, &QCheckBox::clicked, this, &CreateInstructorAccount::agreeToPolicyTermsCheckBox);
    connect(m_createButton, &QPushButton::clicked, this, &CreateInstructorAccount::createButtonClicked);
}

CreateInstructorAccount::~CreateInstructorAccount() = default;

void CreateInstructorAccount::buildForm()
{
    setObjectName(QStringLiteral("CreateInstructorAccount"));
    resize(595, 530);
    auto *layout = new QVBoxLayout(this);
    // Keeps the default top and bottom margins and sets left and right to 12.
    layout->setContentsMargins(12, layout->contentsMargins().top(), 12, layout->contentsMargins().bottom());
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("headingLabel"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    layout->addWidget(m_heading);
    auto *grid = new QGridLayout;
    // Captions go in column 1, right-aligned next to their field.
    auto caption = [this, grid](const QString &text, int row) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 1);
    };
    // Line edits span grid columns 2 to 4.
    auto lineEdit = [this, grid](const QString &name, int row) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        grid->addWidget(edit, row, 2, 1, 3);
        return edit;
    };
    // Warning icons sit in column 5, hidden until markField shows one.
    auto warning = [this, grid](const QString &name, int row) {
        auto *label = new QLabel(InlineError::warningImage(), this);
        label->setObjectName(name);
        label->setTextFormat(Qt::RichText);
        label->hide();
        grid->addWidget(label, row, 5);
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
    // Both the link target and its text are escaped before going into the rich-text anchor.
    cannotFind->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                            .arg(CannotFindInstitutionHyperlink().toHtmlEscaped(),
                                 tr("Can't find your institution?").toHtmlEscaped()));
    auto *institutionBox = new QVBoxLayout;
    institutionBox->setSpacing(0);
    institutionBox->addWidget(m_institution);
    institutionBox->addWidget(cannotFind);
    // The institution edit and its help link are stacked in one box spanning grid rows 0 and 1.
    grid->addLayout(institutionBox, 0, 2, 2, 3);
    caption(tr("Primary Discipline:"), 2);
    m_discipline = new QComboBox(this);
    m_discipline->setObjectName(QStringLiteral("disciplineComboBox"));
    grid->addWidget(m_discipline, 2, 2, 1, 2);
    caption(tr("First Name*:"), 3);
    m_firstName = lineEdit(QStringLiteral("firstNameLineEdit"), 3);
    caption(tr("Last Name*:"), 4);
    m_lastName = lineEdit(QStringLiteral("lastNameLineEdit"), 4);
    caption(tr("Email*:"), 5);
    m_email = lineEdit(QStringLiteral("emailLineEdit"), 5);
    m_emailWarning = warning(QStringLiteral("emailWarningLabel"), 5);
    caption(tr("Password*:"), 6);
    m_password = lineEdit(QStringLiteral("passwordLineEdit"), 6);
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordWarning = warning(QStringLiteral("passwordWarningLabel"), 6);
    // Each indicator is a borderless icon button beside its rule text; it starts in the unmet
    // state and showPasswordRules updates it.
    auto indicator = [this, grid](const QString &name, const QString &text, int row, int column) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setIconSize(QSize(16, 16));
        button->setIcon(indicatorIcon(false));
        button->setStyleSheet(QStringLiteral("QToolButton { border: none;}"));
        auto *row_ = new QHBoxLayout;
        row_->addWidget(button);
        row_->addWidget(new QLabel(text, this));
        row_->addStretch();
        grid->addLayout(row_, row, column);
        return button;
    };
    m_characterIndicator = indicator(QStringLiteral("characterToolButton"), tr("8 characters"), 7, 2);
    m_upperIndicator = indicator(QStringLiteral("upperToolButton"), tr("Uppercase letter"), 7, 4);
    m_lowerIndicator = indicator(QStringLiteral("lowerToolButton"), tr("Lowercase letter"), 8, 2);
    m_specialIndicator = indicator(QStringLiteral("specialToolButton"), tr("Number or special character"), 8, 4);
    caption(tr("Confirm Password*:"), 11);
    m_confirm = lineEdit(QStringLiteral("confirmPasswordLineEdit"), 11);
    m_confirm->setEchoMode(QLineEdit::Password);
    m_confirmWarning = warning(QStringLiteral("confirmPasswordWarningLabel"), 11);
    m_agree = new QCheckBox(this);
    m_agree->setObjectName(QStringLiteral("agreeToPolicyTermsCheckBox"));
    auto *terms = new QLabel(this);
    terms->setObjectName(QStringLiteral("hyperLinkLabel"));
    terms->setTextFormat(Qt::RichText);
    terms->setOpenExternalLinks(true);
    terms->setText(tr("I agree to the <a href=\"%1\">Privacy Policy</a> and <a href=\"%2\">Terms of Use</a>.")
                       .arg(NimboWebSite::page(QStringLiteral("/privacy-policy/")).toHtmlEscaped(),
                            NimboWebSite::page(QStringLiteral("/terms-of-use/")).toHtmlEscaped()));
    auto *agreeRow = new QHBoxLayout;
    agreeRow->addWidget(m_agree);
    agreeRow->addWidget(terms);
    agreeRow->addStretch();
    grid->addLayout(agreeRow, 13, 2, 1, 2);
    grid->addWidget(new QLabel(tr("*Required"), this), 13, 4, Qt::AlignRight);
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setFixedWidth(164);
    // Only Cancel is wired through the box; Create is connected to createButtonClicked in the
    // constructor.
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttonBox, 15, 4, Qt::AlignRight);
    // Rows 12 and 14 hold no widgets and act as 8-pixel gaps.
    grid->setRowMinimumHeight(12, 8);
    grid->setRowMinimumHeight(14, 8);
    m_createButton = buttonBox->button(QDialogButtonBox::Ok);
    m_createButton->setText(tr("Create"));
    // Starts disabled; updateCreateButton enables it once the form is filled.
    m_createButton->setEnabled(false);
    layout->addLayout(grid);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("warningLabel"));
    m_warning->setFixedWidth(310);
    m_warning->setWordWrap(true);
    // Rich text because a warning-image markup precedes the escaped message.
    m_warning->setTextFormat(Qt::RichText);
    m_warning->setStyleSheet(QStringLiteral("color: red"));
    m_warning->hide();
    layout->addWidget(m_warning);
}

// Create is enabled only when institution, names and e-mail are non-blank after trimming, the
// terms are agreed, the password passes isPasswordSecure, and confirm is non-empty. E-mail format
// and password matching are checked only at submission.
bool CreateInstructorAccount::allLineEditTextsFilled() const
{
    // isPasswordSecure is called through a non-const pointer from this const method.
    auto *self = const_cast<CreateInstructorAccount *>(this);
    return !m_institution->text().trimmed().isEmpty() && m_agree->isChecked()
           && !m_firstName->text().trimmed().isEmpty() && !m_lastName->text().trimmed().isEmpty()
           && !m_email->text().trimmed().isEmpty() && self->isPasswordSecure(m_password->text())
           && !m_confirm->text().isEmpty();
}

void CreateInstructorAccount::updateCreateButton()
{
    m_createButton->setEnabled(allLineEditTextsFilled());
}

void CreateInstructorAccount::institutionTextChanged(QString src)
{
    // Signals from the field stay blocked while the completer model is swapped, then return to
    // their previous state.
    const bool blocked = m_institution->blockSignals(true);
    const QString text = src.trimmed();
    updateCreateButton();
    TYO7_DEBUG() << "src = " << text;
    // Searches only from three trimmed characters, and not again for the same text in another
    // case: "Sta" then "sta" makes one request.
    if (text.size() >= 3 && text.compare(m_lastSearchText, Qt::CaseInsensitive) != 0) {
        m_lastSearchText = text;
        changeModel(eModelFromNimbo, text);
    }
    m_institution->blockSignals(blocked);
}

void CreateInstructorAccount::changeModel(InstructorAccount::eCompleterModel, QString text)
{
    // Up to 100 matching institutions are shown at once.
    m_completer->setMaxVisibleItems(100);
    bool isEmpty = true;
    ErrResp err;
    QStringListModel *model = modelFromNimbo(text, isEmpty, err);
    // A child of the completer: setModel deletes the one it replaces.
    model->setParent(m_completer);
    m_completer->setModel(model);
    changeMode(3);
    changeCase(0);
    m_completer->setWrapAround(true);
    m_institution->setFocus();
    // The completer is attached again after its model was replaced.
    m_institution->setCompleter(m_completer);
}

void CreateInstructorAccount::firstNameTextChanged(const QString &)
{
    updateCreateButton();
}

void CreateInstructorAccount::lastNameTextChanged(const QString &)
{
    updateCreateButton();
}

void CreateInstructorAccount::emailTextChanged(const QString &)
{
    updateCreateButton();
}

void CreateInstructorAccount::passwordTextChanged(const QString &text)
{
    validatePasswordAndUpdateImages(text);
    updateCreateButton();
}

void CreateInstructorAccount::confirmPasswordTextChanged(const QString &)
{
    updateCreateButton();
}

void CreateInstructorAccount::agreeToPolicyTermsCheckBox(bool bIsChecked)
{
    TYO7_DEBUG() << "agreeToPolicyTermsClicked" << (bIsChecked ? "true" : "false");
    updateCreateButton();
}

bool CreateInstructorAccount::validatePasswordAndUpdateImages(const QString &password)
{
    // Updates the four indicators and returns what showPasswordRules reports.
    return showPasswordRules(password, m_characterIndicator, m_upperIndicator, m_lowerIndicator, m_specialIndicator);
}

bool CreateInstructorAccount::validateEmailFailed() const
{
    return emailInvalid(m_email, m_emailValidator);
}

bool CreateInstructorAccount::validatePasswordFailed() const
{
    // Submission itself requires only 8 characters; the other rules gate the Create button through
    // isPasswordSecure.
    return m_password->text().size() < 8;
}

bool CreateInstructorAccount::validateConfirmPasswordFailed() const
{
    return m_password->text() != m_confirm->text();
}

// A service error in the reply wins: its code and message are kept for showFailure and false is
// returned. Otherwise the result follows the transport status in err. Both are reset first so an
// earlier failure's message is not shown again.
bool CreateInstructorAccount::parseResponse(QString reply, const ErrResp &err)
{
    m_lastErrorCode = 0;
    m_lastErrorMessage.clear();
    if (readServiceError(reply, m_lastErrorCode, m_lastErrorMessage)) {
        TYO7_DEBUG() << "Error code:" << m_lastErrorCode << "description:" << m_lastErrorMessage;
        return false;
    }
    return !err.bErr;
}

void CreateInstructorAccount::markField(QLineEdit *field, QLabel *warning, const QString &message)
{
    // The field gets a red border and focus, and its icon and the bottom message are shown.
    field->setStyleSheet(kRedBorder);
    field->setFocus();
    warning->show();
    // The message is escaped because the label shows rich text.
    m_warning->setText(InlineError::warningImage() + QLatin1Char(' ') + message.toHtmlEscaped());
    m_warning->show();
}

void CreateInstructorAccount::showFailure()
{
    // Falls back to the connection message when the reply carried no service error text.
    const QString message = m_lastErrorMessage.isEmpty() ? CouldNotConnectToNimboInlineMessage() : m_lastErrorMessage;
    m_warning->setText(InlineError::warningImage() + QLatin1Char(' ') + message.toHtmlEscaped());
    m_warning->show();
}

// Stored through the manager's own account object: every later cloud call
// takes the e-mail and password from it.
bool CreateInstructorAccount::storeAccount(const QString &reply, const QString &password)
{
    NimboConfigManager *account = m_manager->m_nimboConfigManager;
    const QMap<QString, QString> map = account->getConvertInfoToMAP(reply.trimmed(), password, m_email->text());
    // An empty map counts as success without calling storeUserInfo; a failed store is reported
    // along with the folder of the config file.
    if (map.isEmpty() || account->storeUserInfo(map))
        return true;
    Error::report(this, tr("Could not save the Tallyo Nimbo account."), account->lastWriteError(),
                  QFileInfo(NimboConfigManager::NimboVotingConfigFileName).absolutePath());
    return false;
}

QString CreateInstructorAccount::createButtonClicked()
{
    const QString firstName = m_firstName->text();
    const QString lastName = m_lastName->text();
    const QString email = m_email->text();
    const QString password = m_password->text();
    QString institution = m_institution->text().trimmed();
    const QUuid institutionId = helperLookupInstitutionId(institution);
    QString discipline = m_discipline->currentText();
    // The placeholder entry is sent as an empty discipline.
    if (discipline == SelectADisciplineDefaultSetting)
        discipline.clear();
    // Reset on every attempt, so it reflects only this one.
    bAccountCreated = false;
    // Clears the marks from the previous attempt before validating again.
    for (QLineEdit *field : {m_email, m_password, m_confirm})
        field->setStyleSheet(QString());
    for (QLabel *label : {m_emailWarning, m_passwordWarning, m_confirmWarning})
        label->hide();
    m_warning->clear();
    m_warning->hide();
    // Checks run in the order e-mail, password, confirm, and only the first failure is marked.
    if (validateEmailFailed()) {
        markField(m_email, m_emailWarning, EmailInvalidInlineMessage());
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
    // Busy cursor while the two blocking calls run; every return path below restores it.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    ErrResp err;
    QString reply = m_controller->instructorAccountCreation(institutionId, discipline, firstName, lastName, email,
                                                            password, err);
    if (!parseResponse(reply, err)) {
        showFailure();
        QApplication::restoreOverrideCursor();
        return reply;
    }
    // Logs in with the new credentials; the login reply is what storeAccount saves.
    reply = m_controller->login(email, password, err);
    if (!parseResponse(reply, err)) {
        showFailure();
        QApplication::restoreOverrideCursor();
        return reply;
    }
    bAccountCreated = true;
    // bAccountCreated ends true only when both calls succeeded and the account was stored; only
    // then is the dialog accepted, otherwise it stays open.
    if (storeAccount(reply, password)) {
        accept();
    } else {
        bAccountCreated = false;
    }
    QApplication::restoreOverrideCursor();
    // Returns the last reply, or an empty string when validation stopped the attempt.
    return reply;
}
