/*
 * Drives the answer key editor dialog through its widgets and model. It checks what a new or
 * opened key shows, how the question count and the arrow buttons reshape the table, and what Save,
 * Cancel and closing leave on disk. The fixture makes a temporary course folder, points the
 * settings at it and opens the editor as the active window. Each modal dialog that a click will
 * raise (file chooser, message box) is answered ahead of time through ModalScript. Results on disk
 * are read back with the answerkeyfiles helpers, including the course's tallyosqldb.sqlite, which
 * a successful save is expected to remove.
 */
#include "answerkeyfiles.h"
#include "qtprinting.h"
#include "selfpaced/dbconnection.h"
#include "selfpaced/newanswerkey.h"
#include "selfpaced/sqltablemodel.h"
#include "settings/tallyosettings.h"
#include "support/modalscript.h"
#include "support/nearlyfullfolder.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVector>

using answerkeyfiles::Row;

namespace {

class NewAnswerKeyTest : public ::testing::Test
{
public:
    // The Course folder is created before the settings point at it. The 2.5 performance score is
    // what every new row shows in the points column (column 3).
    NewAnswerKeyTest()
    {
        QDir().mkpath(folder.filePath(QStringLiteral("Course")));
        settings.setCurrentCoursePath(course());
        settings.setPerformanceScore(2.5f);
    }

    QString course() const { return folder.filePath(QStringLiteral("Course")); }
    QString inCourse(const QString &name) const { return course() + QLatin1Char('/') + name; }

    // An empty file means a new key; otherwise the editor opens that file. Showing and activating
    // the window lets later key clicks and focus changes reach it. The editor is destroyed when
    // the returned pointer goes out of scope, which one test uses to check that database
    // connections are closed.
    std::unique_ptr<NewAnswerKey> open(const QString &file = QString())
    {
        auto editor = std::make_unique<NewAnswerKey>(nullptr, nullptr, &settings, nullptr, file, nullptr);
        editor->show();
        QApplication::setActiveWindow(editor.get());
        return editor;
    }

    static QSpinBox *spin(NewAnswerKey &e) { return e.findChild<QSpinBox *>(QStringLiteral("numQSpinBox")); }
    static QTableView *view(NewAnswerKey &e) { return e.findChild<QTableView *>(QStringLiteral("tableView")); }
    static QPushButton *button(NewAnswerKey &e, QDialogButtonBox::StandardButton which)
    {
        return e.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    }

    // Setting the value alone does not reshape the table in these tests; emitting editingFinished
    // by hand stands in for the user leaving the field, which is what applies the count.
    static void setCount(NewAnswerKey &e, int count)
    {
        spin(e)->setValue(count);
        emit spin(e)->editingFinished();
    }

    // Reads the display value as text, so points written as 7.0 read back as "7" and the default
    // reads "2.5".
    static QString cell(NewAnswerKey &e, int row, int column)
    {
        return e.model()->index(row, column).data().toString();
    }

    // Collects one value per model row, top to bottom.
    static QStringList column(NewAnswerKey &e, int column)
    {
        QStringList values;
        for (int row = 0; row < e.model()->rowCount(); ++row)
            values << cell(e, row, column);
        return values;
    }

    // Writes into the answer column (2) of the first answers.size() rows only; any later rows keep
    // what they had.
    static void setAnswers(NewAnswerKey &e, const QStringList &answers)
    {
        for (int row = 0; row < answers.size(); ++row)
            e.model()->setData(e.model()->index(row, 2), answers.at(row));
    }

    // Presses Save and answers the file dialog (and a box when one is expected).
    void save(NewAnswerKey &e, const QString &file, bool expectBox = false)
    {
        // The answers are queued before the click because the dialogs are modal and open from
        // inside click(). An empty file name answers the file dialog as a cancel.
        script.chooseFile(file);
        if (expectBox)
            script.pressButton(QDialogButtonBox::Ok);
        button(e, QDialogButtonBox::Save)->click();
        // EXPECT rather than ASSERT, so a dialog that never appeared is reported but the test goes
        // on.
        EXPECT_TRUE(waitFor([this] { return script.finished(); }));
    }

    // Declared first, so the folder exists before the settings and the script are built and is
    // removed only after they are gone.
    TempWorkingFolder folder;
    TallyoSettings settings;
    ModalScript script;
};

// Both ends are inclusive: numbers(1, 3) gives "1", "2", "3", and a from greater than to gives an
// empty list.
QStringList numbers(int from, int to)
{
    QStringList values;
    for (int i = from; i <= to; ++i)
        values << QString::number(i);
    return values;
}

} // namespace

