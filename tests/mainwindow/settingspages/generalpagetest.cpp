/*
 * Tests for GeneralPage inside the settings dialog that SettingsWidgetFixture builds. They cover
 * the remote ID field's red mark and save refusal, saving of each control, the scan-status label
 * beside the frequency choices, refused keys in the validated fields, and renaming the course
 * through a real main window. The fixture's m_answerer answers the message boxes the page opens,
 * and answeredCount and seenTexts show which prompts appeared. Typed text goes through QTest key
 * clicks so the field validators judge each key, while setText is used where the test needs text
 * placed directly.
 */
#include "../mainwindowfixture.h"
#include "mainwindow/beepregexpvalidator.h"
#include "mainwindow/selectlanguage.h"
#include "mainwindow/settingspages/generalpage.h"
#include "settingswidgetfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

const QString kRedBorder = QStringLiteral("border: 2px solid red");

// Lookups are scoped to the page because other pages in the same dialog reuse object names.
class GeneralPageTest : public SettingsWidgetFixture
{
protected:
    GeneralPage *page() const { return m_dialog.findChild<GeneralPage *>(); }
    // The Gradebook page has a warning label of the same name.
    QLabel *warning() const { return page()->findChild<QLabel *>(QStringLiteral("warningLabel")); }
};

TEST_F(GeneralPageTest, RemoteIdCheckDigitMarksTheFieldAndSaveRefusesIt)
{
    m_dialog.displaySettingsWindow();
    // All eight digits are present, but the page judges the last one wrong, so the field is full
    // yet invalid.
    QTest::keyClicks(remoteField(), QStringLiteral("12345671"));
    EXPECT_TRUE(page()->isRemoteInvalid());
    EXPECT_EQ(remoteField()->styleSheet(), kRedBorder);
    EXPECT_FALSE(warning()->isHidden());
    EXPECT_EQ(warning()->styleSheet(), QStringLiteral("color: red"));

    // The answer is queued before the click so the refusal box gets closed; the dialog must stay
    // open and nothing be stored.
    m_answerer.answer(QDialogButtonBox::Ok);
    saveButton()->click();
    ASSERT_EQ(m_answerer.answeredCount(), 1);
    EXPECT_TRUE(m_answerer.seenTexts().first().contains(
        QStringLiteral("This is an invalid Remote ID.\nPlease enter a valid Remote ID or leave this field blank.")));
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_TRUE(m_settings.getInstructorRemoteId().isEmpty());

    // Correcting the last digit clears both marks.
    QTest::keyClick(remoteField(), Qt::Key_Backspace);
    // Ending in 0 turns the same digits into an ID the page accepts.
    QTest::keyClicks(remoteField(), QStringLiteral("0"));
    EXPECT_FALSE(page()->isRemoteInvalid());
    EXPECT_TRUE(remoteField()->styleSheet().isEmpty());
    EXPECT_TRUE(warning()->isHidden());
    saveButton()->click();
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_EQ(m_settings.getInstructorRemoteId(), QStringLiteral("12345670"));
}

TEST_F(GeneralPageTest, PartialIdIsUnmarkedButRefusedAndEmptyIsAllowed)
{
    m_dialog.displaySettingsWindow();
    // A partial ID is not marked while typing but is still refused, with a prompt, when saved,
    // whereas an empty field saves as no ID.
    QTest::keyClicks(remoteField(), QStringLiteral("1234"));
    EXPECT_TRUE(remoteField()->styleSheet().isEmpty());
    EXPECT_TRUE(warning()->isHidden());
    m_answerer.answer(QDialogButtonBox::Ok);
    EXPECT_FALSE(page()->saveSettings());
    EXPECT_EQ(m_answerer.answeredCount(), 1);

    remoteField()->selectAll();
    QTest::keyClick(remoteField(), Qt::Key_Delete);
    EXPECT_TRUE(page()->saveSettings());
    EXPECT_TRUE(m_settings.getInstructorRemoteId().isEmpty());
}

