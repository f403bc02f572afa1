/*
 * Shared part of the registration dialogs: it builds and validates the account form, looks up
 * schools for a ZIP code, and runs a submit as checkInput, then the subclass's checkConnection,
 * then its registerEntered, accepting only when all three succeed. Subclasses supply the service
 * through checkConnection, schoolsFor, registerEntered and manageClicked. m_lastLookedUpZip ties
 * showAccount, lookUpSlot and checkInput together: it holds the ZIP whose schools are listed, so a
 * submit repeats the look-up only after the ZIP field was edited.
 */
#include "webvoting/vuregistrationdialog.h"

#include "platform/loghandlers.h"
#include "platform/writefailurebox.h"
#include "settings/tallyosettings.h"
#include "webvoting/tallyovusettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QToolButton>

VuRegistrationDialog::VuRegistrationDialog(const QString &name, TallyoSettings *settings, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_TallyoVuSettings)
    , m_settings(settings)
{
    setObjectName(name);
    m_ui->setupUi(this);
    // Clears the context-help hint so the title bar carries no help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The button texts are the dialog's own: it names them itself.
    m_submit = m_ui->buttonBox->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_cancel = m_ui->buttonBox->addButton(QString(), QDialogButtonBox::RejectRole);
    // ".-_" in the first class is the range from the full stop to the underscore.
    const QRegExp emailPattern(QStringLiteral("[\\w\\.-_]+@[\\w-_]+\\.\\w+"), Qt::CaseSensitive);
    // Each validator is parented to its line edit and is deleted with it. Text that cannot grow
    // into a match is refused as it is typed, while blank fields still pass and are caught by
    // checkInput.
    m_ui->email->setValidator(new QRegExpValidator(emailPattern, m_ui->email));
    m_ui->confirmEmail->setValidator(new QRegExpValidator(emailPattern, m_ui->confirmEmail));
    // At most two word characters: "J" or "JR" can be typed, and a third character is refused.
    m_ui->middleName->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("\\w{0,2}")), m_ui->middleName));
    m_ui->psw->setEchoMode(QLineEdit::Password);
    m_ui->confirmPsw->setEchoMode(QLineEdit::Password);
    // Window-modal: only the parent window and its ancestors are blocked.
    setWindowModality(Qt::WindowModal);
    QFont small = font();
    // Three points below the dialog font, so 12 becomes 9.
    small.setPointSize(font().pointSize() - 3);
    m_ui->allowedInfo->setFont(small);
    m_ui->notAllowedInfo->setFont(small);
    m_ui->manageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_ui->lookUp, &QToolButton::clicked, this, &VuRegistrationDialog::lookUpSlot);
    connect(m_ui->manage, &QToolButton::clicked, this, &VuRegistrationDialog::manageClicked);
    connect(m_submit, &QPushButton::clicked, this, &VuRegistrationDialog::submitClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->allowed, &QRadioButton::toggled, this, &VuRegistrationDialog::allowedToggled);
    // Starts with participation off, so entered() reports enabled false until Allowed is picked or
    // showAccount sets it.
    m_ui->notAllowed->setChecked(true);
}

VuRegistrationDialog::~VuRegistrationDialog()
{
    // Only the form object is freed here; the widgets it set up are children of the dialog and go
    // with it.
    delete m_ui;
}

void VuRegistrationDialog::showAccount(const Account &account, bool keepListed, Qt::MatchFlags schoolMatch)
{
    if (account.enabled)
        m_ui->allowed->setChecked(true);
    else
        m_ui->notAllowed->setChecked(true);
    m_ui->email->setText(account.email);
    m_ui->confirmEmail->setText(account.email);
    m_ui->psw->setText(account.password);
    m_ui->confirmPsw->setText(account.password);
    m_ui->firstName->setText(account.first);
    m_ui->middleName->setText(account.middle);
    m_ui->lastName->setText(account.last);
    m_ui->zipCode->setText(account.zip);
    // Counts as looked up, so a submit with this ZIP unchanged keeps the list filled below instead
    // of querying the service again.
    m_lastLookedUpZip = account.zip;
    // With keepListed, the names for the ZIP are appended after those already listed.
    if (!keepListed)
        m_ui->univList->clear();
    m_ui->univList->addItems(schoolsFor(m_ui->zipCode->text()));
    // findText gives -1 when no entry matches account.school under schoolMatch. The list is then
    // left without a selection, and checkInput reports the university as blank.
    m_ui->univList->setCurrentIndex(m_ui->univList->findText(account.school, schoolMatch));
}

