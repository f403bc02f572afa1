// The registration dialog: its widgets, the checks of the form, the
// institution completion and the two buttons.
#include "instructorregistration.h"

#include "instructorregistrationconfirm.h"
#include "instructorregistrationui.h"

#include "cloud/account/createinstructoraccount.h"
#include "platform/error.h"
#include "platform/loghandlers.h"
#include "platform/urlopener.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyovariables.h"

#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QJsonDocument>
#include <mutex>
#include <QRegExpValidator>
#include <QScreen>
#include <QStringListModel>

#include <algorithm>

namespace {

// Both styles keep the 3px left padding, so marking a field changes only its border and the text
// does not shift.
const char *const PlainFieldStyle = "QLineEdit { padding-left: 3px; }";
const char *const MarkedFieldStyle = "QLineEdit { padding-left: 3px; border: 2px solid red; }";

// Only the address is escaped. The text goes in as given and may carry markup, and the callers
// here pass tr() strings.
QString link(const QString &address, const QString &text)
{
    return QStringLiteral("<a href = \"%1\">%2</a>").arg(address.toHtmlEscaped(), text);
}

} // namespace

// Centres the dialog on the parent's top-level window, then clamps it into that screen's available
// area before the base class shows it. Example: the available x range is 0 to 1919, the dialog is
// 671 wide and it is centred at left 1500. The upper bound is max(0, 1919 - 671) = 1248, so left
// becomes 1248. If the dialog is wider than the screen, qMax keeps it pinned to the left edge.
void InstructorRegistration::showEvent(QShowEvent *event)
{
    // With no parent, or with a hidden parent window, the dialog keeps whatever position the
    // window system gives it.
    QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    if (over && over->isVisible()) {
        QRect placed(QPoint(), frameGeometry().size());
        placed.moveCenter(over->frameGeometry().center());
        if (QScreen *screen = over->screen()) {
            const QRect available = screen->availableGeometry();
            placed.moveLeft(qBound(available.left(), placed.left(), qMax(available.left(), available.right() - placed.width())));
            placed.moveTop(qBound(available.top(), placed.top(), qMax(available.top(), available.bottom() - placed.height())));
        }
        move(placed.topLeft());
    }
    QDialog::showEvent(event);
}

// Creates ui, so it must run before any method that touches the widgets. changeEvent checks ui
// because events can arrive before this runs.
void InstructorRegistration::setUpDialog()
{
    setWindowFlags(Qt::Sheet);
    ui = new Ui_InstructorRegistration;
    ui->setupUi(this);
    setModal(true);
    setDialogTexts();
    for (QLabel *label : {ui->institutionHyperlinkLabel, ui->hyperlinkLabel}) {
        label->setTextFormat(Qt::RichText);
        // Qt's own link opening is off, so every link goes through UrlOpener instead.
        label->setOpenExternalLinks(false);
        connect(label, &QLabel::linkActivated, this, [](const QString &address) { UrlOpener::open(QUrl(address)); });
    }
    // A name is 1 to 50 characters of anything. A 51st character is refused as it is typed, while
    // an empty field is still allowed as unfinished input.
    const QRegExp name(QStringLiteral(".{1,50}"), Qt::CaseSensitive);
    ui->firstNameLineEdit->setValidator(new QRegExpValidator(name, this));
    ui->lastNameLineEdit->setValidator(new QRegExpValidator(name, this));
    // Kept as a member so validateEmailFailed can run it again at submit. A partly typed address
    // is allowed while editing but is not Acceptable.
    m_emailValidator = new QRegExpValidator(
        QRegExp(QStringLiteral("[\\w-_\\.]+@[\\w-_]+\\.[\\w-_\\.]+"), Qt::CaseSensitive), this);
    ui->emailLineEdit->setValidator(m_emailValidator);
    connect(ui->firstNameLineEdit, &QLineEdit::textChanged, this, &InstructorRegistration::firstNameTextChanged);
    connect(ui->lastNameLineEdit, &QLineEdit::textChanged, this, &InstructorRegistration::lastNameTextChanged);
    connect(ui->emailLineEdit, &QLineEdit::textChanged, this, &InstructorRegistration::emailTextChanged);
    // textEdited, unlike textChanged, fires only for user edits, so setting the text from code
    // starts no search.
    connect(ui->institutionLineEdit, &QLineEdit::textEdited, this, &InstructorRegistration::institutionTextChanged);
}

void InstructorRegistration::setDialogTexts()
{
    setWindowTitle(m_variables ? tr(m_variables->applicationDisplayName.toUtf8().constData()) : tr("Tallyo Classic"));
    ui->registerImageLabel->setText(QStringLiteral("<img src=\":/Styles/startScreen/register-tallyo_logo.svg\">"));
    ui->institutionHyperlinkLabel->setText(
        link(CreateInstructorAccount::CannotFindInstitutionHyperlink(), tr("Can't find your institution?")));
    ui->hyperlinkLabel->setText(
        link(clsGlobalSettingsXml::getInstructorRegistrationLearnMoreHyperlinkStr(), tr("Learn more")));
}

void InstructorRegistration::changeEvent(QEvent *event)
{
    // The language is chosen after the dialog is built.
    if (event->type() == QEvent::LanguageChange && ui) {
        // setDialogTexts follows because the title and link texts are built in code with tr(), and
        // retranslateUi does not redo them.
        ui->retranslateUi(this);
        setDialogTexts();
    }
    QDialog::changeEvent(event);
}

// The register button starts disabled until the required fields are filled. Calling this twice
// would connect each button twice.
void InstructorRegistration::finishDialog()
{
    ui->registerButton->setEnabled(false);
    ui->warningLabel->hide();
    connect(ui->remindButton, &QPushButton::clicked, this, &InstructorRegistration::remindButtonClicked);
    connect(ui->registerButton, &QPushButton::clicked, this, &InstructorRegistration::registerButtonClicked);
}

