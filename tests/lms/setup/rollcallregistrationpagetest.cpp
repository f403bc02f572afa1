/*
 * Tests the roll-call registration settings page by finding its child widgets by object name. Each
 * test gets a temporary working folder with a Chemistry course, settings pointed at that course,
 * and the page built over those settings. A test either sets values on the settings and calls
 * retrieveSettings to push them into the widgets, or edits the widgets and calls saveSettings to
 * copy them back. savePersistence then writes them to the course's config.csv. A language-change
 * event must retranslate the page and show the stored choices again, dropping unsaved edits.
 */
#include "lms/setup/rollcallregistrationpage.h"

#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTranslator>

namespace {

class RollCallRegistrationPageTest : public ::testing::Test
{
protected:
    RollCallRegistrationPageTest()
    {
        // The SessionData folder must exist before the course path is set, because savePersistence
        // later writes config.csv inside it.
        QDir().mkpath(m_folder.filePath(QStringLiteral("Classes/Chemistry/SessionData")));
        m_settings.setCurrentCoursePath(m_folder.filePath(QStringLiteral("Classes/Chemistry")));
    }
    // findChild searches all of the page's descendants and returns null when no widget of that
    // type and name exists. A renamed widget therefore makes these tests dereference a null
    // pointer instead of failing an expectation.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return m_page.findChild<T *>(QLatin1String(name));
    }
    QRadioButton *radio(const char *name) const { return child<QRadioButton>(name); }
    QLineEdit *seconds() const { return child<QLineEdit>("seconds"); }

    // Members are built in declaration order. The folder comes first, then the variables the
    // settings read, then the settings, then the page that holds the settings' address. Reordering
    // them would hand the page an unbuilt settings object.
    TempWorkingFolder m_folder;
    TallyoVariables m_variables;
    TallyoSettings m_settings{&m_variables};
    RollCallRegistrationPage m_page{&m_settings};
};

TEST_F(RollCallRegistrationPageTest, StartsWithTheDefaultsUntilFilled)
{
    // Before any retrieveSettings, the page shows name, 30 seconds and hold.
    EXPECT_TRUE(radio("name")->isChecked());
    EXPECT_EQ(seconds()->text(), QStringLiteral("30"));
    EXPECT_TRUE(radio("holdStudent")->isChecked());
    auto *group = radio("name")->group();
    ASSERT_NE(group, nullptr);
    // The details radios share one button group with ids 1, 2 and 3. These are the same numbers
    // setLMSRegFlags takes for Name, ID and NameAndID in the next test. The drop/hold radios form
    // a second, separate group.
    EXPECT_EQ(group->id(radio("name")), 1);
    EXPECT_EQ(group->id(radio("studentID")), 2);
    EXPECT_EQ(group->id(radio("nameAndID")), 3);
    EXPECT_EQ(radio("dropStudent")->group(), radio("holdStudent")->group());
    EXPECT_NE(radio("dropStudent")->group(), group);
    // The seconds label is drawn three points smaller than the page font.
    EXPECT_EQ(child<QLabel>("secondsLabel")->font().pointSize(), m_page.font().pointSize() - 3);
    EXPECT_EQ(child<QGroupBox>("groupBox_2")->title(), QStringLiteral("In-class (roll call) registration"));
}

