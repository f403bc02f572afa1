/*
 * Tests for BaseDisplayPage that set its radio buttons and lists by object name. They check what
 * saveSettings writes into the fixture's settings and what retrieveSettings shows back. The
 * multiple-choice mode decides whether the mc_detail list is enabled and which period is stored.
 * The numeric and short-answer groups must round-trip their choices. The polling-only setting
 * hides those groups but does not stop them being saved, and a page built with no settings object
 * shows its defaults.
 */
#include "mainwindow/settingspages/basedisplaypage.h"
#include "settingspagesfixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

namespace {

class BaseDisplayPageTest : public SettingsPagesFixture
{
protected:
    // T defaults to QWidget for checks that need only the enabled state or style; findChild
    // returns null when no child has the name.
    template<typename T = QWidget>
    T *child(const char *name) const
    {
        return m_page.findChild<T *>(QLatin1String(name));
    }
    QString listText(const char *name) const { return child<QComboBox>(name)->currentText(); }

    // The base fixture is built before this member, so m_settings already exists when the page
    // receives its address.
    BaseDisplayPage m_page{&m_settings, nullptr};
};

TEST_F(BaseDisplayPageTest, SingleModesStoreFiveSecondsWhateverTheListShows)
{
    // Each single mode is tried after first choosing mc_both with period 10, so a stored 5 shows
    // the list is ignored outside mc_both.
    for (const char *mode : {"mc_num", "mc_perc"}) {
        child<QRadioButton>("mc_both")->setChecked(true);
        child<QComboBox>("mc_detail")->setCurrentText(QStringLiteral("10"));
        child<QRadioButton>(mode)->setChecked(true);
        m_page.saveSettings();
        EXPECT_EQ(m_settings.getMcDetail(), 5u) << mode;
    }
    // The loop ended on mc_perc, which the page stores as 1.
    EXPECT_EQ(m_settings.getMcBaseDisplay(), 1u);

    // A stored 2 checks mc_both, as the next test shows, and the list then shows the 5 saved
    // above.
    m_settings.setMcBaseDisplay(2);
    m_page.retrieveSettings();
    EXPECT_EQ(listText("mc_detail"), QStringLiteral("5"));
}

TEST_F(BaseDisplayPageTest, StoredPeriodShowsAsItselfOrTwo)
{
    m_settings.setMcBaseDisplay(2);
    // Each stored period is expected to appear in the list as its own text.
    const std::pair<unsigned int, const char *> cases[] = {{2, "2"}, {5, "5"}, {10, "10"}};
    for (const auto &c : cases) {
        m_settings.setMcDetail(c.first);
        m_page.retrieveSettings();
        EXPECT_TRUE(child<QRadioButton>("mc_both")->isChecked());
        EXPECT_TRUE(child("mc_detail")->isEnabled());
        EXPECT_EQ(listText("mc_detail"), QLatin1String(c.second)) << c.first;
    }
}

TEST_F(BaseDisplayPageTest, BothModeEnablesThePeriodAtOnce)
{
    m_settings.setMcBaseDisplay(0);
    m_page.retrieveSettings();
    EXPECT_FALSE(child("mc_detail")->isEnabled());
    // Clicking the radio buttons, with no retrieve or save in between, must switch the list on and
    // off at once, with black text when enabled and grey when disabled.
    child<QRadioButton>("mc_both")->click();
    EXPECT_TRUE(child("mc_detail")->isEnabled());
    EXPECT_EQ(child("mc_detail")->styleSheet(), QStringLiteral("color: black"));
    child<QRadioButton>("mc_num")->click();
    EXPECT_FALSE(child("mc_detail")->isEnabled());
    EXPECT_EQ(child("mc_detail")->styleSheet(), QStringLiteral("color: grey"));
}

TEST_F(BaseDisplayPageTest, NumericAndShortAnswerChoicesRoundTrip)
{
    m_page.retrieveSettings();
    child<QRadioButton>("num_perc")->setChecked(true);
    // The settings keep list indexes, not texts, for the sec and top lists.
    child<QComboBox>("num_sec")->setCurrentIndex(2);
    child<QComboBox>("num_top")->setCurrentIndex(4);
    child<QRadioButton>("alpha_num")->setChecked(true);
    child<QComboBox>("alpha_sec")->setCurrentIndex(1);
    child<QComboBox>("alpha_top")->setCurrentIndex(0);
    m_page.saveSettings();
    EXPECT_TRUE(m_settings.getNumBaseDisplay());
    EXPECT_EQ(m_settings.getNumSecIdx(), 2u);
    EXPECT_EQ(m_settings.getNumTopIdx(), 4u);
    EXPECT_FALSE(m_settings.getAlphaBaseDisplay());
    EXPECT_EQ(m_settings.getAlphaSecIdx(), 1u);
    EXPECT_EQ(m_settings.getAlphaTopIdx(), 0u);
}

TEST_F(BaseDisplayPageTest, MultipleChoiceOnlyHidesButStillSavesTheOtherGroups)
{
    // The groups are hidden, yet saveSettings must still write them, so the num_top choice
    // survives.
    m_settings.setMcPollingOnly(true);
    m_page.retrieveSettings();
    EXPECT_TRUE(child("NumGroupBox")->isHidden());
    EXPECT_TRUE(child("AlphaGroupBox")->isHidden());
    child<QComboBox>("num_top")->setCurrentIndex(3);
    m_page.saveSettings();
    EXPECT_EQ(m_settings.getNumTopIdx(), 3u);

    m_settings.setMcPollingOnly(false);
    m_page.retrieveSettings();
    EXPECT_FALSE(child("NumGroupBox")->isHidden());
}

TEST(BaseDisplayPageWithoutStore, ShowsThePageDefaults)
{
    // With a null settings pointer, retrieve and save must still run, and the controls show the
    // page's own choices.
    BaseDisplayPage page(nullptr, nullptr);
    page.retrieveSettings();
    auto checked = [&page](const char *name) {
        return page.findChild<QRadioButton *>(QLatin1String(name))->isChecked();
    };
    auto text = [&page](const char *name) {
        return page.findChild<QComboBox *>(QLatin1String(name))->currentText();
    };
    EXPECT_TRUE(checked("mc_perc"));
    EXPECT_EQ(text("mc_detail"), QStringLiteral("2"));
    EXPECT_FALSE(page.findChild<QComboBox *>(QStringLiteral("mc_detail"))->isEnabled());
    EXPECT_TRUE(checked("num_num"));
    EXPECT_EQ(text("num_sec"), QStringLiteral("5"));
    EXPECT_EQ(text("num_top"), QStringLiteral("2"));
    EXPECT_TRUE(checked("alpha_num"));
    page.saveSettings();
}

} // namespace
