/*
 * Copies the chart and counting settings into the Results tab's widgets and back. The combo boxes
 * are offset from the stored numbers: precision and alpha precision start at 1 and the bin count
 * starts at 3, each at index 0. Toggling the histogram or bar-chart radio button enables only the
 * controls that belong to that chart. A language change re-applies the translated texts and then
 * reloads the stored values.
 */
#include "mainwindow/settingspages/resultspage.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "ui_resultspage.h"

#include <QEvent>

ResultsPage::ResultsPage(TallyoSettings *settings, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ResultsPage)
    , m_settings(settings)
{
    ui->setupUi(this);
    // The button ids are the stored NumSort values, so checkedId can be stored as it is.
    ui->numSortGroup->setId(ui->numSortByPopular, 0);
    ui->numSortGroup->setId(ui->numSortInNumeric, 1);
    // Histogram-only controls, the bin count and mean/std, follow the histogram button; bar-only
    // controls, the precision, follow the bar-chart button.
    connect(ui->histo, &QRadioButton::toggled, ui->histoDetail, &QWidget::setEnabled);
    connect(ui->histo, &QRadioButton::toggled, ui->nBinsLabel, &QWidget::setEnabled);
    connect(ui->barChart, &QRadioButton::toggled, ui->barDetail, &QWidget::setEnabled);
    connect(ui->barChart, &QRadioButton::toggled, ui->nSignificantFigLabel, &QWidget::setEnabled);
    connect(ui->histo, &QRadioButton::toggled, ui->meanStd, &QWidget::setEnabled);
}

ResultsPage::~ResultsPage()
{
    delete ui;
}

void ResultsPage::retrieveSettings()
{
    if (!m_settings) {
        TYO7_DEBUG() << "Warning: Settings not set! set default values";
        return;
    }
    // Any nonzero stored colour value selects the colour button.
    QRadioButton *colouring = m_settings->getChartColor() ? ui->color : ui->monochrome;
    colouring->setChecked(true);
    colouring->setFocus();

    (m_settings->getNumSort() == 1 ? ui->numSortInNumeric : ui->numSortByPopular)->setChecked(true);

    // Stored precision n sits at index n-1 (2 gives 1); n bins sit at index n-3 (5 gives 2).
    ui->barDetail->setCurrentIndex(static_cast<int>(m_settings->getNumericPrecision()) - 1);
    ui->histoDetail->setCurrentIndex(static_cast<int>(m_settings->getNumBins()) - 3);
    ui->meanStd->setChecked(m_settings->getShowMeanAndStd());
    ui->alphaPrecision->setCurrentIndex(static_cast<int>(m_settings->getAlphaPrecision()) - 1);

    // A nonzero chart type means bar chart. The other chart's controls are disabled by hand
    // because no toggled signal fires when the button is already checked.
    if (m_settings->getChartType()) {
        TYO7_DEBUG() << "Retrieve chart";
        ui->barChart->setChecked(true);
        ui->histoDetail->setEnabled(false);
        ui->meanStd->setEnabled(false);
        ui->barChart->setFocus();
    } else {
        TYO7_DEBUG() << "Retrieve histo";
        ui->histo->setChecked(true);
        ui->barDetail->setEnabled(false);
        ui->histo->setFocus();
    }
    ui->showRegisteredRemoteOnlyCheckBox->setChecked(m_settings->getChartShowRegisteredRemoteOnly());
}

void ResultsPage::saveSettings()
{
    if (!m_settings)
        return;
    m_settings->setChartColor(ui->color->isChecked());
    // checkedId is -1 when no button is checked; that case stores 0, the popularity order.
    const int sort = ui->numSortGroup->checkedId();
    m_settings->setNumSort(sort < 0 ? 0u : static_cast<unsigned int>(sort));
    // These are the inverse offsets of retrieveSettings: index 1 stores precision 2, and index 2
    // stores 5 bins.
    m_settings->setNumericPrecision(static_cast<unsigned int>(ui->barDetail->currentIndex() + 1));
    m_settings->setNumBins(static_cast<unsigned int>(ui->histoDetail->currentIndex() + 3));
    m_settings->setShowMeanAndStd(ui->meanStd->isChecked());
    m_settings->setAlphaPrecision(static_cast<unsigned int>(ui->alphaPrecision->currentIndex() + 1));
    m_settings->setChartType(ui->barChart->isChecked());
    m_settings->setChartShowRegisteredRemoteOnly(ui->showRegisteredRemoteOnlyCheckBox->isChecked());
}

void ResultsPage::retranslate()
{
    retrieveSettings();
}

void ResultsPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retrieveSettings();
    }
    QWidget::changeEvent(event);
}