VuRegistrationDialog::Account VuRegistrationDialog::entered() const
{
    Account account;
    account.enabled = m_ui->allowed->isChecked();
    account.email = m_ui->email->text();
    account.password = m_ui->psw->text();
    account.first = m_ui->firstName->text();
    account.middle = m_ui->middleName->text();
    account.last = m_ui->lastName->text();
    account.zip = m_ui->zipCode->text();
    // Empty when the list has no selection.
    account.school = m_ui->univList->currentText();
    return account;
}

QString VuRegistrationDialog::currentCourse() const
{
    // Without settings, the course name is empty.
    return m_settings ? m_settings->getCourseName() : QString();
}

void VuRegistrationDialog::accountNotStored(const QString &file)
{
    WriteFailureBox::show(this, WriteFailureBox::Account, file);
}

void VuRegistrationDialog::warn(const QString &text, const QString &informative)
{
    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    // Shown as a sheet of this dialog where the platform supports sheets; exec blocks until the
    // box is dismissed.
    box.setWindowFlags(Qt::Sheet);
    box.setText(text);
    box.setInformativeText(informative);
    box.exec();
}

bool VuRegistrationDialog::checkInput()
{
    // Every condition is evaluated when the table is built, and the table's order is the order of
    // the warnings: with a blank email and a mismatched password, only the blank email is
    // reported. QT_TR_NOOP only marks the texts; tr translates them when they are shown.
    const struct { bool failed; const char *title; const char *informative; } steps[] = {
        {m_ui->email->text().isEmpty(), QT_TR_NOOP("Email cannot be blank"), QT_TR_NOOP("Please enter your valid email id")},
        {m_ui->psw->text().isEmpty(), QT_TR_NOOP("Password cannot be blank"), QT_TR_NOOP("Please enter your password")},
        {m_ui->email->text() != m_ui->confirmEmail->text(), QT_TR_NOOP("Invalid email Id"),
         QT_TR_NOOP("Please enter your valid email id. Your email id does not match with confirm email")},
        {m_ui->psw->text() != m_ui->confirmPsw->text(), QT_TR_NOOP("Invalid password"),
         QT_TR_NOOP("Your password confirmation does not match. Please check your password")},
        {m_ui->firstName->text().isEmpty(), QT_TR_NOOP("Instructor's first name cannot be blank"),
         QT_TR_NOOP("Please enter your first name")},
        {m_ui->lastName->text().isEmpty(), QT_TR_NOOP("Instructor's last name cannot be blank"),
         QT_TR_NOOP("Please enter your last name")},
        {m_ui->zipCode->text().isEmpty(), QT_TR_NOOP("Institution Zip/Postal Code cannot be blank"),
         QT_TR_NOOP("Please enter your zip code and institution name.")},
        {m_ui->univList->currentIndex() < 0, QT_TR_NOOP("University name cannot be blank"),
         QT_TR_NOOP("Please select your university name from the drop down menu")},
    };
    for (const auto &step : steps) {
        if (!step.failed)
            continue;
        warn(tr(step.title), tr(step.informative));
        return false;
    }
    // The listed schools belong to this ZIP, so the user's selection stands.
    if (m_ui->zipCode->text() == m_lastLookedUpZip)
        return true;
    // The ZIP was edited since the last look-up: the list is refilled and its first school
    // selected, so the check passes only if the look-up leaves a selection.
    lookUpSlot();
    return m_ui->univList->currentIndex() >= 0;
}

void VuRegistrationDialog::allowedToggled(bool checked)
{
    TYO7_DEBUG() << "Allowed" << (checked ? "true" : "false");
}

void VuRegistrationDialog::lookUpSlot()
{
    // When the subclass's connection check fails, the list and m_lastLookedUpZip keep their
    // values.
    if (!checkConnection(true))
        return;
    m_ui->univList->clear();
    const QStringList names = schoolsFor(m_ui->zipCode->text());
    // Recorded even when no school is found, so checkInput does not repeat a look-up for the same
    // ZIP; the empty list then fails its selection check.
    m_lastLookedUpZip = m_ui->zipCode->text();
    m_ui->univList->addItems(names);
    // With no names, the index stays -1.
    if (!names.isEmpty())
        m_ui->univList->setCurrentIndex(0);
}

void VuRegistrationDialog::submitClicked()
{
    // Short-circuit order: the connection is checked only for valid input, and the registration is
    // sent only over a working connection. On any failure the dialog stays open.
    if (!checkInput() || !checkConnection(true) || !registerEntered())
        return;
    accept();
}
