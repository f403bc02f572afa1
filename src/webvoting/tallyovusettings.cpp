/*
 * Builds the registration dialog's form in code and plugs the web-voting manager and controller
 * into the shared VuRegistrationDialog flow. On construction it copies the manager's cached
 * account into the form. checkConnection, schoolsFor, registerEntered and manageClicked supply the
 * network check, the school look-up, the submission and the management of other courses, each
 * through the manager or the controller. A successful submission, and an accepted
 * course-management dialog, refresh the owning page through updateValues when a page was given.
 * The manager, controller and page pointers may each be null, and every step checks the one it
 * uses before calling through it.
 */
#include "webvoting/tallyovusettings.h"

#include "webvoting/webconfigmanager.h"

#include "core/controller.h"
#include "platform/loghandlers.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A sunken horizontal rule that separates the form's sections.
QFrame *line(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

// Plain text like the page's labels, bold for headings.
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
    // Each entry pairs a caption with an editor through pointers to the form's own fields, so one
    // loop creates, names and places all seven. The array order is the grid's row order.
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
        // This comparison works only after the assignment above. The middle-initial box is
        // narrowed to 50 pixels and pushed left by a stretch in its own row layout.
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
    // The university caption is capped at 180 pixels, and stretch factor 1 gives the combo box the
    // rest of the row.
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
    // Exclusive, so checking one radio button clears the other.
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
    // Stretch factor 1 gives the caption the spare width, which keeps the button at its size hint.
    manageRow->addWidget(manageLabel, 1);
    manageRow->addWidget(manage);
    layout->addLayout(manageRow);
    layout->addWidget(line(dialog, "line_3"));
    layout->addStretch();
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);

    // Tab order follows the form from top to bottom. notAllowed is not in the chain.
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
    // Texts are set last, once every widget exists.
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
    : VuRegistrationDialog(QStringLiteral("TallyoVuSettings"), settings, page)
    , m_manager(manager)
    , m_controller(controller)
    , m_page(page)
{
    submitButton()->setText(tr("Submit"));
    cancelButton()->setText(tr("Cancel"));
    setWindowTitle(tr("Tallyo Vu Settings"));
    // Runs once the base dialog is fully constructed, so the account fills a finished dialog after
    // the button texts are set.
    loadData();
}

TallyoVuSettings::~TallyoVuSettings() = default;

void TallyoVuSettings::loadData()
{
    if (!m_manager)
        return;
    Account account;
    // Copies the manager's cache, not a fresh service reply. Qt::MatchFixedString is Qt's
    // case-insensitive whole-string match.
    account.enabled = m_manager->getClickerVuEnabled();
    m_manager->getClickerVuInfoInstr(account.email, account.password, account.first, account.middle, account.last);
    m_manager->getClickerVuInfoSchool(account.zip, account.school);
    showAccount(account, false, Qt::MatchFixedString);
}

bool TallyoVuSettings::checkNetworkConnectionWithVuServer(bool pureCheck)
{
    // A missing controller counts as a working connection. Only a controller that reports failure
    // brings the warning and a false result.
    if (!m_controller || m_controller->checkNetworkConnectionWithVuServer(pureCheck))
        return true;
    warn(tr("Tallyo Vu Network Connection Error"),
         tr("There was an error connecting to the network. Check your connection and try again."));
    return false;
}

bool TallyoVuSettings::checkConnection(bool pureCheck)
{
    // pureCheck is passed on unchanged.
    return checkNetworkConnectionWithVuServer(pureCheck);
}

QStringList TallyoVuSettings::schoolsFor(const QString &zip)
{
    // Passes this dialog on to the look-up. Without a manager the list is empty.
    return m_manager ? m_manager->getUnivList(zip, this) : QStringList();
}

void TallyoVuSettings::showEvent(QShowEvent *event)
{
    // The base handler runs first; focus then goes to email, so each showing starts at the first
    // field.
    QDialog::showEvent(event);
    form()->email->setFocus();
}

bool TallyoVuSettings::registerEntered()
{
    if (!m_manager)
        return false;
    // sendRegistration gets the manager and the configuration file's path. On failure the page is
    // left untouched.
    if (!sendRegistration(*m_manager, WebConfigManager::filePath()))
        return false;
    if (m_page)
        m_page->updateValues();
    return true;
}

void TallyoVuSettings::manageClicked()
{
    AllCoursesClickerVuSettings courses(settings(), m_manager, this);
    // On accept, the manager reloads from the service before this form re-reads its cache, so the
    // form and then the page show the fresh state. Cancelling reloads nothing.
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
