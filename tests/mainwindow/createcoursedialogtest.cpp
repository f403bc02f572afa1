/*
 * Checks the create-course dialog against a Classes folder inside a temporary working folder. Each
 * test sets the name field, calls createButtonClicked or createNewCourse, and compares the
 * dialog's result, error label, field style and the folder tree before and after. An accepted name
 * produces exactly the course tree, with an empty RemoteID.csv and a commented roster. A refused
 * name leaves the tree unchanged, and typing into the field then clears the red border and hides
 * the label. The length limit is counted in UTF-8 bytes, and forbidden characters are dropped as
 * they are typed.
 */
#include "mainwindow/createcoursedialog.h"
#include "support/tempworkingfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

struct DialogFixture {
    // Members are built in order: folder, then classes from its path, then the dialog with a
    // pointer to classes. This constructor body runs last, so the Classes folder is created on
    // disk only after the dialog exists.
    DialogFixture()
        : classes(folder.filePath(QStringLiteral("Classes")))
    {
        QDir().mkpath(classes.absolutePath());
    }
    TempWorkingFolder folder;
    QDir classes;
    CreateCourseDialog dialog{&classes, nullptr};
};

// Lists every entry below root, hidden ones included, as sorted relative paths so that two trees
// compare as plain lists.
QStringList treeOf(const QString &root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(root).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

} // namespace

TEST(CreateCourseDialog, CreatesExactlyTheCourseTree)
{
    DialogFixture f;
    // The spaces around the name are trimmed before the folder is made and the name stored as the
    // last course.
    f.dialog.nameField()->setText(QStringLiteral("  Biology 101  "));
    f.dialog.createButtonClicked();

    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.dialog.getLastCourse(), QStringLiteral("Biology 101"));
    // After a success, the field is cleared for the next course.
    EXPECT_TRUE(f.dialog.nameField()->text().isEmpty());
    const QString course = f.classes.absoluteFilePath(QStringLiteral("Biology 101"));
    EXPECT_EQ(treeOf(course), (QStringList{QStringLiteral("Images"), QStringLiteral("SessionData"),
                                           QStringLiteral("SessionData/RemoteID.csv"), QStringLiteral("roster.txt")}));
    // RemoteID.csv is created empty.
    EXPECT_EQ(QFileInfo(course + QStringLiteral("/SessionData/RemoteID.csv")).size(), 0);

    QFile roster(course + QStringLiteral("/roster.txt"));
    ASSERT_TRUE(roster.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(roster.readAll());
    ASSERT_TRUE(text.endsWith(QLatin1Char('\n')));
    // The trailing newline is dropped before splitting. This gives 12 lines rather than 13 with an
    // empty last one.
    const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines.at(0), QStringLiteral("!"));
    EXPECT_EQ(lines.at(1), QStringLiteral("! This file is used ONLY if you use the GENERAL CMS option."));
    EXPECT_EQ(lines.at(6), QStringLiteral("! Lastname, Firstname, StudentID"));
    EXPECT_TRUE(lines.at(8).startsWith(QStringLiteral("! An example line is listed below for the student ")));
    EXPECT_TRUE(lines.at(8).endsWith(QStringLiteral(" with")));
    EXPECT_EQ(lines.at(9), QStringLiteral("! unique id jsample."));
    EXPECT_EQ(lines.at(10), QStringLiteral("!"));
    EXPECT_EQ(lines.at(11), QStringLiteral("Sample, Jane, jsample"));
}

