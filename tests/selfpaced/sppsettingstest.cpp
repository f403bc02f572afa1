/*
 * Tests the self-paced polling settings dialog by filling its widgets through their object names
 * and checking what it validates, shows and records. The fixture makes a course folder inside a
 * temporary working folder and points the settings at it. It writes two answer keys there: one
 * with three questions and one with none. Warnings and file choosers that the dialog opens are
 * answered by a ModalScript queued before the triggering click, and waitFor then blocks until the
 * script reports it is finished. A separate test covers MinuteValidator on its own.
 */
#include "answerkeyfiles.h"
#include "qtprinting.h"
#include "selfpaced/minutevalidator.h"
#include "selfpaced/sppsettings.h"
#include "settings/tallyosettings.h"
#include "support/modalscript.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include <functional>

namespace {

class SppSettingsTest : public ::testing::Test
{
public:
    // Runs before every test. The key files must exist before a dialog is built, because several
    // cases give bare file names and expect them back as paths inside the course folder.
    SppSettingsTest()
    {
        QDir().mkpath(course());
        settings.setCurrentCoursePath(course());
        answerkeyfiles::writeKey(course() + QStringLiteral("/quiz.sqlite"),
                                 {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B"), 1}, {3, QStringLiteral("C"), 1}});
        answerkeyfiles::writeKey(course() + QStringLiteral("/empty.sqlite"), {});
    }

    QString course() const { return folder.filePath(QStringLiteral("Course")); }

    // Looks a widget up by object name. findChild gives a null pointer for an unknown name, and
    // the helpers below use the result unchecked, so every name here must match the dialog's
    // widgets exactly.
    template <typename T>
    static T *child(SppSettings &d, const char *name)
    {
        return d.findChild<T *>(QLatin1String(name));
    }
    static void click(SppSettings &d, const char *radio) { child<QRadioButton>(d, radio)->click(); }
    // Sets the text directly, and QLineEdit does not validate text set this way.
    // TheMinutesFieldRefusesASecondDigitAbove59 types real keys for that reason.
    static void type(SppSettings &d, const char *field, const QString &text)
    {
        child<QLineEdit>(d, field)->setText(text);
    }
    // Chooses the stop-at mode and sets a clock time msecs from now. The minimum is lowered to
    // midnight first, because QTimeEdit clamps an earlier time up to its minimum, which the dialog
    // keeps about a minute ahead. For example, -60000 gives a time one minute in the past, which
    // only gets through once the minimum is 00:00.
    static void stopIn(SppSettings &d, int msecs)
    {
        click(d, "stopPollingAtRadio");
        auto *time = child<QTimeEdit>(d, "timeEdit");
        time->setMinimumTime(QTime(0, 0));
        time->setTime(QTime::currentTime().addMSecs(msecs));
    }

    // Declared first, so it is constructed before and destroyed after the settings and the script.
    TempWorkingFolder folder;
    TallyoSettings settings;
    // Queued replies for the modal windows the dialog opens. Each seenTexts entry holds a window's
    // title and text joined by a newline, as the checks below expect.
    ModalScript script;
};

// One row of the table in StartingChecksTheEntriesInOrder: a name for the trace, the widget edits
// to make, and the code validateSettings must return. A code of 0 means the entries pass; any
// negative code picks a warning from the messages map.
struct Case {
    const char *name;
    std::function<void(SppSettings &, SppSettingsTest &)> fill;
    int code;
    int duration = 0;     // for code 0
    int questions = 0;    // for code 0
    QString keyFile;      // for code 0, relative to the course folder
};

} // namespace

// Every case uses a fresh dialog, and the expected code shows which check fires first. For
// example, "no key and two zeros" keeps the default no-time-limit mode, so no time check fails and
// the count of 00 yields -4. "pressed at once" keeps the default answer-key mode with the file
// name left empty and yields -5.
TEST_F(SppSettingsTest, StartingChecksTheEntriesInOrder)
{
    // Codes -5 and -6 share one message, so the two can only be told apart through
    // validateSettings, not through the warning text.
    const QString chooseKey = QStringLiteral("Please choose an answer key.");
    const QList<Case> cases = {
        {"pressed at once", [](SppSettings &, SppSettingsTest &) {}, -5},
        {"30 minutes", [](SppSettings &d, SppSettingsTest &) {
             // 30 minutes gives 30 × 60 = 1800 seconds. With no answer key, the question count 5
             // comes from the field and answerKeyFileName stays a null string.
             click(d, "openPollingForRadio");
             type(d, "minutesLineEdit", QStringLiteral("30"));
             click(d, "noAnswerKeyRadio");
             type(d, "qNumLineEdit", QStringLiteral("5"));
         }, 0, 1800, 5},
        {"one hour", [](SppSettings &d, SppSettingsTest &) {
             // One hour gives 3600 seconds, and the three-row quiz key gives three questions. The
             // bare name is expected back as a path in the course folder.
             click(d, "openPollingForRadio");
             type(d, "hoursLineEdit", QStringLiteral("1"));
             type(d, "answerKeyFilenameLineEdit", QStringLiteral("quiz.sqlite"));
         }, 0, 3600, 3, QStringLiteral("quiz.sqlite")},
        {"hours and minutes empty", [](SppSettings &d, SppSettingsTest &) { click(d, "openPollingForRadio"); }, -1},
        {"zero hours and zero minutes", [](SppSettings &d, SppSettingsTest &) {
             click(d, "openPollingForRadio");
             type(d, "hoursLineEdit", QStringLiteral("0"));
             type(d, "minutesLineEdit", QStringLiteral("0"));
         }, -2},
        {"zero hours, minutes empty", [](SppSettings &d, SppSettingsTest &) {
             click(d, "openPollingForRadio");
             type(d, "hoursLineEdit", QStringLiteral("0"));
         }, -2},
        {"a stop time earlier today", [](SppSettings &d, SppSettingsTest &) { stopIn(d, -60000); }, -3},
        {"a stop time less than a second ahead", [](SppSettings &d, SppSettingsTest &) { stopIn(d, 400); }, -3},
        {"no key and two zeros", [](SppSettings &d, SppSettingsTest &) {
             // Two zeros are still zero, so -4. In the next case the same field with 07 is read as
             // 7.
             click(d, "noAnswerKeyRadio");
             type(d, "qNumLineEdit", QStringLiteral("00"));
         }, -4},
        {"no key and seven questions, the file field ignored", [](SppSettings &d, SppSettingsTest &) {
             // The file field is filled first to show that, once the no-key radio is chosen, a
             // name that exists nowhere does not lead to -6.
             type(d, "answerKeyFilenameLineEdit", QStringLiteral("nonsense"));
             click(d, "noAnswerKeyRadio");
             type(d, "qNumLineEdit", QStringLiteral("07"));
         }, 0, 0, 7},
        {"key mode ignores the question count", [](SppSettings &d, SppSettingsTest &t) {
             // The zero count is typed while its field is enabled, then the answer-key mode is
             // chosen again. The count then comes from the key, three, and the 00 is ignored. An
             // absolute key path is expected back unchanged.
             click(d, "noAnswerKeyRadio");
             type(d, "qNumLineEdit", QStringLiteral("00"));
             click(d, "answerKeyRadio");
             type(d, "answerKeyFilenameLineEdit", t.course() + QStringLiteral("/quiz.sqlite"));
         }, 0, 0, 3, QStringLiteral("quiz.sqlite")},
        {"a file name ending in capitals", [](SppSettings &d, SppSettingsTest &t) {
             // The copy has the same content as quiz.sqlite, so the -6 comes from the upper-case
             // extension alone, not from what the key holds.
             QFile::copy(t.course() + QStringLiteral("/quiz.sqlite"), t.course() + QStringLiteral("/caps.SQLITE"));
             type(d, "answerKeyFilenameLineEdit", QStringLiteral("caps.SQLITE"));
         }, -6},
        {"a missing key", [](SppSettings &d, SppSettingsTest &) {
             type(d, "answerKeyFilenameLineEdit", QStringLiteral("missing.sqlite"));
         }, -6},
        {"a mis-cased key name", [](SppSettings &d, SppSettingsTest &) {
             // The name differs from quiz.sqlite only in its first letter, and the case expects
             // -6, so the name must match case-sensitively.
             type(d, "answerKeyFilenameLineEdit", QStringLiteral("Quiz.sqlite"));
         }, -6},
        {"a key without questions", [](SppSettings &d, SppSettingsTest &) {
             // The file exists but has no question rows, which also counts as not choosing a key.
             type(d, "answerKeyFilenameLineEdit", QStringLiteral("empty.sqlite"));
         }, -6},
    };
    const QMap<int, QString> messages = {
        {-1, QStringLiteral("Please enter a value in Hours and/or Minutes field(s).")},
        {-2, QStringLiteral("Please enter a numeric value greater than zero in Hours and/or Minutes field(s).")},
        {-3, QStringLiteral("You must choose a stop time that is later than the current time.")},
        {-4, QStringLiteral("Please enter a numeric value greater than zero in the Number of Questions field.")},
        {-5, chooseKey},
        {-6, chooseKey},
    };
    // Saved so that after the loop the test can check no case, including the key-file checks,
    // leaves the process in another current directory.
    const QString previousCurrent = QDir::currentPath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SppSettings dialog(&settings);
        dialog.show();
        c.fill(dialog, *this);
        // validateSettings is called directly first. The Ok click below must then show the warning
        // that belongs to the same code.
        EXPECT_EQ(dialog.validateSettings(), c.code);

        // The reply is queued before clicking, because the warning is modal and appears while the
        // click is still being handled. For code 0 no reply is queued.
        if (c.code != 0)
            script.pressButton(QDialogButtonBox::Ok);
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        ASSERT_TRUE(waitFor([this] { return script.finished(); }));
        if (c.code != 0) {
            EXPECT_EQ(script.seenTexts().last(), QStringLiteral("Self-Paced Polling\n") + messages.value(c.code));
            EXPECT_FALSE(dialog.pollingRequested);
            // After a warning the dialog stays open with pollingRequested false, so the entries
            // can be corrected.
            EXPECT_TRUE(dialog.isVisible());
            continue;
        }
        EXPECT_TRUE(dialog.pollingRequested);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.pollingDurationSeconds, c.duration);
        EXPECT_EQ(dialog.quizQuestionCount, c.questions);
        // Bare key names are expected back prefixed with the course folder. With no key, the field
        // must be a null string.
        EXPECT_EQ(dialog.answerKeyFileName,
                  c.keyFile.isEmpty() ? QString() : course() + QLatin1Char('/') + c.keyFile);
    }
    EXPECT_EQ(QDir::currentPath(), previousCurrent);
}