Ui_InstructorRegistration *InstructorRegistration::widgets() const
{
    return ui;
}

void InstructorRegistration::done(int result)
{
    // Escape, the window's close button and both buttons all end here, so
    // the state machine always hears that the dialog closed.
    QDialog::done(result);
    emit uiClosed();
}

// Only the institution and email fields are required. Text made only of spaces counts as empty, so
// "  " keeps Register disabled.
bool InstructorRegistration::requiredLineEditTextsFilled() const
{
    return !ui->institutionLineEdit->text().trimmed().isEmpty() && !ui->emailLineEdit->text().trimmed().isEmpty();
}

void InstructorRegistration::firstNameTextChanged(const QString &)
{
    ui->registerButton->setEnabled(requiredLineEditTextsFilled());
}

void InstructorRegistration::lastNameTextChanged(const QString &)
{
    ui->registerButton->setEnabled(requiredLineEditTextsFilled());
}

void InstructorRegistration::emailTextChanged(const QString &)
{
    ui->registerButton->setEnabled(requiredLineEditTextsFilled());
}

// Runs an institution search when the trimmed text has at least 3 characters and differs, ignoring
// case, from the last search. Example: after "Uni" has been searched, "UNI" does nothing and "Un"
// does nothing, while "Univ" searches again.
void InstructorRegistration::institutionTextChanged(QString text)
{
    QLineEdit *field = ui->institutionLineEdit;
    // blockSignals returns the previous state, which is restored at the end. This stops the
    // completer and focus changes below from re-entering this slot, and leaves any outer blocker
    // in force.
    const bool blocked = field->blockSignals(true);
    text = text.trimmed();
    ui->registerButton->setEnabled(requiredLineEditTextsFilled());
    if (text.size() >= 3 && text.compare(m_lastSearchText, Qt::CaseInsensitive) != 0) {
        m_lastSearchText = text;
        // The error flag is reset before each search, so a failure reflects only this search.
        m_errResp.bErr = false;
        m_completer->setMaxVisibleItems(100);
        bool notFound = false;
        QStringListModel *model = modelFromNimbo(text, notFound, m_errResp);
        // Parented to the completer, which deletes it when the next search replaces it.
        if (model)
            model->setParent(m_completer);
        m_completer->setModel(model);
        changeMode(3);
        changeCase(0);
        m_completer->setWrapAround(true);
        field->setFocus();
        field->setCompleter(m_completer);
    }
    field->blockSignals(blocked);
}

bool InstructorRegistration::validateEmailFailed() const
{
    QString text = ui->emailLineEdit->text();
    int position = 0;
    return m_emailValidator->validate(text, position) != QValidator::Acceptable;
}

void InstructorRegistration::showWarning(QLineEdit *field, const QString &message)
{
    field->setStyleSheet(QLatin1String(MarkedFieldStyle));
    field->setFocus();
    ui->warningLabel->setText(QStringLiteral("<img src=\":/resources/images/nimbo_warning.png\"> ") + message);
    ui->warningLabel->setVisible(true);
}

// Clears earlier errors and marks, looks up the institution id, then checks the email, then the
// institution, then sends. The first check that fails marks its field and returns false.
// institutionUuid is filled in even then, because the lookup runs first.
bool InstructorRegistration::validateAndSend(QUuid &institutionUuid)
{
    m_errResp.appErrCode = 0;
    m_errResp.appErrDesc.clear();
    m_errResp.bErr = false;
    const QString first = ui->firstNameLineEdit->text();
    const QString last = ui->lastNameLineEdit->text();
    const QString email = ui->emailLineEdit->text();
    QString institution = ui->institutionLineEdit->text().trimmed();
    const QString typed = institution;
    institutionUuid = helperLookupInstitutionId(institution);
    ui->emailLineEdit->setStyleSheet(QLatin1String(PlainFieldStyle));
    ui->institutionLineEdit->setStyleSheet(QLatin1String(PlainFieldStyle));
    ui->warningLabel->clear();
    ui->warningLabel->hide();
    if (validateEmailFailed()) {
        showWarning(ui->emailLineEdit, EmailInvalidInlineMessage());
        return false;
    }
    // Fails when there are fewer than 3 trimmed characters or when the lookup found no id. For
    // example, "ab" fails whatever the lookup gives.
    if (typed.size() < 3 || institutionUuid.isNull()) {
        showWarning(ui->institutionLineEdit, InstitutionInvalidInlineMessage());
        return false;
    }
    Details wanted{first, last, email, institutionUuid.toString(), typed};
    if (sendDetails(wanted))
        return true;
    // The service's text is shown as text, never as markup.
    const QString message =
        m_errResp.appErrDesc.isEmpty() ? CouldNotConnectInlineMessage() : m_errResp.appErrDesc.toHtmlEscaped();
    showWarning(ui->institutionLineEdit, message);
    return false;
}

void InstructorRegistration::registerButtonClicked()
{
    // This runs before validation, so it happens even when the form is rejected.
    changeInstructorRegistrationCourseInfo(false);
    QUuid institutionUuid;
    if (!validateAndSend(institutionUuid))
        return;
    // A failed save is reported, but the confirmation still shows and the dialog still closes as
    // accepted.
    if (!changeInstructorRegistrationAllInfo())
        Error::report(this, tr("Error writing to disk"), tr("The registration could not be saved."),
                      QDir(QStringLiteral("./Resources")).absolutePath());
    InstructorRegistrationConfirm confirm(this);
    // exec() blocks until the confirmation's button accepts it. accept() then goes through done(),
    // which emits uiClosed.
    confirm.exec();
    accept();
}