TEST_F(GeneralPageTest, StoredIdWithBadCheckDigitIsMarkedOnOpening)
{
    // An invalid ID already in the settings is shown unchanged and marked as soon as the dialog
    // opens.
    m_settings.setInstructorRemoteId(QStringLiteral("12345671"));
    m_dialog.displaySettingsWindow();
    EXPECT_EQ(remoteField()->text(), QStringLiteral("12345671"));
    EXPECT_TRUE(page()->isRemoteInvalid());
    EXPECT_FALSE(warning()->isHidden());
}

TEST_F(GeneralPageTest, SavesEveryControlWelcomeUpperCased)
{
    m_dialog.displaySettingsWindow();
    // The ! is refused, and so is the x, because "hi there" already fills the eight characters the
    // welcome field takes, as the ninth-character case below also shows.
    QTest::keyClicks(child<QLineEdit>("welcome"), QStringLiteral("hi there!x"));
    EXPECT_EQ(child<QLineEdit>("welcome")->text(), QStringLiteral("hi there"));
    child<QRadioButton>("f1D")->click();
    child<QRadioButton>("f2B")->click();
    child<QComboBox>("freqAlert")->setCurrentIndex(3);
    child<QCheckBox>("showLanguageSelection")->setChecked(true);
    child<QCheckBox>("preventAppNap")->setChecked(false);
    ASSERT_TRUE(page()->saveSettings());

    // The welcome text is stored upper-cased although it was typed in lower case.
    EXPECT_EQ(m_settings.getWelcome(), QStringLiteral("HI THERE"));
    EXPECT_EQ(m_settings.getFrequency(1), QLatin1Char('D'));
    EXPECT_EQ(m_settings.getFrequency(2), QLatin1Char('B'));
    EXPECT_EQ(m_settings.getFreqAlert(), 3u);
    EXPECT_TRUE(m_settings.getShowLanguageSelection());
    EXPECT_FALSE(m_settings.getPreventAppNap());
    // Saving without touching the remote ID must not flag it as changed.
    EXPECT_FALSE(m_dialog.m_instructorRemoteChanged);

    // Opening the dialog again must read the stored choices back into the controls.
    m_dialog.displaySettingsWindow();
    EXPECT_TRUE(child<QRadioButton>("f1D")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("f2B")->isChecked());
    EXPECT_EQ(child<QComboBox>("freqAlert")->currentIndex(), 3);
}

TEST_F(GeneralPageTest, ScanStatusIsShownBesideTheFrequencies)
{
    struct Case {
        unsigned int status;
        const char *text;
        const char *style;
        bool shown;
        bool groupEnabled;
    };
    // Each row gives a status code, the label text and colour it must produce, whether the label
    // shows and whether the frequency group can be changed; among these rows, status 1 hides the
    // label and only status 2 disables the group.
    const Case cases[] = {
        {0, "Plug the base in ...", "color: grey", true, true},
        {2, "Checking for nearby bases ...", "color: black", true, false},
        {3, "Selected frequency works properly", "color: green", true, true},
        {4, "Warning: this frequency is used by another device.\n Please change sub-frequencies", "color: red", true,
         true},
        {1, "Warning: this frequency is used by another device.\n Please change sub-frequencies", "color: red", false,
         true},
    };
    m_dialog.displaySettingsWindow();
    QLabel *label = child<QLabel>("scanFreq");
    for (const Case &c : cases) {
        m_dialog.setScanStatus(c.status);
        EXPECT_EQ(label->text(), QLatin1String(c.text)) << c.status;
        EXPECT_EQ(label->styleSheet(), QLatin1String(c.style)) << c.status;
        EXPECT_EQ(!label->isHidden(), c.shown) << c.status;
        EXPECT_EQ(child("freqGroupBox")->isEnabled(), c.groupEnabled) << c.status;
    }
    // Status 6 is not in the table; after 2 it must leave the label text and the disabled group as
    // status 2 set them.
    m_dialog.setScanStatus(2);
    m_dialog.setScanStatus(6);
    EXPECT_FALSE(child("freqGroupBox")->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("Checking for nearby bases ..."));
}