// Runs without show() and goes through startPollingClicked rather than the Ok button. Only whole
// seconds to the stop time count, so two minutes ahead may give 119 once part of a second has
// passed. secondsToStopTime must hold the same value.
TEST_F(SppSettingsTest, AStopTimeTwoMinutesAheadGivesItsWholeSeconds)
{
    SppSettings dialog(&settings);
    stopIn(dialog, 120000);
    type(dialog, "answerKeyFilenameLineEdit", QStringLiteral("quiz.sqlite"));
    dialog.startPollingClicked();
    ASSERT_TRUE(dialog.pollingRequested);
    EXPECT_GE(dialog.pollingDurationSeconds, 119);
    EXPECT_LE(dialog.pollingDurationSeconds, 120);
    EXPECT_EQ(dialog.secondsToStopTime, dialog.pollingDurationSeconds);
}

TEST_F(SppSettingsTest, InitialStatesAndRadioButtons)
{
    SppSettings dialog(&settings);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Self-Paced Polling Settings"));
    EXPECT_TRUE(child<QRadioButton>(dialog, "noTimeLimitRadio")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "answerKeyRadio")->isChecked());
    EXPECT_EQ(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->text(),
              QStringLiteral("Start Polling"));
    auto *time = child<QTimeEdit>(dialog, "timeEdit");
    // The time edit's minimum is expected about one minute after now. The 58 to 60 window allows
    // for time passing since the dialog was built and for whole-second rounding.
    const int lead = QTime::currentTime().secsTo(time->minimumTime());
    EXPECT_GE(lead, 58);
    EXPECT_LE(lead, 60);
    EXPECT_EQ(time->time(), time->minimumTime());

    struct Enabled {
        const char *radio;
        QStringList on;
        QStringList off;
    };
    // The steps run in order on one dialog, so each one checks the state left by clicking its
    // radio after the earlier ones. Each step lists the widgets that must then be enabled and
    // those that must be disabled.
    const QList<Enabled> steps = {
        {"openPollingForRadio", {"hoursLineEdit", "minutesLineEdit"}, {"timeEdit"}},
        {"stopPollingAtRadio", {"timeEdit"}, {"hoursLineEdit", "minutesLineEdit"}},
        {"noTimeLimitRadio", {}, {"hoursLineEdit", "minutesLineEdit", "timeEdit"}},
        {"noAnswerKeyRadio", {"qNumLineEdit"}, {"answerKeyFilenameLineEdit", "browseButton"}},
        {"answerKeyRadio", {"answerKeyFilenameLineEdit", "browseButton"}, {"qNumLineEdit"}},
    };
    for (const Enabled &step : steps) {
        SCOPED_TRACE(step.radio);
        click(dialog, step.radio);
        for (const QString &name : step.on)
            EXPECT_TRUE(dialog.findChild<QWidget *>(name)->isEnabled()) << name.toStdString();
        for (const QString &name : step.off)
            EXPECT_FALSE(dialog.findChild<QWidget *>(name)->isEnabled()) << name.toStdString();
    }
}

