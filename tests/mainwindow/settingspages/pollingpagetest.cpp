/*
 * Tests for PollingPage covering how timeText formats a time and how a stored timer picks
 * count-down or count-up. They also check how typed or listed times become seconds on save and
 * which keys the time field refuses. The size list and reset button must act on a PollingToolbar
 * at once. saveCountDown is the shared path for typed times: it picks count-down, clears the
 * editable list and types the text key by key before saving, so the field's validator sees every
 * key.
 */
#include "mainwindow/settingspages/pollingpage.h"
#include "settingspagesfixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class PollingPageTest : public SettingsPagesFixture
{
protected:
    template<typename T>
    T *child(const char *name) const
    {
        return m_page.findChild<T *>(QLatin1String(name));
    }
    QComboBox *timeField() const { return child<QComboBox>("timerComboBox"); }
    QRadioButton *countUp() const { return child<QRadioButton>("countUp"); }
    QRadioButton *countDown() const { return child<QRadioButton>("countDown"); }
    QComboBox *sizeList() const { return child<QComboBox>("toolbar"); }

    // Count-down with the given text typed into the time field, then saved.
    bool saveCountDown(const QString &text)
    {
        countDown()->setChecked(true);
        timeField()->lineEdit()->clear();
        QTest::keyClicks(timeField()->lineEdit(), text);
        return m_page.saveSettings();
    }

    // Declared before m_page, which receives its toolbar, so it is built first.
    PollingToolbar m_toolbar{m_settings};
    PollingPage m_page{&m_settings, &m_toolbar.toolbar, nullptr};
};

TEST(PollingPageTimeText, ShowsMinutesAndSecondsZeroPadded)
{
    // 75 s is 1 min 15 s, shown 01:15; 5999 s is 99 min 59 s, the most that fits two digits of
    // minutes.
    const std::pair<unsigned int, const char *> cases[] = {
        {75, "01:15"}, {600, "10:00"}, {5, "00:05"}, {5999, "99:59"}, {60, "01:00"}, {599, "09:59"}};
    for (const auto &c : cases)
        EXPECT_EQ(PollingPage::timeText(c.first), QLatin1String(c.second)) << c.first;
}

TEST_F(PollingPageTest, StoredTimerSelectsCountDownAndShowsTheTime)
{
    for (unsigned int seconds : {75u, 600u, 5999u}) {
        // Starting from count-up each time shows that retrieving a nonzero time switches to
        // count-down.
        countUp()->setChecked(true);
        m_settings.setTimerTime(seconds);
        m_page.retrieveSettings();
        EXPECT_TRUE(countDown()->isChecked());
        EXPECT_TRUE(timeField()->isEnabled());
        EXPECT_EQ(timeField()->currentText(), PollingPage::timeText(seconds));
    }
}

TEST_F(PollingPageTest, CountUpDisablesTheTimeFieldAndKeepsItsText)
{
    m_settings.setTimerTime(75);
    m_page.retrieveSettings();
    // A stored 0 picks count-up; the field keeps 01:15 from the previous retrieve, and saving then
    // stores 0.
    m_settings.setTimerTime(0);
    m_page.retrieveSettings();
    EXPECT_TRUE(countUp()->isChecked());
    EXPECT_FALSE(timeField()->isEnabled());
    EXPECT_EQ(timeField()->currentText(), QStringLiteral("01:15"));

    EXPECT_TRUE(m_page.saveSettings());
    EXPECT_EQ(m_settings.getTimerTime(), 0u);
}

TEST_F(PollingPageTest, SavesTypedTimesAsSeconds)
{
    const std::pair<const char *, unsigned int> cases[] = {
        {"4:5", 245}, {"5:", 300}, {"5", 300}, {"1:00", 60}, {"01:00", 60}, {"99:59", 5999}, {"0:5", 5}};
    for (const auto &c : cases) {
        EXPECT_TRUE(saveCountDown(QLatin1String(c.first))) << c.first;
        EXPECT_EQ(m_settings.getTimerTime(), c.second) << c.first;
    }
}