// A new key starts with ten rows numbered 1 to 10, empty answers and the course's 2.5 points. The
// hidden column 0 is never shown.
TEST_F(NewAnswerKeyTest, ANewKeyShowsTenEmptyQuestionsWithTheCoursePoints)
{
    auto editor = open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Answer Key"));
    EXPECT_EQ(editor->size(), QSize(602, 503));
    EXPECT_EQ(spin(*editor)->value(), 10);
    EXPECT_EQ(column(*editor, 1), numbers(1, 10));
    EXPECT_EQ(column(*editor, 2), QVector<QString>(10, QString()).toList());
    EXPECT_EQ(column(*editor, 3), QVector<QString>(10, QStringLiteral("2.5")).toList());
    EXPECT_TRUE(view(*editor)->isColumnHidden(0));
    // The cursor starts on the first answer cell, not on the question number.
    EXPECT_EQ(view(*editor)->currentIndex(), editor->model()->index(0, 2));
    // The first answer cell is open for typing.
    EXPECT_NE(view(*editor)->viewport()->findChild<QLineEdit *>(), nullptr);
    // Question numbers are fixed; only the answer column takes typing.
    EXPECT_FALSE(editor->model()->flags(editor->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(editor->model()->flags(editor->model()->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(editor->findChild<QToolButton *>(QStringLiteral("upArrowToolButton"))->toolTip(),
              QStringLiteral("Move Question Up"));
}

TEST_F(NewAnswerKeyTest, RaisingAndLoweringTheCount)
{
    auto editor = open();
    // Raising the count appends rows that carry on the numbering, with an empty answer and the
    // default points.
    setCount(*editor, 12);
    EXPECT_EQ(column(*editor, 1), numbers(1, 12));
    EXPECT_EQ(cell(*editor, 11, 2), QString());
    EXPECT_EQ(cell(*editor, 11, 3), QStringLiteral("2.5"));

    view(*editor)->setCurrentIndex(editor->model()->index(10, 2));
    setCount(*editor, 7);
    EXPECT_EQ(column(*editor, 1), numbers(1, 7));
    // Lowering the count below the current row (10) moves the cursor to the last row that remains
    // (6).
    EXPECT_EQ(view(*editor)->currentIndex().row(), 6);
    // A new key is written only by Save.
    EXPECT_TRUE(answerkeyfiles::readKey(inCourse(QStringLiteral("tallyosqldb.sqlite"))).isEmpty());
}

TEST_F(NewAnswerKeyTest, LoweringTheCountOfAnOpenedKeyWritesItAndCancelRestoresIt)
{
    const QString key = inCourse(QStringLiteral("quiz.sqlite"));
    const QList<Row> original = {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B"), 1},
                                 {3, QStringLiteral("C"), 1}, {4, QStringLiteral("D"), 1}};
    answerkeyfiles::writeKey(key, original);
    auto editor = open(key);
    EXPECT_EQ(spin(*editor)->value(), 4);
    // Only row 0 is edited. Lowering to 2 then writes the edited row and the kept row to the
    // opened file at once.
    setAnswers(*editor, {QStringLiteral("Z")});
    setCount(*editor, 2);
    const QList<Row> lowered = {{1, QStringLiteral("Z"), 1}, {2, QStringLiteral("B"), 1}};
    EXPECT_EQ(answerkeyfiles::readKey(key), lowered);
    // This second lowering, to 1, is the one that Cancel undoes.
    setCount(*editor, 1);

    button(*editor, QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    // The table as it was just before the last lowering.
    EXPECT_EQ(answerkeyfiles::readKey(key), lowered);
    // Cancel also removes the backup table kept in the key file.
    EXPECT_FALSE(answerkeyfiles::tables(key).contains(dbConnection::SQL_LITE_SPP_BACKUP_TABLE_NAME));
    editor.reset();
    // Once the editor is destroyed, no named database connection is left open.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST_F(NewAnswerKeyTest, ClosingTheWindowRestoresTheKeyToo)
{
    const QString key = inCourse(QStringLiteral("quiz.sqlite"));
    const QList<Row> original = {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B"), 2}};
    answerkeyfiles::writeKey(key, original);
    auto editor = open(key);
    setCount(*editor, 1);
    EXPECT_EQ(answerkeyfiles::readKey(key).size(), 1);
    // Closing the window restores the key just like Cancel: from one row on disk back to both
    // original rows.
    editor->close();
    EXPECT_EQ(answerkeyfiles::readKey(key), original);
}

TEST_F(NewAnswerKeyTest, ArrowsMoveAnswersAndPointsBetweenFixedQuestionNumbers)
{
    auto editor = open();
    setCount(*editor, 4);
    setAnswers(*editor, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    editor->model()->setData(editor->model()->index(2, 3), 7.0);
    auto *up = editor->findChild<QToolButton *>(QStringLiteral("upArrowToolButton"));
    auto *down = editor->findChild<QToolButton *>(QStringLiteral("downArrowToolButton"));
    // The untouched order, used to check that a press at an edge changes nothing.
    const QStringList start = column(*editor, 2);

    view(*editor)->setCurrentIndex(editor->model()->index(0, 2));
    // Up on the first row and down on the last row leave the answers as they were.
    emit up->pressed();
    EXPECT_EQ(column(*editor, 2), start);
    view(*editor)->setCurrentIndex(editor->model()->index(3, 2));
    emit down->pressed();
    EXPECT_EQ(column(*editor, 2), start);

    view(*editor)->setCurrentIndex(QModelIndex());
    // With no current index, down moves nothing but puts the cursor on row 0.
    emit down->pressed();
    EXPECT_EQ(column(*editor, 2), start);
    EXPECT_EQ(view(*editor)->currentIndex().row(), 0);

    view(*editor)->setCurrentIndex(editor->model()->index(2, 2));
    // Moving row 2 up swaps the answers and points of rows 1 and 2 ("c" with 7 points now sits
    // under question 2), while the question numbers stay 1 to 4 and the cursor follows to row 1,
    // column 1.
    emit up->pressed();
    EXPECT_EQ(column(*editor, 2), (QStringList{"a", "c", "b", "d"}));
    EXPECT_EQ(column(*editor, 3), (QStringList{"2.5", "7", "2.5", "2.5"}));
    EXPECT_EQ(column(*editor, 1), numbers(1, 4));
    EXPECT_EQ(view(*editor)->currentIndex(), editor->model()->index(1, 1));
    // Down on the moved row swaps it back, restoring the start order.
    emit down->pressed();
    EXPECT_EQ(column(*editor, 2), start);
}

TEST_F(NewAnswerKeyTest, AnEmptyAnswerAsksForBlankAndWritesNothing)
{
    auto editor = open();
    setCount(*editor, 3);
    // An answer of only spaces counts as empty.
    setAnswers(*editor, {QStringLiteral("a"), QStringLiteral("   "), QStringLiteral("c")});
    // Only the message box is scripted: the BLANK prompt comes before any file dialog, so no file
    // is asked for.
    script.pressButton(QDialogButtonBox::Ok);
    button(*editor, QDialogButtonBox::Save)->click();
    ASSERT_TRUE(waitFor([this] { return script.finished(); }));
    EXPECT_EQ(script.seenTexts(),
              QStringList{QStringLiteral("Answer Key\nTo save an incomplete answer key, the text \"BLANK\" must be "
                                         "typed in the Correct Answer field.")});
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(QFileInfo::exists(inCourse(QStringLiteral("answerkey.sqlite"))));

    // "blank" in lower case is accepted and saved as typed.
    setAnswers(*editor, {QStringLiteral("a"), QStringLiteral("blank"), QStringLiteral("c")});
    save(*editor, inCourse(QStringLiteral("answerkey.sqlite")));
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // The file dialog is recorded as its title, the path and the filter, one per line.
    EXPECT_EQ(script.seenTexts().last(),
              QStringLiteral("Save Answer Key File\n") + inCourse(QStringLiteral("answerkey.sqlite"))
                  + QStringLiteral("\nSqllite files (*.sqlite)"));
    const QList<Row> saved = {{1, QStringLiteral("a"), 2.5}, {2, QStringLiteral("blank"), 2.5},
                              {3, QStringLiteral("c"), 2.5}};
    EXPECT_EQ(answerkeyfiles::readKey(inCourse(QStringLiteral("answerkey.sqlite"))), saved);
    // The working database in the course folder is gone after a successful save.
    EXPECT_FALSE(QFileInfo::exists(inCourse(QStringLiteral("tallyosqldb.sqlite"))));
}

TEST_F(NewAnswerKeyTest, CancellingTheFileDialogKeepsTheEditorOpen)
{
    auto editor = open();
    setCount(*editor, 1);
    setAnswers(*editor, {QStringLiteral("a")});
    // An empty file name cancels the file dialog; the editor stays open and nothing reaches the
    // working database.
    save(*editor, QString());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(answerkeyfiles::readKey(inCourse(QStringLiteral("tallyosqldb.sqlite"))).isEmpty());
}

TEST_F(NewAnswerKeyTest, EscapeKeepsTheEditorAndReturnInTheCountOnlyAppliesIt)
{
    auto editor = open();
    // Escape does not close the editor.
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible());

    spin(*editor)->setFocus();
    ASSERT_TRUE(waitFor([&] { return spin(*editor)->hasFocus(); }));
    spin(*editor)->selectAll();
    QTest::keyClicks(spin(*editor), QStringLiteral("4"));
    // Return in the count box applies the count (4 rows) without pressing a dialog button or
    // closing the editor.
    QTest::keyClick(spin(*editor), Qt::Key_Return);
    EXPECT_EQ(editor->model()->rowCount(), 4);
    EXPECT_TRUE(editor->isVisible());
    // Gives any queued dialog time to appear before checking that none did.
    QTest::qWait(50);
    EXPECT_TRUE(script.seenTexts().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(NewAnswerKeyTest, FailedSavesShowTheirMessageAndKeepTheEditor)
{
    // Each case builds a destination that makes the save fail in its own way, paired with the
    // message the editor is expected to show.
    struct Case {
        const char *name;
        std::function<QString(NewAnswerKeyTest &)> destination;
        QString message;
    };
    const QList<Case> cases = {
        {"a folder in the destination's place",
         [](NewAnswerKeyTest &t) {
             // A non-empty folder named like the key cannot be overwritten by a file.
             QDir().mkpath(t.inCourse(QStringLiteral("taken.sqlite/inner")));
             return t.inCourse(QStringLiteral("taken.sqlite"));
         },
         QStringLiteral("Unable to overwrite to existing file please verify the path and then try again.")},
        {"a destination in a missing folder",
         [](NewAnswerKeyTest &t) { return t.inCourse(QStringLiteral("missing/key.sqlite")); },
         QStringLiteral("Error renaming the file to a new name please make sure the file does not already exist or "
                        "is not open by another process and then try again.")},
        {"a row the database refuses",
         [](NewAnswerKeyTest &t) {
             // A trigger that aborts every insert into the answer key table of the working
             // database makes the row writes fail.
             answerkeyfiles::execute(t.inCourse(QStringLiteral("tallyosqldb.sqlite")),
                                     QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON UTB_SPP_ANSWER_KEY BEGIN "
                                                    "SELECT RAISE(ABORT, 'no'); END"));
             return t.inCourse(QStringLiteral("key.sqlite"));
         },
         QStringLiteral("Unable to save records to the database.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The course folder is rebuilt for each case, so files and the trigger from an earlier
        // case do not carry over.
        QDir(course()).removeRecursively();
        QDir().mkpath(course());
        auto editor = open();
        setCount(*editor, 2);
        setAnswers(*editor, {QStringLiteral("a"), QStringLiteral("b")});
        // Each failure shows a message box, so one OK press is queued after the file.
        save(*editor, c.destination(*this), true);
        // On a mismatch, every text seen so far is printed to show where the save went.
        EXPECT_EQ(script.seenTexts().last(), QStringLiteral("Answer Key\n") + c.message) << script.seenTexts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_TRUE(editor->isVisible());

        // Dropping the trigger lets the retry write rows; in the cases that made no trigger there
        // is nothing to drop.
        answerkeyfiles::execute(inCourse(QStringLiteral("tallyosqldb.sqlite")), QStringLiteral("DROP TRIGGER refuse"));
        // The same editor, still open after the failure, saves under a fresh name.
        save(*editor, inCourse(QStringLiteral("retry.sqlite")));
        EXPECT_EQ(editor->result(), QDialog::Accepted);
        EXPECT_EQ(answerkeyfiles::readKey(inCourse(QStringLiteral("retry.sqlite"))).size(), 2);
    }
}

TEST_F(NewAnswerKeyTest, ASaveOverAKeyOnANearlyFullFileSystemShowsTheFailureAndKeepsBothKeys)
{
    NearlyFullFolder stick;
    ASSERT_TRUE(stick.isValid());
    // The test needs a separate small file system it can fill, so it is skipped where tmpfs cannot
    // be mounted.
    if (!stick.usesTmpfs())
        GTEST_SKIP() << "this process may not mount a second file system (tmpfs) to save onto";
    const QString key = stick.filePath(QStringLiteral("answerkey.sqlite"));
    const QList<answerkeyfiles::Row> earlier = {{1, QStringLiteral("earlier"), 1}};
    answerkeyfiles::writeKey(key, earlier);
    // Only 8 KiB stays free on the small file system.
    stick.leaveFree(8 * 1024);

    auto editor = open();
    setCount(*editor, 99);
    QStringList answers;
    for (int q = 1; q <= 99; ++q)
        answers << QStringLiteral("answer %1;").arg(q, 3).repeated(19);
    setAnswers(*editor, answers);
    save(*editor, key, true);
    EXPECT_EQ(script.seenTexts().last(),
              QStringLiteral("Answer Key\nUnable to overwrite to existing file please verify the path and then try again."));
    EXPECT_TRUE(editor->isVisible());
    // The failed save leaves the earlier key intact, and the working database still holds all 99
    // rows for a retry.
    EXPECT_EQ(answerkeyfiles::readKey(key), earlier);
    EXPECT_EQ(answerkeyfiles::readKey(inCourse(QStringLiteral("tallyosqldb.sqlite"))).size(), 99);

    // With room again the same save goes through.
    stick.release();
    save(*editor, key);
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(answerkeyfiles::readKey(key).size(), 99);
    // After the retry succeeds, the working database is removed.
    EXPECT_FALSE(QFileInfo::exists(inCourse(QStringLiteral("tallyosqldb.sqlite"))));
}

TEST_F(NewAnswerKeyTest, AnOpenedKeySavesInPlaceOrMovesToANewName)
{
    const QString key = inCourse(QStringLiteral("quiz.sqlite"));
    answerkeyfiles::writeKey(key, {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B"), 1}});
    {
        // The inner scopes destroy each editor before the files are checked.
        auto editor = open(key);
        setAnswers(*editor, {QStringLiteral("Q")});
        // Saving an opened key onto its own path keeps it in place with the edit.
        save(*editor, key);
        EXPECT_EQ(editor->result(), QDialog::Accepted);
    }
    EXPECT_EQ(answerkeyfiles::readKey(key).value(0).answer.toString(), QStringLiteral("Q"));
    {
        auto editor = open(key);
        // Saving an opened key under another name moves it: the old file is gone and the new one
        // holds both rows.
        save(*editor, inCourse(QStringLiteral("renamed.sqlite")));
        EXPECT_EQ(editor->result(), QDialog::Accepted);
    }
    EXPECT_FALSE(QFileInfo::exists(key));
    EXPECT_EQ(answerkeyfiles::readKey(inCourse(QStringLiteral("renamed.sqlite"))).size(), 2);
}

TEST_F(NewAnswerKeyTest, AnSppKeyWithAGapOpensWithItsQuestionsInPlace)
{
    // A CSV key with the AKCSV header line, where question 2 has an empty answer.
    const QByteArray content = "AKCSV\n1,a,1\n2,,1\n3,b,2\n";
    const QString spp = folder.writeFile(QStringLiteral("Course/old/quiz.spp"), content);
    auto editor = open(spp);
    EXPECT_EQ(spin(*editor)->value(), 3);
    EXPECT_EQ(column(*editor, 1), numbers(1, 3));
    // The empty answer of question 2 opens as BLANK, so the question keeps its place between
    // questions 1 and 3.
    EXPECT_EQ(column(*editor, 2), (QStringList{"a", "BLANK", "b"}));
    save(*editor, inCourse(QStringLiteral("converted.sqlite")));
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // Saving converts the key to a new sqlite file and leaves the source .spp file unchanged, byte
    // for byte.
    EXPECT_EQ(answerkeyfiles::bytes(spp), content);

    QMap<int, CorrectPoints> map;
    dbConnection::getAnswerKeyMap(inCourse(QStringLiteral("converted.sqlite")), true, map);
    // The converted key's answer map leaves out the BLANK question 2 and reports question 3's
    // answer as "B".
    EXPECT_EQ(map.keys(), (QList<int>{1, 3}));
    EXPECT_EQ(map.value(3).correctAnswers, QStringList{QStringLiteral("B")});
}

TEST_F(NewAnswerKeyTest, AnInvalidSppFileOpensAsAnEmptyTable)
{
    // The header line is not AKCSV, so the file is not read as a key.
    const QString spp = folder.writeFile(QStringLiteral("Course/bad.spp"), "NOTAKEY\n1,a,1\n");
    auto editor = open(spp);
    EXPECT_EQ(editor->model()->rowCount(), 0);
    // With no rows, the count box still shows 1.
    EXPECT_EQ(spin(*editor)->value(), 1);
}