// Typed with real key clicks so the fields' validators act. Typing 75 stops at 7 because 75 is
// above 59, and the hours field, typed 12, is expected to keep only 1.
TEST_F(SppSettingsTest, TheMinutesFieldRefusesASecondDigitAbove59)
{
    SppSettings dialog(&settings);
    dialog.show();
    click(dialog, "openPollingForRadio");
    auto *minutes = child<QLineEdit>(dialog, "minutesLineEdit");
    QTest::keyClicks(minutes, QStringLiteral("75"));
    EXPECT_EQ(minutes->text(), QStringLiteral("7"));
    auto *hours = child<QLineEdit>(dialog, "hoursLineEdit");
    QTest::keyClicks(hours, QStringLiteral("12"));
    EXPECT_EQ(hours->text(), QStringLiteral("1"));
}

TEST(MinuteValidator, AcceptsZeroTo59)
{
    // Empty input is Intermediate, so the field can be cleared while editing. A leading zero
    // passes (05), and a value over 59, more than two digits or a non-digit is Invalid.
    const QList<QPair<QString, QValidator::State>> cases = {
        {QString(), QValidator::Intermediate}, {QStringLiteral("0"), QValidator::Acceptable},
        {QStringLiteral("05"), QValidator::Acceptable}, {QStringLiteral("59"), QValidator::Acceptable},
        {QStringLiteral("60"), QValidator::Invalid}, {QStringLiteral("99"), QValidator::Invalid},
        {QStringLiteral("123"), QValidator::Invalid}, {QStringLiteral("a"), QValidator::Invalid},
    };
    MinuteValidator validator;
    for (const auto &c : cases) {
        QString input = c.first;
        // The cursor is placed at the end of the text, as it would be after typing the last
        // character.
        int pos = input.size();
        EXPECT_EQ(validator.validate(input, pos), c.second) << c.first.toStdString();
    }
}