TEST(CreateCourseDialog, RefusalsShowTheirMessageAndWriteNothing)
{
    struct Case {
        QString name;
        QString message;
        QString fieldAfter;
    };
    // The name is 256 ASCII characters, one over the limit. fieldAfter shows how each refusal
    // leaves the field: blank text is cleared, and other names remain trimmed.
    const QString tooLong(256, QLatin1Char('x'));
    const QList<Case> cases = {
        {QStringLiteral("   "), QStringLiteral("Course name cannot be blank."), QString()},
        {tooLong, QStringLiteral("Course name is too long (max 255 characters)."), tooLong},
        {QStringLiteral(" Existing "), QStringLiteral("Course already exists."), QStringLiteral("Existing")},
        {QStringLiteral("existing-file"), QStringLiteral("Course already exists."), QStringLiteral("existing-file")},
    };
    for (const Case &c : cases) {
        DialogFixture f;
        f.classes.mkdir(QStringLiteral("Existing"));
        // A file named existing-file blocks that name just as a folder does.
        f.folder.writeFile(QStringLiteral("Classes/existing-file"), "x");
        const QStringList before = treeOf(f.classes.absolutePath());

        f.dialog.nameField()->setText(c.name);
        f.dialog.createButtonClicked();

        EXPECT_NE(f.dialog.result(), QDialog::Accepted);
        EXPECT_EQ(f.dialog.errorLabel()->text(), c.message);
        EXPECT_FALSE(f.dialog.errorLabel()->isHidden());
        EXPECT_EQ(f.dialog.nameField()->styleSheet(), QStringLiteral("border: 2px solid red"));
        EXPECT_EQ(f.dialog.nameField()->text(), c.fieldAfter);
        // No refusal changes the tree below Classes.
        EXPECT_EQ(treeOf(f.classes.absolutePath()), before);

        // Typing clears the marks again.
        QTest::keyClick(f.dialog.nameField(), Qt::Key_A);
        EXPECT_EQ(f.dialog.nameField()->styleSheet(), QStringLiteral("border: 2px solid grey"));
        EXPECT_TRUE(f.dialog.errorLabel()->isHidden());
    }
}

