#include "cloud/account/tallyonimbosettings.h"

#include "cloud/account/allcoursesclickernimbosettings.h"
#include "cloud/account/ivupage.h"
#include "cloud/account/tallyonimbomanager.h"
#include "core/controller.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QToolButton>

TallyoNimboSettings::TallyoNimboSettings(TallyoNimboManager *manager, TallyoSettings *settings,
                                         Controller *controller, IVuPage *page, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_TallyoNimboSettings)
    , m_manager(manager)
    , m_settings(settings)
    , m_controller(controller)
    , m_page(page)
{
    setObjectName(QStringLiteral("TallyoNimboSettings"));
    m_ui->setupUi(this);
    resize(520, 567);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_submit = m_ui->buttonBox->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_cancel = m_ui->buttonBox->addButton(QString(), QDialogButtonBox::RejectRole);
    // ".-_" in the first class is the range from the full stop to the underscore.
    const QRegExp emailPattern(QStringLiteral("[\\w\\.-_]+@[\\w-_]+\\.\\w+"), Qt::CaseSensitive);
    m_ui->email->setValidator(new QRegExpValidator(emailPattern, m_ui->email));
    m_ui->confirmEmail->setValidator(new QRegExpValidator(emailPattern, m_ui->confirmEmail));
    m_ui->middleName->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("\\w{0,2}")), m_ui->middleName));
    m_ui->psw->setEchoMode(QLineEdit::Password);
    m_ui->confirmPsw->setEchoMode(QLineEdit::Password);
    setWindowModality(Qt::WindowModal);
    QFont small = font();
    small.setPointSize(font().pointSize() - 3);
    m_ui->allowedInfo->setFont(small);
    m_ui->notAllowedInfo->setFont(small);
    m_ui->manageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    retranslate();
    connect(m_ui->lookUp, &QToolButton::clicked, this, &TallyoNimboSettings::lookUpSlot);
    connect(m_ui->manage, &QToolButton::clicked, this, &TallyoNimboSettings::manageClicked);
    connect(m_submit, &QPushButton::clicked, this, &TallyoNimboSettings::submitClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->allowed, &QRadioButton::toggled, this, &TallyoNimboSettings::allowedToggled);
    m_ui->notAllowed->setChecked(true);
    loadData();
}

TallyoNimboSettings::~TallyoNimboSettings()
{
    delete m_ui;
}

void TallyoNimboSettings::retranslate()
{
    m_ui->retranslateUi(this);
    setWindowTitle(tr("Tallyo Vu Settings"));
    m_submit->setText(tr("Submit"));
    m_cancel->setText(tr("Cancel"));
}

void TallyoNimboSettings::loadData()
{
    if (m_manager->getClickerNimboEnabled())
        m_ui->allowed->setChecked(true);
    else
        m_ui->notAllowed->setChecked(true);
    QString email, password, first, middle, last, zip, school;
    m_manager->getClickerNimboInfoInstr(email, password, first, middle, last);
    m_manager->getClickerNimboInfoSchool(zip, school);
    m_ui->email->setText(email);
    m_ui->confirmEmail->setText(email);
    m_ui->psw->setText(password);
    m_ui->confirmPsw->setText(password);
    m_ui->firstName->setText(first);
    m_ui->middleName->setText(middle);
    m_ui->lastName->setText(last);
    m_ui->zipCode->setText(zip);
    m_lastLookedUpZip = zip;
    // Appended to what the list holds: a reload after the course list shows
    // the names again rather than replacing them.
    m_ui->univList->addItems(m_manager->getUnivList(m_ui->zipCode->text(), this));
    m_ui->univList->setCurrentIndex(m_ui->univList->findText(school, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TallyoNimboSettings::warn(const QString &text, const QString &informative)
{
    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    box.setWindowFlags(Qt::Sheet);
    box.setText(text);
    box.setInformativeText(informative);
    box.exec();
}

bool TallyoNimboSettings::checkInput()
{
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
    if (m_ui->zipCode->text() == m_lastLookedUpZip)
        return true;
    lookUpSlot();
    return m_ui->univList->currentIndex() >= 0;
}

bool TallyoNimboSettings::checkNetworkConnectionWithNimboServer(bool pureCheck)
{
    if (!m_controller || m_controller->checkNetworkConnectionWithNimboServer(pureCheck))
        return true;
    warn(tr("Tallyo NIMBO Network Connection Error"),
         tr("There was an error connecting to the network. Check your connection and try again."));
    return false;
}

void TallyoNimboSettings::showEvent(QShowEvent *)
{
    // Only the focus: the dialog keeps the place its opener gave it.
    m_ui->email->setFocus();
}

void TallyoNimboSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TallyoNimboSettings::allowedToggled(bool checked)
{
    TYO7_DEBUG() << "Allowed" << (checked ? "true" : "false");
}

void TallyoNimboSettings::lookUpSlot()
{
    if (!checkNetworkConnectionWithNimboServer(true))
        return;
    m_ui->univList->clear();
    const QStringList names = m_manager->getUnivList(m_ui->zipCode->text(), this);
    m_lastLookedUpZip = m_ui->zipCode->text();
    m_ui->univList->addItems(names);
    if (!names.isEmpty())
        m_ui->univList->setCurrentIndex(0);
}

void TallyoNimboSettings::refreshPage()
{
    if (m_page)
        m_page->updateValues();
}

void TallyoNimboSettings::submitClicked()
{
    if (!checkInput() || !checkNetworkConnectionWithNimboServer(true))
        return;
    m_manager->storeUserInfo(m_ui->email->text(), m_ui->psw->text());
    m_manager->registerCourse(m_ui->email->text(), m_ui->psw->text(), m_ui->firstName->text(),
                              m_ui->middleName->text(), m_ui->lastName->text(), m_ui->zipCode->text(),
                              m_ui->univList->currentText());
    if (!m_ui->allowed->isChecked())
        m_manager->deleteCourse(m_settings ? m_settings->getCourseName() : QString());
    refreshPage();
    accept();
}

void TallyoNimboSettings::manageClicked()
{
    AllCoursesClickerNimboSettings courses(m_settings, m_manager, this);
    if (courses.exec() != QDialog::Accepted) {
        TYO7_DEBUG() << "Cancel clicked";
        return;
    }
    TYO7_DEBUG() << "Delete clicked";
    loadData();
    refreshPage();
}