TEST_F(SppSettingsTest, BrowseFillsOrClearsTheFileField)
{
    SppSettings dialog(&settings);
    dialog.show();
    auto *field = child<QLineEdit>(dialog, "answerKeyFilenameLineEdit");
    // Queues the file choice before the click, so the file dialog opened by the browse button is
    // answered with this absolute path. The dialog's title and filter text are checked below.
    script.chooseFile(course() + QStringLiteral("/quiz.sqlite"));
    child<QPushButton>(dialog, "browseButton")->click();
    ASSERT_TRUE(waitFor([this] { return script.finished(); }));
    EXPECT_EQ(field->text(), course() + QStringLiteral("/quiz.sqlite"));
    EXPECT_TRUE(script.seenTexts().last().startsWith(QStringLiteral("Select Answer Key\n")));
    EXPECT_TRUE(script.seenTexts().last().endsWith(QStringLiteral("\nSqllite files (*.sqlite)")));

    // An empty choice, as getOpenFileName-style dialogs give on cancel, must clear the field
    // rather than keep the earlier path.
    script.chooseFile(QString());
    child<QPushButton>(dialog, "browseButton")->click();
    ASSERT_TRUE(waitFor([this] { return script.finished(); }));
    EXPECT_TRUE(field->text().isEmpty());
}

TEST_F(SppSettingsTest, CancelRequestsNothing)
{
    // Cancel is clicked with a valid key entered, so the missing request comes from the button and
    // not from failed validation.
    SppSettings dialog(&settings);
    dialog.show();
    type(dialog, "answerKeyFilenameLineEdit", QStringLiteral("quiz.sqlite"));
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.pollingRequested);
}