TEST_F(GeneralPageTest, EmptyCourseNameIsRefusedAndTheOldNameRestored)
{
    m_dialog.displaySettingsWindow();
    QLineEdit *course = child<QLineEdit>("courseName");
    EXPECT_EQ(course->text(), QStringLiteral("Biology"));
    // Blank text counts as empty: editCourseName refuses it and puts the old name back, but the
    // red border and warning stay and Save is disabled.
    course->setText(QStringLiteral("   "));
    EXPECT_FALSE(page()->editCourseName());
    EXPECT_EQ(course->text(), QStringLiteral("Biology"));
    EXPECT_EQ(course->styleSheet(), kRedBorder);
    EXPECT_EQ(child<QLabel>("warningCourse")->text(), QStringLiteral("Course name cannot be empty"));
    EXPECT_FALSE(saveButton()->isEnabled());

    // Leaving the field with the old name clears the error.
    EXPECT_TRUE(page()->editCourseName());
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_TRUE(child<QLabel>("warningCourse")->isHidden());
}

// A key the course-name or welcome-message field refuses beeps and marks the
// field red; the page adds no text of its own about it, and the language list
// names the languages as the settings store them.
TEST_F(GeneralPageTest, ARefusedKeyBeepsAndMarksTheFieldWithoutFurtherText)
{
    m_dialog.displaySettingsWindow();
    int beeps = 0;
    const auto countBeeps = [&beeps](QLineEdit *field) {
        // validator() hands back a const pointer, so the cast is needed to replace the beep with a
        // counter.
        auto *validator = const_cast<BeepRegExpValidator *>(qobject_cast<const BeepRegExpValidator *>(field->validator()));
        ASSERT_NE(validator, nullptr);
        validator->setBeep([&beeps] { ++beeps; });
    };
    QLineEdit *course = child<QLineEdit>("courseName");
    QLineEdit *welcome = child<QLineEdit>("welcome");
    QLabel *hint = child<QLabel>("welcomeLabel");
    countBeeps(course);
    countBeeps(welcome);

    EXPECT_TRUE(course->placeholderText().isEmpty());
    EXPECT_EQ(hint->text(), QStringLiteral("<html><head/><body><p>Displayed on student Tallyo remotes on power "
                                           "up</p></body></html>"));
    // Moves the cursor to the end without selecting, so the keys append.
    course->end(false);
    // Each parenthesis is refused with one beep, two in all, while the blank and the A are kept.
    QTest::keyClicks(course, QStringLiteral(" (A)"));
    EXPECT_EQ(course->text(), QStringLiteral("Biology A"));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(course->styleSheet(), kRedBorder);
    // A refused key adds no course warning text; only the border changes.
    EXPECT_TRUE(child<QLabel>("warningCourse")->isHidden());

    struct Case {
        const char *name;
        std::function<void()> type;
        QString kept;
    };
    // Each case types into the welcome field in a different way and gives the text that must
    // remain; each must beep exactly once and mark both the field and its hint label red.
    const Case cases[] = {
        {"typed accent",
         [welcome] {
             QTest::keyClicks(welcome, QStringLiteral("Ol"));
             // A key event whose text is an accented letter, delivered straight to the field.
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Aacute, Qt::NoModifier, QStringLiteral("\u00e1"));
             QCoreApplication::sendEvent(welcome, &press);
         },
         QStringLiteral("Ol")},
        {"composed accent",
         [welcome] {
             QTest::keyClicks(welcome, QStringLiteral("Ol"));
             // A preedit string followed by a commit of the accented letter; the committed text
             // must meet the same refusal as a typed key.
             QInputMethodEvent preedit(QStringLiteral("\u00b4"), {});
             QCoreApplication::sendEvent(welcome, &preedit);
             QInputMethodEvent commit;
             commit.setCommitString(QStringLiteral("\u00e1"));
             QCoreApplication::sendEvent(welcome, &commit);
         },
         QStringLiteral("Ol")},
        {"ninth character", [welcome] { QTest::keyClicks(welcome, QStringLiteral("WELCOME1X")); },
         QStringLiteral("WELCOME1")},
    };
    for (const Case &c : cases) {
        // Clearing the field and zeroing the counter keep each case's beep count and text
        // separate.
        welcome->clear();
        beeps = 0;
        c.type();
        EXPECT_EQ(welcome->text(), c.kept) << c.name;
        EXPECT_EQ(beeps, 1) << c.name;
        EXPECT_EQ(welcome->styleSheet(), kRedBorder) << c.name;
        EXPECT_EQ(hint->styleSheet(), QStringLiteral("color: red")) << c.name;
    }

    auto *languages = child<QComboBox>("selectLanguage");
    // The list must hold exactly these two entries, in this order.
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->itemText(0), QStringLiteral("English"));
    EXPECT_EQ(languages->itemText(1), QStringLiteral("Portuguese"));
}

