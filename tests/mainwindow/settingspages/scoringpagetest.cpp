/*
 * Tests the scoring settings page. retrieveSettings formats the store's point values into line
 * edits. saveSettings checks them and returns false without writing when a field is refused. The
 * limit check box switches the maximum-points field between enabled black text and disabled grey.
 * Typing goes through QTest key clicks, so the fields' validators filter it as they would a user's
 * keys, while setText is not filtered. A refused save shows a message box, and the fixture's
 * answerer must be primed to close it before saveSettings is called.
 */
#include "mainwindow/settingspages/scoringpage.h"
#include "settingspagesfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

class ScoringPageTest : public SettingsPagesFixture
{
protected:
    // Each accessor repeats its findChild lookup on every call. The requirement list is the object
    // named MinAnswer and the limit box the one named SessionPoints.
    QLineEdit *field(const char *name) const { return m_page.findChild<QLineEdit *>(QLatin1String(name)); }
    QComboBox *requirement() const { return m_page.findChild<QComboBox *>(QStringLiteral("MinAnswer")); }
    QCheckBox *limit() const { return m_page.findChild<QCheckBox *>(QStringLiteral("SessionPoints")); }

    // Clears first so the typed text replaces the field's content rather than being appended to
    // it.
    void type(const char *name, const QString &text)
    {
        field(name)->clear();
        QTest::keyClicks(field(name), text);
    }

    ScoringPage m_page{&m_settings, nullptr};
};

