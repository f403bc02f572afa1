/*
 * Edits three roll call settings: which student details are shown (radio buttons with ids 1 to 3),
 * the seconds value, and whether registered students are dropped or held. The constructor sets
 * defaults, retrieveSettings loads the stored values into the widgets, and saveSettings writes
 * them back.
 */
#include "lms/setup/rollcallregistrationpage.h"
#include "ui_rollcallregistrationpage.h"

#include "settings/tallyosettings.h"

#include <QEvent>
#include <QRegExpValidator>

namespace {
constexpr int kSmallerBy = 3;
}

RollCallRegistrationPage::RollCallRegistrationPage(TallyoSettings *settings, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_RollCallRegistrationPage)
    , m_settings(settings)
{
    ui->setupUi(this);
    QFont smaller = font();
    smaller.setPointSize(smaller.pointSize() - kSmallerBy);
    ui->secondsLabel->setFont(smaller);
    // These ids are the stored detail values. retrieveSettings checks the button with the stored
    // id, and an id with no button leaves the current choice.
    ui->infoDisplayed->setId(ui->name, 1);
    ui->infoDisplayed->setId(ui->studentID, 2);
    ui->infoDisplayed->setId(ui->nameAndID, 3);
    // Allows one to three digits, so 0 to 999; an emptied field is saved as 0 by toInt.
    ui->seconds->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{1,3}"), Qt::CaseSensitive), ui->seconds));
    ui->name->setChecked(true);
    ui->seconds->setText(QStringLiteral("30"));
    ui->holdStudent->setChecked(true);
}

RollCallRegistrationPage::~RollCallRegistrationPage()
{
    delete ui;
}

void RollCallRegistrationPage::retrieveSettings()
{
    if (QAbstractButton *details = ui->infoDisplayed->button(m_settings->getLMSRegStudentsDetails()))
        details->setChecked(true);
    ui->seconds->setText(QString::number(m_settings->getLMSRegSeconds()));
    if (m_settings->getLMSRegStudentsDrop())
        ui->dropStudent->setChecked(true);
    else
        ui->holdStudent->setChecked(true);
}

bool RollCallRegistrationPage::saveSettings()
{
    m_settings->setLMSRegFlags(ui->infoDisplayed->checkedId());
    m_settings->setLMSRegSeconds(ui->seconds->text().toInt(nullptr, 10));
    m_settings->setLMSRegStudentsDrop(ui->dropStudent->isChecked());
    return true;
}

void RollCallRegistrationPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Reloading the stored values means unsaved edits on the page are replaced when the
        // language changes.
        retrieveSettings();
    }
    QWidget::changeEvent(event);
}
