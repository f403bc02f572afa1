#include "webvoting/tallyovusettings.h"

#include "core/controller.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "webvoting/allcoursesclickervusettings.h"
#include "webvoting/tallyovumanager.h"
#include "webvoting/tallyovupage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegExpValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QFrame *line(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QLabel *label(QWidget *parent, const char *name, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}
} // namespace

void Ui_TallyoVuSettings::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("TallyoVuSettings"));
    auto *layout = new QVBoxLayout(dialog);
    label = ::label(dialog, "label", true);
    layout->addWidget(label);

    auto *grid = new QGridLayout;
    const struct { QLabel **caption; QLineEdit **field; const char *captionName; const char *fieldName; } rows[] = {
        {&label_2, &email, "label_2", "email"},         {&label_3, &confirmEmail, "label_3", "confirmEmail"},
        {&label_4, &psw, "label_4", "psw"},             {&label_5, &confirmPsw, "label_5", "confirmPsw"},
        {&label_6, &firstName, "label_6", "firstName"}, {&label_7, &middleName, "label_7", "middleName"},
        {&label_8, &lastName, "label_8", "lastName"},
    };
    int row = 0;
    for (const auto &r : rows) {
        *r.caption = ::label(dialog, r.captionName);
        *r.field = edit(dialog, r.fieldName);
        grid->addWidget(*r.caption, row, 0);
        if (*r.field == middleName) {
            middleName->setMaximumWidth(50);
            auto *middleRow = new QHBoxLayout;
            middleRow->addWidget(middleName);
            middleRow->addStretch();
            grid->addLayout(middleRow, row, 1);
        } else {
            grid->addWidget(*r.field, row, 1);
        }
        ++row;
    }
    layout->addLayout(grid);
    layout->addWidget(line(dialog, "line"));

    auto *zipRow = new QHBoxLayout;
    label_9 = ::label(dialog, "label_9");
    zipCode = edit(dialog, "zipCode");
    lookUp = new QToolButton(dialog);
    lookUp->setObjectName(QStringLiteral("lookUp"));
    zipRow->addWidget(label_9);
    zipRow->addWidget(zipCode);
    zipRow->addWidget(lookUp);
    layout->addLayout(zipRow);
    auto *univRow = new QHBoxLayout;
    label_10 = ::label(dialog, "label_10");
    label_10->setMaximumWidth(180);
    univList = new QComboBox(dialog);
    univList->setObjectName(QStringLiteral("univList"));
    univRow->addWidget(label_10);
    univRow->addWidget(univList, 1);
    layout->addLayout(univRow);
    layout->addWidget(line(dialog, "line_2"));

    label_11 = ::label(dialog, "label_11", true);
    layout->addWidget(label_11);
    AllowButtonGroup = new QButtonGroup(dialog);
    AllowButtonGroup->setObjectName(QStringLiteral("AllowButtonGroup"));
    AllowButtonGroup->setExclusive(true);
    allowed = new QRadioButton(dialog);
    allowed->setObjectName(QStringLiteral("allowed"));
    notAllowed = new QRadioButton(dialog);
    notAllowed->setObjectName(QStringLiteral("notAllowed"));
    AllowButtonGroup->addButton(allowed);
    AllowButtonGroup->addButton(notAllowed);
    allowedInfo = ::label(dialog, "allowedInfo");
    allowedInfo->setWordWrap(true);
    notAllowedInfo = ::label(dialog, "notAllowedInfo");
    notAllowedInfo->setWordWrap(true);
    // Under the text of their radio buttons.
    allowedInfo->setIndent(24);
    notAllowedInfo->setIndent(24);
    layout->addWidget(allowed);
    layout->addWidget(allowedInfo);
    layout->addWidget(notAllowed);
    layout->addWidget(notAllowedInfo);

    auto *manageRow = new QHBoxLayout;
    manageLabel = ::label(dialog, "manageLabel", true);
    manage = new QToolButton(dialog);
    manage->setObjectName(QStringLiteral("manage"));
    manageRow->addWidget(manageLabel, 1);
    manageRow->addWidget(manage);
    layout->addLayout(manageRow);
    layout->addWidget(line(dialog, "line_3"));
    layout->addStretch();
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);

    QWidget::setTabOrder(email, confirmEmail);
    QWidget::setTabOrder(confirmEmail, psw);
    QWidget::setTabOrder(psw, confirmPsw);
    QWidget::setTabOrder(confirmPsw, firstName);
    QWidget::setTabOrder(firstName, middleName);
    QWidget::setTabOrder(middleName, lastName);
    QWidget::setTabOrder(lastName, zipCode);
    QWidget::setTabOrder(zipCode, lookUp);
    QWidget::setTabOrder(lookUp, univList);
    QWidget::setTabOrder(univList, allowed);
    QWidget::setTabOrder(allowed, manage);
    QWidget::setTabOrder(manage, buttonBox);
    retranslateUi(dialog);
}

void Ui_TallyoVuSettings::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Dialog"));
    label->setText(tr("Tallyo Vu Registration"));
    label_2->setText(tr("Your Email Address"));
    label_3->setText(tr("Confirm Email Address"));
    label_4->setText(tr("Create Password"));
    label_5->setText(tr("Confirm Password"));
    label_6->setText(tr("First Name"));
    label_7->setText(tr("Middle Initial"));
    label_8->setText(tr("Last Name"));
    label_9->setText(tr("School ZIP/Postal Code"));
    lookUp->setText(tr("Lookup"));
    label_10->setText(tr("University Name"));
    label_11->setText(tr("Tallyo Vu participation in this course"));
    allowed->setText(tr("Allowed"));
    notAllowed->setText(tr("Not Allowed"));
    allowedInfo->setText(tr("Verify that your classroom meets the Wi-Fi requirements"));
    notAllowedInfo->setText(
        tr("Students using Tallyo Vu will not see this course in their list of available courses."));
    manageLabel->setText(tr("Tallyo Vu participation in your other courses"));
    manage->setText(tr("View and Manage"));
}