TEST_F(ScoringPageTest, ShowsTheStoreDefaults)
{
    m_page.retrieveSettings();
    EXPECT_EQ(field("ParticipationPoints")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(requirement()->currentText(), QStringLiteral("at least 75% of the questions"));
    EXPECT_EQ(field("PerformanceParticipation")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(field("PerformanceScore")->text(), QStringLiteral("1.00"));
    EXPECT_FALSE(limit()->isChecked());
    EXPECT_FALSE(field("MaxPoints")->isEnabled());
    EXPECT_EQ(field("MaxPoints")->styleSheet(), QStringLiteral("color: grey"));
    EXPECT_EQ(field("MaxPoints")->text(), QStringLiteral("1.00"));
}

TEST_F(ScoringPageTest, RequirementListMapsToStoredCodes)
{
    // Saving list index i stores codes[i]. Index 0 stores 3, so the list order and the stored
    // codes differ.
    const unsigned int codes[] = {3, 0, 1, 2, 4};
    m_page.retrieveSettings();
    for (int index = 0; index < 5; ++index) {
        requirement()->setCurrentIndex(index);
        // The retrieve after each save checks the reverse direction: the stored code must select
        // the same index again.
        ASSERT_TRUE(m_page.saveSettings());
        EXPECT_EQ(m_settings.getParticipationRequirement(), codes[index]) << index;
        m_page.retrieveSettings();
        EXPECT_EQ(requirement()->currentIndex(), index);
    }
}

TEST_F(ScoringPageTest, UnknownStoredCodeShowsEveryQuestionAndSavesAsSuch)
{
    // 7 matches none of the five codes the list saves. The page falls back to index 0, which then
    // saves as 3.
    m_settings.setParticipationRequirement(7);
    m_page.retrieveSettings();
    EXPECT_EQ(requirement()->currentIndex(), 0);
    ASSERT_TRUE(m_page.saveSettings());
    EXPECT_EQ(m_settings.getParticipationRequirement(), 3u);
}

TEST_F(ScoringPageTest, SavesEveryPointValueAndTheLimitEvenWhenOff)
{
    m_page.retrieveSettings();
    type("ParticipationPoints", QStringLiteral("2.5"));
    type("PerformanceParticipation", QStringLiteral("0.25"));
    type("PerformanceScore", QStringLiteral("3"));
    // The limit field is disabled while the box is off, so its text is set directly. The save
    // below still stores 7.75.
    field("MaxPoints")->setText(QStringLiteral("7.75"));
    ASSERT_TRUE(m_page.saveSettings());
    EXPECT_FLOAT_EQ(m_settings.getParticipationScore(), 2.5f);
    EXPECT_FLOAT_EQ(m_settings.getPerformanceParticipation(), 0.25f);
    EXPECT_FLOAT_EQ(m_settings.getPerformanceScore(), 3.0f);
    // The box was never checked, yet the limit value is written all the same.
    EXPECT_FALSE(m_settings.getSessionPoints());
    EXPECT_FLOAT_EQ(m_settings.getMaxPoints(), 7.75f);
}

TEST_F(ScoringPageTest, LimitBoxEnablesTheLimitField)
{
    m_page.retrieveSettings();
    // The click toggles the box, and its handler switches the field's enabled state and colour.
    limit()->click();
    EXPECT_TRUE(field("MaxPoints")->isEnabled());
    EXPECT_EQ(field("MaxPoints")->styleSheet(), QStringLiteral("color: black"));
    ASSERT_TRUE(m_page.saveSettings());
    EXPECT_TRUE(m_settings.getSessionPoints());
    limit()->click();
    EXPECT_FALSE(field("MaxPoints")->isEnabled());
    EXPECT_EQ(field("MaxPoints")->styleSheet(), QStringLiteral("color: grey"));
}

TEST_F(ScoringPageTest, FieldsRefuseThirdDecimalsAndMinusSigns)
{
    // Each pair is the typed text and the text the field keeps. The validator drops the third
    // decimal and the minus sign, and refuses a fifth digit, so 10000 ends as 1000.
    const std::pair<const char *, const char *> cases[] = {{"1.255", "1.25"}, {"-3", "3"}, {"10000", "1000"}};
    for (const auto &c : cases) {
        type("PerformanceScore", QLatin1String(c.first));
        EXPECT_EQ(field("PerformanceScore")->text(), QLatin1String(c.second)) << c.first;
    }
}

TEST_F(ScoringPageTest, UnusablePointFieldsAreRefusedAndNothingIsStored)
{
    // Each pass empties one field while PerformanceScore holds a valid 2, so the refusal comes
    // only from the emptied field. The third pass empties PerformanceScore itself.
    const char *fields[] = {"ParticipationPoints", "PerformanceParticipation", "PerformanceScore"};
    for (const char *name : fields) {
        // The store is reset to 4 on each pass, so any write of the typed 2 would show up as a
        // change.
        m_settings.setPerformanceScore(4.0f);
        m_page.retrieveSettings();
        type("PerformanceScore", QStringLiteral("2"));
        type(name, QString());
        // Primes one OK for the warning each refused save shows. Three passes give the count of 3
        // checked after the loop.
        m_answerer.answer(QDialogButtonBox::Ok);
        EXPECT_FALSE(m_page.saveSettings()) << name;
        EXPECT_EQ(field(name)->styleSheet(), QStringLiteral("border: 2px solid red")) << name;
        EXPECT_FLOAT_EQ(m_settings.getPerformanceScore(), 4.0f) << name;
    }
    EXPECT_EQ(m_answerer.answeredCount(), 3);
}

TEST_F(ScoringPageTest, LimitIsCheckedOnlyWhileItApplies)
{
    m_settings.setMaxPoints(5.0f);
    m_page.retrieveSettings();
    // "0.5" is below the limit's range: refused while the limit is on ...
    limit()->setChecked(true);
    type("MaxPoints", QStringLiteral("0.5"));
    m_answerer.answer(QDialogButtonBox::Ok);
    EXPECT_FALSE(m_page.saveSettings());
    EXPECT_EQ(m_answerer.answeredCount(), 1);
    // ... and, while it is off, the stored limit is kept.
    limit()->setChecked(false);
    // Unlike the in-range 7.75 of the earlier test, an out-of-range limit left in the field while
    // the box is off does not block the save and is not written.
    EXPECT_TRUE(m_page.saveSettings());
    EXPECT_FLOAT_EQ(m_settings.getMaxPoints(), 5.0f);
}

TEST_F(ScoringPageTest, NumbersFollowTheDefaultLocaleAfterALanguageChange)
{
    // No retrieveSettings follows. retranslate reloads the fields from the store itself, which is
    // how 2.5 reaches the field.
    m_settings.setParticipationScore(2.5f);
    // Both display and parsing must follow the new default locale: 2.5 shows as 2,50, and a typed
    // 1,75 saves as 1.75. The fixture's destructor restores US English afterwards.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m_page.retranslate();
    EXPECT_EQ(field("ParticipationPoints")->text(), QStringLiteral("2,50"));
    type("PerformanceScore", QStringLiteral("1,75"));
    ASSERT_TRUE(m_page.saveSettings());
    EXPECT_FLOAT_EQ(m_settings.getPerformanceScore(), 1.75f);
}

} // namespace