TEST_F(PollingPageTest, ListEntriesAreTakenAsTheyAre)
{
    countDown()->setChecked(true);
    // 02:45 is picked from the preset list and is 2×60+45 = 165 seconds.
    timeField()->setCurrentIndex(timeField()->findText(QStringLiteral("02:45")));
    EXPECT_TRUE(m_page.saveSettings());
    EXPECT_EQ(m_settings.getTimerTime(), 165u);
}

TEST_F(PollingPageTest, EmptyOrZeroTimeIsRefusedAndThePreviousTimerKept)
{
    m_settings.setTimerTime(90);
    // Each text amounts to no time; each is refused with a prompt, keeps the previous 90 and marks
    // the field red.
    for (const char *text : {"", "0:0", ":", "00:"}) {
        m_answerer.answer(QDialogButtonBox::Ok);
        EXPECT_FALSE(saveCountDown(QLatin1String(text))) << text;
        EXPECT_EQ(m_settings.getTimerTime(), 90u) << text;
        EXPECT_EQ(timeField()->styleSheet(), QStringLiteral("border: 2px solid red"));
    }
    EXPECT_EQ(m_answerer.answeredCount(), 4);
    EXPECT_TRUE(m_answerer.seenTexts().first().contains(QStringLiteral("00:01 to 99:59")));

    // 0:01, the smallest time the prompt names, is accepted and clears the mark.
    EXPECT_TRUE(saveCountDown(QStringLiteral("0:01")));
    EXPECT_TRUE(timeField()->styleSheet().isEmpty());
}

TEST_F(PollingPageTest, TimeFieldRefusesWhatCanNeverBecomeATime)
{
    // Each pair is the keys typed and the text left: the key is dropped that would pass 99:59,
    // make the seconds 60, make the time all zero, add a second colon or a third minute digit, and
    // letters are dropped too.
    const std::pair<const char *, const char *> cases[] = {
        {"99:591", "99:59"}, {"0:60", "0:6"}, {"0:00", "0:0"}, {"1:2:3", "1:23"}, {"123", "12"}, {"a1:b5", "1:5"}};
    for (const auto &c : cases) {
        timeField()->lineEdit()->clear();
        QTest::keyClicks(timeField()->lineEdit(), QLatin1String(c.first));
        EXPECT_EQ(timeField()->currentText(), QLatin1String(c.second)) << c.first;
    }
}

TEST_F(PollingPageTest, SizeIsAppliedToTheToolbarAtOnceAndStored)
{
    // Index 0 stores false and makes the toolbar small; index 1 stores true and gives it normal
    // size.
    sizeList()->setCurrentIndex(0);
    EXPECT_TRUE(m_page.saveSettings());
    EXPECT_FALSE(m_settings.getToolBarSize());
    EXPECT_TRUE(m_toolbar.isSmall());
    sizeList()->setCurrentIndex(1);
    EXPECT_TRUE(m_page.saveSettings());
    EXPECT_TRUE(m_settings.getToolBarSize());
    EXPECT_TRUE(m_toolbar.isNormal());

    m_settings.setToolBarSize(false);
    m_page.retrieveSettings();
    EXPECT_EQ(sizeList()->currentIndex(), 0);
}

TEST_F(PollingPageTest, ResetLocationAsksTheToolbarToMoveAtOnce)
{
    // Reset must emit the signal once and change the stored position, top to 100 and left away
    // from 640.
    m_toolbar.toolbar.move(640, 480);
    m_settings.setToolBarLeft(640);
    m_settings.setToolBarTop(480);
    QSignalSpy reset(&m_settings, &TallyoSettings::resetLocationSignal);
    QTest::mouseClick(child<QPushButton>("reset"), Qt::LeftButton);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(m_settings.getToolBarTop(), 100);
    EXPECT_NE(m_settings.getToolBarLeft(), 640);
}

TEST_F(PollingPageTest, LanguageChangeReloadsTheStoredValues)
{
    m_settings.setTimerTime(75);
    m_page.retrieveSettings();
    timeField()->setEditText(QStringLiteral("03:00"));
    // A language change reloads from the settings, dropping the unsaved 03:00, and the list must
    // hold 16 entries afterwards.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&m_page, &change);
    EXPECT_EQ(timeField()->currentText(), QStringLiteral("01:15"));
    EXPECT_EQ(timeField()->count(), 16);
}

} // namespace
