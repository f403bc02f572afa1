/*
 * Fills the base-display settings page from the settings and reads it back. The constructor gives
 * the button groups ids that equal the stored codes, so retrieveSettings checks buttons by stored
 * value and saveSettings stores checkedId directly. The multiple-choice period combo is enabled
 * only in the "both" mode, through showMcDetail connected to that button's toggle. A language
 * change retranslates the form and then reloads the settings into it.
 */
#include "mainwindow/settingspages/basedisplaypage.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "ui_basedisplaypage.h"

#include <QEvent>

namespace {
// McMode values are the stored multiple-choice display codes and the button ids; PeriodIndex
// values are the positions in the mc_detail combo.
enum McMode { McNumber = 0, McPercentage = 1, McBoth = 2 };
enum PeriodIndex { TwoSeconds = 0, FiveSeconds = 1, TenSeconds = 2 };
} // namespace

BaseDisplayPage::BaseDisplayPage(TallyoSettings *settings, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::BaseDisplayPage)
    , m_settings(settings)
{
    ui->setupUi(this);
    ui->Mc->setId(ui->mc_num, McNumber);
    ui->Mc->setId(ui->mc_perc, McPercentage);
    ui->Mc->setId(ui->mc_both, McBoth);
    ui->numBtnGrp->setId(ui->num_num, 0);
    ui->numBtnGrp->setId(ui->num_perc, 1);
    ui->alphaBtnGrp->setId(ui->alpha_num, 0);
    ui->alphaBtnGrp->setId(ui->alpha_perc, 1);
    // The form's initial check state decides the detail combo's state before any settings are
    // loaded.
    if (!ui->mc_both->isChecked())
        showMcDetail(false);
    connect(ui->mc_both, &QRadioButton::toggled, this, &BaseDisplayPage::showMcDetail);
}

BaseDisplayPage::~BaseDisplayPage()
{
    delete ui;
}

void BaseDisplayPage::showMcDetail(bool flag)
{
    ui->mc_detail->setEnabled(flag);
    ui->mc_detail->setStyleSheet(flag ? QStringLiteral("color: black") : QStringLiteral("color: grey"));
}

int BaseDisplayPage::periodIndex(unsigned int seconds)
{
    // Maps a stored period in seconds to its combo position; any value other than 5 or 10 shows as
    // two seconds, so 7 gives index 0.
    if (seconds == 10)
        return TenSeconds;
    if (seconds == 5)
        return FiveSeconds;
    return TwoSeconds;
}

void BaseDisplayPage::retrieveMultipleChoice()
{
    // A stored value outside 0 to 2 leaves the buttons as they were.
    switch (m_settings->getMcBaseDisplay()) {
    case McNumber:
        ui->mc_num->setChecked(true);
        showMcDetail(false);
        ui->mc_num->setFocus();
        break;
    case McPercentage:
        ui->mc_perc->setChecked(true);
        showMcDetail(false);
        ui->mc_perc->setFocus();
        break;
    case McBoth: {
        ui->mc_both->setChecked(true);
        showMcDetail(true);
        const unsigned int period = m_settings->getMcDetail();
        TYO7_DEBUG() << "Retrieve Settings detail BaseDisplay" << period;
        ui->mc_detail->setCurrentIndex(periodIndex(period));
        ui->mc_both->setFocus();
        break;
    }
    default:
        break;
    }
}

void BaseDisplayPage::retrieveSettings()
{
    if (!m_settings) {
        TYO7_DEBUG() << "Warning: Settings not set! set default values";
        setDefaultValues();
        return;
    }
    retrieveMultipleChoice();

    (m_settings->getNumBaseDisplay() ? ui->num_perc : ui->num_num)->setChecked(true);
    ui->num_sec->setCurrentIndex(static_cast<int>(m_settings->getNumSecIdx()));
    ui->num_top->setCurrentIndex(static_cast<int>(m_settings->getNumTopIdx()));

    (m_settings->getAlphaBaseDisplay() ? ui->alpha_perc : ui->alpha_num)->setChecked(true);
    ui->alpha_sec->setCurrentIndex(static_cast<int>(m_settings->getAlphaSecIdx()));
    ui->alpha_top->setCurrentIndex(static_cast<int>(m_settings->getAlphaTopIdx()));

    // In multiple-choice-only mode the numeric and short-answer groups are hidden, yet
    // saveSettings still stores their values.
    const bool mcOnly = m_settings->getMcPollingOnly();
    ui->NumGroupBox->setVisible(!mcOnly);
    ui->AlphaGroupBox->setVisible(!mcOnly);
}

void BaseDisplayPage::saveSettings()
{
    if (!m_settings)
        return;
    // checkedId is -1 when no button is checked, which saves as number mode.
    const int mode = ui->Mc->checkedId();
    if (mode == McBoth) {
        const int index = ui->mc_detail->currentIndex();
        m_settings->setMcBaseDisplay(McBoth);
        // Turns the index back into seconds, the inverse of periodIndex: 1 gives 5, 2 gives 10,
        // anything else gives 2.
        m_settings->setMcDetail(index == TenSeconds ? 10 : index == FiveSeconds ? 5 : 2);
    } else {
        m_settings->setMcBaseDisplay(mode == McPercentage ? McPercentage : McNumber);
        // The modes without a detail period store 5 seconds.
        m_settings->setMcDetail(5);
    }

    // qMax keeps the -1 of an unchecked group from wrapping to a huge unsigned value.
    m_settings->setNumBaseDisplayIdx(static_cast<unsigned int>(qMax(0, ui->numBtnGrp->checkedId())));
    m_settings->setNumSecIdx(static_cast<unsigned int>(ui->num_sec->currentIndex()));
    m_settings->setNumTopIdx(static_cast<unsigned int>(ui->num_top->currentIndex()));

    m_settings->setAlphaBaseDisplayIdx(static_cast<unsigned int>(qMax(0, ui->alphaBtnGrp->checkedId())));
    m_settings->setAlphaSecIdx(static_cast<unsigned int>(ui->alpha_sec->currentIndex()));
    m_settings->setAlphaTopIdx(static_cast<unsigned int>(ui->alpha_top->currentIndex()));
}

void BaseDisplayPage::setDefaultValues()
{
    ui->mc_perc->setChecked(true);
    ui->mc_detail->setCurrentIndex(TwoSeconds);
    showMcDetail(false);
    ui->num_num->setChecked(true);
    ui->num_sec->setCurrentIndex(FiveSeconds);
    ui->num_top->setCurrentIndex(1);
    ui->alpha_num->setChecked(true);
    ui->alpha_sec->setCurrentIndex(FiveSeconds);
    ui->alpha_top->setCurrentIndex(1);
}

void BaseDisplayPage::retranslate()
{
    retrieveSettings();
}

void BaseDisplayPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retrieveSettings();
    }
    QWidget::changeEvent(event);
}