TallyoVuSettings::TallyoVuSettings(TallyoVuManager *manager, TallyoSettings *settings, Controller *controller,
                                   TallyoVuPage *page)
    : QDialog(page)
    , m_ui(new Ui_TallyoVuSettings)
    , m_manager(manager)
    , m_settings(settings)
    , m_controller(controller)
    , m_page(page)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_submit = m_ui->buttonBox->addButton(tr("Submit"), QDialogButtonBox::AcceptRole);
    m_cancel = m_ui->buttonBox->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    const QRegExp emailPattern(QStringLiteral("[\\w\\.-_]+@[\\w-_]+\\.\\w+"), Qt::CaseSensitive);
    m_ui->email->setValidator(new QRegExpValidator(emailPattern, m_ui->email));
    m_ui->confirmEmail->setValidator(new QRegExpValidator(emailPattern, m_ui->confirmEmail));
    m_ui->middleName->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("\\w{0,2}")), m_ui->middleName));
    m_ui->psw->setEchoMode(QLineEdit::Password);
    m_ui->confirmPsw->setEchoMode(QLineEdit::Password);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Tallyo Vu Settings"));
    QFont small = font();
    small.setPointSize(font().pointSize() - 3);
    m_ui->allowedInfo->setFont(small);
    m_ui->notAllowedInfo->setFont(small);
    m_ui->manageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_ui->lookUp, &QToolButton::clicked, this, &TallyoVuSettings::lookUpSlot);
    connect(m_ui->manage, &QToolButton::clicked, this, &TallyoVuSettings::manageClicked);
    connect(m_submit, &QPushButton::clicked, this, &TallyoVuSettings::submitClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->allowed, &QRadioButton::toggled, this, &TallyoVuSettings::allowedToggled);
    m_ui->notAllowed->setChecked(true);
    loadData();
}

TallyoVuSettings::~TallyoVuSettings()
{
    delete m_ui;
}

void TallyoVuSettings::loadData()
{
    if (!m_manager)
        return;
    if (m_manager->getClickerVuEnabled())
        m_ui->allowed->setChecked(true);
    else
        m_ui->notAllowed->setChecked(true);
    QString email, password, first, middle, last, zip, school;
    m_manager->getClickerVuInfoInstr(email, password, first, middle, last);
    m_manager->getClickerVuInfoSchool(zip, school);
    m_ui->email->setText(email);
    m_ui->confirmEmail->setText(email);
    m_ui->psw->setText(password);
    m_ui->confirmPsw->setText(password);
    m_ui->firstName->setText(first);
    m_ui->middleName->setText(middle);
    m_ui->lastName->setText(last);
    m_ui->zipCode->setText(zip);
    m_lastLookedUpZip = zip;
    m_ui->univList->clear();
    m_ui->univList->addItems(m_manager->getUnivList(m_ui->zipCode->text(), this));
    m_ui->univList->setCurrentIndex(m_ui->univList->findText(school, Qt::MatchFixedString));
}

void TallyoVuSettings::warn(const QString &text, const QString &informative)
{
    QMessageBox box(this);
    box.setIcon(QMessageBox::Warning);
    box.setWindowFlags(Qt::Sheet);
    box.setText(text);
    box.setInformativeText(informative);
    box.exec();
}

bool TallyoVuSettings::checkInput()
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

bool TallyoVuSettings::checkNetworkConnectionWithVuServer(bool pureCheck)
{
    if (!m_controller || m_controller->checkNetworkConnectionWithVuServer(pureCheck))
        return true;
    warn(tr("Tallyo Vu Network Connection Error"),
         tr("There was an error connecting to the network. Check your connection and try again."));
    return false;
}

void TallyoVuSettings::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ui->email->setFocus();
}

void TallyoVuSettings::allowedToggled(bool checked)
{
    TYO7_DEBUG() << "Allowed" << (checked ? "true" : "false");
}

void TallyoVuSettings::lookUpSlot()
{
    if (!checkNetworkConnectionWithVuServer(true))
        return;
    m_ui->univList->clear();
    const QStringList names = m_manager ? m_manager->getUnivList(m_ui->zipCode->text(), this) : QStringList();
    m_lastLookedUpZip = m_ui->zipCode->text();
    m_ui->univList->addItems(names);
    if (!names.isEmpty())
        m_ui->univList->setCurrentIndex(0);
}

void TallyoVuSettings::submitClicked()
{
    if (!checkInput() || !checkNetworkConnectionWithVuServer(true) || !m_manager)
        return;
    m_manager->storeUserInfo(m_ui->email->text(), m_ui->psw->text());
    m_manager->registerCourse(m_ui->email->text(), m_ui->psw->text(), m_ui->firstName->text(),
                              m_ui->middleName->text(), m_ui->lastName->text(), m_ui->zipCode->text(),
                              m_ui->univList->currentText());
    if (!m_ui->allowed->isChecked())
        m_manager->deleteCourse(m_settings ? m_settings->getCourseName() : QString());
    if (m_page)
        m_page->updateValues();
    accept();
}

void TallyoVuSettings::manageClicked()
{
    AllCoursesClickerVuSettings courses(m_settings, m_manager, this);
    if (courses.exec() == QDialog::Accepted) {
        TYO7_DEBUG() << "Delete clicked";
        if (m_manager)
            m_manager->loadData();
        loadData();
        if (m_page)
            m_page->updateValues();
        return;
    }
    TYO7_DEBUG() << "Cancel clicked";
}