// The limit is the file system's: 255 bytes of the name in UTF-8.
TEST(CreateCourseDialog, TheNameLimitIs255BytesOfUtf8)
{
    struct Case {
        const char *what;
        QString name;
        bool accepted;
    };
    const QString e = QStringLiteral("\u00e9");  // two bytes
    const QString cjk = QStringLiteral("\u6f22"); // three bytes
    // The cases sit on each side of 255 bytes. 127 × 2 + 1 = 255 is accepted, 128 × 2 = 256 is
    // refused, and 85 × 3 = 255 is accepted. 201 × 2 + 8 = 410 bytes is refused even though it is
    // only 209 characters.
    const QList<Case> cases = {
        {"255 ASCII letters", QString(255, QLatin1Char('y')), true},
        {"256 ASCII letters", QString(256, QLatin1Char('y')), false},
        {"127 accented letters and one ASCII: 255 bytes", e.repeated(127) + QLatin1Char('a'), true},
        {"128 accented letters: 256 bytes", e.repeated(128), false},
        {"209 characters, 410 bytes", e.repeated(201) + QString(8, QLatin1Char('b')), false},
        {"85 three-byte letters: 255 bytes", cjk.repeated(85), true},
        {"85 three-byte letters and one more: 256 bytes", cjk.repeated(85) + QLatin1Char('c'), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DialogFixture f;
        f.dialog.nameField()->setText(c.name);
        f.dialog.createButtonClicked();
        if (c.accepted) {
            EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(f.classes.exists(c.name));
            continue;
        }
        EXPECT_NE(f.dialog.result(), QDialog::Accepted);
        EXPECT_EQ(f.dialog.errorLabel()->text(), QStringLiteral("Course name is too long (max 255 characters)."));
        // A refusal creates nothing, and Classes starts empty.
        EXPECT_TRUE(treeOf(f.classes.absolutePath()).isEmpty());
    }
}

TEST(CreateCourseDialog, ForbiddenCharactersCannotBeTyped)
{
    DialogFixture f;
    // Each of the 21 forbidden characters is typed once below. Only the letters, space, digit,
    // backslash, comma and hyphen remain.
    EXPECT_EQ(CreateCourseDialog::forbiddenCharacters().size(), 21);
    QTest::keyClicks(f.dialog.nameField(), QStringLiteral("Bio%/!{}@#=.:+]^[()&\"'*$ 1\\,-"));
    EXPECT_EQ(f.dialog.nameField()->text(), QStringLiteral("Bio 1\\,-"));
}

TEST(CreateCourseDialog, TextSetAroundTheValidatorCannotLeaveTheClassesFolder)
{
    DialogFixture f;
    // setText bypasses the typing filter, but createNewCourse still drops the dots and slashes. So
    // "../Esc/ape" becomes Escape inside Classes, and nothing appears beside it.
    f.dialog.nameField()->setText(QStringLiteral("../Esc/ape"));
    EXPECT_EQ(f.dialog.createNewCourse(), CreateCourseDialog::CourseCreated);
    EXPECT_TRUE(f.classes.exists(QStringLiteral("Escape")));
    EXPECT_FALSE(QFileInfo::exists(f.folder.filePath(QStringLiteral("Esc"))));
}

TEST(CreateCourseDialog, CancelClearsTheFieldAndRejects)
{
    DialogFixture f;
    f.dialog.nameField()->setText(QStringLiteral("Draft"));
    // Cancel rejects the dialog, empties the field and creates nothing.
    f.dialog.cancelButtonClicked();
    EXPECT_EQ(f.dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(f.dialog.nameField()->text().isEmpty());
    EXPECT_FALSE(f.classes.exists(QStringLiteral("Draft")));
    EXPECT_EQ(f.dialog.windowTitle(), QStringLiteral("Create a New Course"));
}

// Characters a course name cannot hold are refused where they are typed: the
// field keeps what it had, shows no rule of its own and says nothing more.
TEST(CreateCourseDialog, RefusedCharactersChangeNothingInTheField)
{
    DialogFixture f;
    f.dialog.show();
    QLineEdit *field = f.dialog.nameField();
    // There is no placeholder text, so the field shows no rule of its own.
    EXPECT_TRUE(field->placeholderText().isEmpty());
    QTest::keyClicks(field, QStringLiteral("Calc 2"));
    // The period and parentheses are dropped and the space is kept, so ". (Turma A)" adds " Turma
    // A".
    QTest::keyClicks(field, QStringLiteral(". (Turma A)"));
    EXPECT_EQ(field->text(), QStringLiteral("Calc 2 Turma A"));
    EXPECT_TRUE(f.dialog.errorLabel()->isHidden());
    // A grey border and a hidden label mean the refused keys were not treated as an error.
    EXPECT_EQ(field->styleSheet(), QStringLiteral("border: 2px solid grey"));
}

// Pictures of the dialog with a refused character, in both languages, for a
// person to look at: set TALLYO_CREATECOURSE_SCREENSHOTS to a folder.
TEST(CreateCourseDialog, ScreenshotsOfTheRefusalNotice)
{
    // The test is skipped unless the environment variable names a folder, so ordinary runs write
    // no files.
    const QString folder = qEnvironmentVariable("TALLYO_CREATECOURSE_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TALLYO_CREATECOURSE_SCREENSHOTS names no folder";
    QDir().mkpath(folder);
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    // English runs first, then Portuguese. The translator is installed before the fixture builds
    // the dialog and removed at the end of its pass.
    for (const bool translated : {false, true}) {
        if (translated)
            QCoreApplication::installTranslator(&portuguese);
        DialogFixture f;
        f.dialog.show();
        const QString suffix = translated ? QStringLiteral("-pt") : QString();
        // grab renders the dialog into a pixmap, which is saved as a PNG. A false result means the
        // file could not be written.
        EXPECT_TRUE(f.dialog.grab().save(folder + QStringLiteral("/createcourse-empty") + suffix + ".png"));
        QTest::keyClicks(f.dialog.nameField(), QStringLiteral("Calc. 2 (Turma A)"));
        EXPECT_TRUE(f.dialog.grab().save(folder + QStringLiteral("/createcourse-refused") + suffix + ".png"));
        if (translated)
            QCoreApplication::removeTranslator(&portuguese);
    }
}
