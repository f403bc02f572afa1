/*
 * Tests the results settings page against the fixture's settings store. retrieveSettings copies
 * the store into the controls. Clicking a chart-type radio button switches which detail controls
 * are enabled. saveSettings writes every control back, disabled ones included. The helpers
 * dereference whatever findChild returns, so every object name used here must exist on the page.
 */
#include "mainwindow/settingspages/resultspage.h"
#include "settingspagesfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

namespace {

class ResultsPageTest : public SettingsPagesFixture
{
protected:
    // Looks up a page control by object name and casts it to T. The default of QWidget is enough
    // for checks that only read the enabled state.
    template<typename T = QWidget>
    T *child(const char *name) const
    {
        return m_page.findChild<T *>(QLatin1String(name));
    }
    // Serves both radio buttons and check boxes, since both derive from QAbstractButton.
    bool checked(const char *name) const { return child<QAbstractButton>(name)->isChecked(); }
    QString listText(const char *name) const { return child<QComboBox>(name)->currentText(); }

    // Built after the base fixture, so m_settings already exists when the page receives its
    // address.
    ResultsPage m_page{&m_settings, nullptr};
};

TEST_F(ResultsPageTest, ShowsTheStoreDefaults)
{
    // Before this call the controls hold only what the page had when it was built, not the store's
    // values.
    m_page.retrieveSettings();
    EXPECT_TRUE(checked("color"));
    EXPECT_TRUE(checked("barChart"));
    EXPECT_TRUE(checked("numSortByPopular"));
    EXPECT_EQ(listText("barDetail"), QStringLiteral("8"));
    EXPECT_EQ(listText("histoDetail"), QStringLiteral("5"));
    EXPECT_FALSE(checked("meanStd"));
    // The bar chart is selected by default, so the histogram-only controls start disabled.
    EXPECT_FALSE(child("meanStd")->isEnabled());
    EXPECT_FALSE(child("histoDetail")->isEnabled());
    EXPECT_EQ(listText("alphaPrecision"), QStringLiteral("16"));
    EXPECT_FALSE(checked("showRegisteredRemoteOnlyCheckBox"));
}

TEST_F(ResultsPageTest, ChartTypeEnablesItsOwnDetails)
{
    m_page.retrieveSettings();
    // The click goes through the page's own button handling, which must enable the histogram
    // controls and disable the bar ones.
    child<QRadioButton>("histo")->click();
    for (const char *name : {"histoDetail", "nBinsLabel", "meanStd"})
        EXPECT_TRUE(child(name)->isEnabled()) << name;
    for (const char *name : {"barDetail", "nSignificantFigLabel"})
        EXPECT_FALSE(child(name)->isEnabled()) << name;
    child<QRadioButton>("barChart")->click();
    for (const char *name : {"histoDetail", "nBinsLabel", "meanStd"})
        EXPECT_FALSE(child(name)->isEnabled()) << name;
    for (const char *name : {"barDetail", "nSignificantFigLabel"})
        EXPECT_TRUE(child(name)->isEnabled()) << name;
}

TEST_F(ResultsPageTest, SavesEveryControlDisabledOnesIncluded)
{
    m_page.retrieveSettings();
    child<QRadioButton>("monochrome")->click();
    child<QRadioButton>("numSortInNumeric")->click();
    // Choosing the value the list already shows still checks that its text reaches
    // getNumericPrecision as 8.
    child<QComboBox>("barDetail")->setCurrentText(QStringLiteral("8"));
    // The bins list is disabled while the bar chart is selected, and still saved.
    child<QComboBox>("histoDetail")->setCurrentText(QStringLiteral("10"));
    child<QComboBox>("alphaPrecision")->setCurrentText(QStringLiteral("1"));
    child<QCheckBox>("showRegisteredRemoteOnlyCheckBox")->setChecked(true);
    m_page.saveSettings();

    EXPECT_FALSE(m_settings.getChartColor());
    // Choosing the numeric-sort radio button saves as 1.
    EXPECT_EQ(m_settings.getNumSort(), 1u);
    EXPECT_EQ(m_settings.getNumericPrecision(), 8u);
    EXPECT_EQ(m_settings.getNumBins(), 10u);
    EXPECT_EQ(m_settings.getAlphaPrecision(), 1u);
    // No chart-type button was clicked, so the stored bar-chart choice stays true even though the
    // histogram list was changed.
    EXPECT_TRUE(m_settings.getChartType());
    EXPECT_TRUE(m_settings.getChartShowRegisteredRemoteOnly());
}

TEST_F(ResultsPageTest, StoredHistogramSelectsItAndDisablesTheBarDetails)
{
    // false stands for the histogram choice, as the checks below show.
    m_settings.setChartType(false);
    m_settings.setShowMeanAndStd(true);
    m_settings.setNumBins(7);
    m_page.retrieveSettings();
    EXPECT_TRUE(checked("histo"));
    EXPECT_FALSE(child("barDetail")->isEnabled());
    EXPECT_TRUE(checked("meanStd"));
    EXPECT_EQ(listText("histoDetail"), QStringLiteral("7"));
}

// A page built with no store must survive both calls and leave its form as it was built.
TEST(ResultsPageWithoutStore, KeepsItsForm)
{
    ResultsPage page(nullptr, nullptr);
    page.retrieveSettings();
    page.saveSettings();
    // The form's own 5 differs from the store default of 8, so this shows nothing was read in.
    EXPECT_EQ(page.findChild<QComboBox *>(QStringLiteral("barDetail"))->currentText(), QStringLiteral("5"));
}

} // namespace