TEST_F(RollCallRegistrationPageTest, FillsAndSavesEachSettingAsStored)
{
    struct Case {
        const char *details;
        const char *detailsButton;
        int seconds;
        const char *students;
        const char *studentsButton;
    };
    const Case cases[] = {
        {"ID", "studentID", 45, "Drop", "dropStudent"},
        {"Name", "name", 0, "Hold", "holdStudent"},
        {"NameAndID", "nameAndID", 999, "Drop", "dropStudent"},
    };
    for (const Case &c : cases) {
        // Maps each detail name to its flag: Name is 1, ID is 2, NameAndID is 3.
        m_settings.setLMSRegFlags(c.details == QLatin1String("ID") ? 2 : c.details == QLatin1String("Name") ? 1 : 3);
        m_settings.setLMSRegSeconds(c.seconds);
        m_settings.setLMSRegStudentsDrop(c.students == QLatin1String("Drop"));
        // retrieveSettings overwrites every widget on each pass. So each case also checks that the
        // previous case left nothing behind, for example 999 replacing 0.
        m_page.retrieveSettings();
        EXPECT_TRUE(radio(c.detailsButton)->isChecked()) << c.details;
        EXPECT_EQ(seconds()->text(), QString::number(c.seconds));
        EXPECT_TRUE(radio(c.studentsButton)->isChecked()) << c.students;
    }

    radio("nameAndID")->setChecked(true);
    seconds()->setText(QStringLiteral("12"));
    radio("holdStudent")->setChecked(true);
    // saveSettings only copies the widgets into the settings object; savePersistence writes the
    // file. The details flag is stored by name (NameAndID) and the student choice as Hold or Drop.
    EXPECT_TRUE(m_page.saveSettings());
    ASSERT_TRUE(m_settings.savePersistence(m_settings.getCurrentCoursePath()));
    const QString config = QString::fromUtf8(m_folder.readFile(QStringLiteral("Classes/Chemistry/SessionData/config.csv")));
    EXPECT_TRUE(config.contains(QStringLiteral("\"CLASSREGISTRATIONDetails\",\"NameAndID\""))) << config.toStdString();
    EXPECT_TRUE(config.contains(QStringLiteral("\"CLASSREGISTRATIONSeconds\",\"12\"")));
    EXPECT_TRUE(config.contains(QStringLiteral("\"CLASSREGISTRATIONStudents\",\"Hold\"")));
}

TEST_F(RollCallRegistrationPageTest, SecondsTakeUpToThreeDigitsAndAnEmptyFieldSavesZero)
{
    struct Case {
        QString typed;
        QString shown;
    };
    // Expected shown text for each typed string: at most three digits are kept and other
    // characters are dropped. So "1234" shows "123", "4a-5 " shows "45", and "x" leaves the field
    // empty.
    const Case cases[] = {
        {QStringLiteral("0"), QStringLiteral("0")},      {QStringLiteral("999"), QStringLiteral("999")},
        {QStringLiteral("1234"), QStringLiteral("123")}, {QStringLiteral("4a-5 "), QStringLiteral("45")},
        {QStringLiteral("x"), QString()},
    };
    for (const Case &c : cases) {
        seconds()->clear();
        QTest::keyClicks(seconds(), c.typed);
        EXPECT_EQ(seconds()->text(), c.shown) << c.typed.toStdString();
    }
    // The setting is preset to 30, so reading back 0 can only come from saving the cleared field.
    m_settings.setLMSRegSeconds(30);
    seconds()->clear();
    m_page.saveSettings();
    EXPECT_EQ(m_settings.getLMSRegSeconds(), 0);
}

TEST_F(RollCallRegistrationPageTest, LanguageSwitchRetranslatesAndShowsTheStoredChoicesAgain)
{
    m_settings.setLMSRegFlags(2);
    m_settings.setLMSRegSeconds(20);
    m_settings.setLMSRegStudentsDrop(true);
    m_page.retrieveSettings();
    // These are unsaved edits made after retrieval (name and 7 seconds). The language change must
    // discard them.
    radio("name")->setChecked(true);
    seconds()->setText(QStringLiteral("7"));

    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&translator);
    // Outside a running event loop the switch is announced by hand.
    QEvent change(QEvent::LanguageChange);
    // No event loop runs here, so installing the translator alone would not reach the page; the
    // LanguageChange event is sent directly.
    QCoreApplication::sendEvent(&m_page, &change);
    EXPECT_EQ(radio("studentID")->text(), QStringLiteral("ID do aluno"));
    EXPECT_EQ(child<QLabel>("secondsLabel")->text(), QStringLiteral("segundos"));
    // After retranslation the widgets show the stored ID, 20 and drop, not the edited name and 7.
    EXPECT_TRUE(radio("studentID")->isChecked());
    EXPECT_EQ(seconds()->text(), QStringLiteral("20"));
    EXPECT_TRUE(radio("dropStudent")->isChecked());
    QCoreApplication::removeTranslator(&translator);
    // Removing the translator and sending the same event again restores the English text.
    QCoreApplication::sendEvent(&m_page, &change);
    EXPECT_EQ(radio("studentID")->text(), QStringLiteral("Student ID"));
}

} // namespace