TEST(GeneralPageRename, RenamesThroughTheMainWindowOrExplainsWhyNot)
{
    // Two course folders, with Biology current; the dialog is given a real main window and toolbar
    // so that a rename reaches them.
    MainWindowFixture fixture({QStringLiteral("Biology"), QStringLiteral("Chemistry")}, QStringLiteral("Biology"));
    MainWindow *window = fixture.build();
    ASSERT_EQ(fixture.settings.getCourseName(), QStringLiteral("Biology"));
    PollingToolbar toolbar(fixture.settings);
    toolbar.toolbar.show();
    SettingsWidget dialog(&fixture.settings, &fixture.variables, window, nullptr, nullptr, nullptr, nullptr,
                          &toolbar.toolbar);
    // Counts rename notifications; exactly one is expected, carrying the trimmed name.
    QSignalSpy renamed(&fixture.settings, &TallyoSettings::onCourseNameEditedSignal);
    dialog.displaySettingsWindow();
    auto *page = dialog.findChild<GeneralPage *>();
    auto *course = dialog.findChild<QLineEdit *>(QStringLiteral("courseName"));
    auto *message = dialog.findChild<QLabel *>(QStringLiteral("warningCourse"));

    course->setText(QStringLiteral("Chemistry"));
    // A name that already exists is refused but left in the field, and the dialog records the
    // error.
    EXPECT_FALSE(page->editCourseName());
    EXPECT_EQ(message->text(), QStringLiteral("The course already exists"));
    EXPECT_EQ(course->text(), QStringLiteral("Chemistry"));
    EXPECT_TRUE(dialog.m_courseNameError);

    // The surrounding blanks stay in the field but are trimmed for the folder, the stored name and
    // the signal.
    course->setText(QStringLiteral(" Botany "));
    EXPECT_TRUE(page->editCourseName());
    EXPECT_EQ(message->text(), QStringLiteral("Course successfully renamed"));
    EXPECT_EQ(message->styleSheet(), QStringLiteral("color: green"));
    EXPECT_EQ(course->text(), QStringLiteral(" Botany "));
    EXPECT_FALSE(dialog.m_courseNameError);
    EXPECT_TRUE(QFileInfo(fixture.folder.filePath(QStringLiteral("Classes/Botany"))).isDir());
    EXPECT_EQ(fixture.settings.getCourseName(), QStringLiteral("Botany"));
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.first().first().toString(), QStringLiteral("Botany"));
    // The fixture's list texts must include the new name after the rename.
    EXPECT_TRUE(fixture.listTexts().contains(QStringLiteral("Botany")));
}

} // namespace

TEST_F(GeneralPageTest, OffersNothingThatDoesNothingOnThisSystem)
{
    m_dialog.displaySettingsWindow();
    // The preventAppNap box is expected to be hidden on the system running the tests.
    EXPECT_TRUE(child<QCheckBox>("preventAppNap")->isHidden());
}
