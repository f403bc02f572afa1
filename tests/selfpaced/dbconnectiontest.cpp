/*
 * Exercises dbConnection, which holds an answer-key SQLite database and its SqlTableModel, against
 * files built and read with answerkeyfiles rather than through the class itself. The tests cover
 * opening a new or existing key, converting a text .spp key into a working database beside it,
 * setting earlier tables aside under dated names, rolling back from the backup table, saving to
 * another path with each failure outcome, and reading keys into scoring maps. After every test the
 * fixture checks that no Qt SQL connection is still registered, so each dbConnection must close
 * what it opened by the time it is destroyed.
 */
#include "answerkeyfiles.h"
#include "qtprinting.h"
#include "selfpaced/dbconnection.h"
#include "selfpaced/sqltablemodel.h"
#include "support/nearlyfullfolder.h"
#include "support/readonlyfolder.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>

using answerkeyfiles::Row;

namespace {

// Name of the working database that dbConnection makes in the course folder, or beside a converted
// .spp file.
const QString WorkingName = QStringLiteral("tallyosqldb.sqlite");

// Appends rows to the model as the editor does: question, answer, points.
void appendRows(SqlTableModel *model, const QList<Row> &rows)
{
    for (const Row &row : rows) {
        const int r = model->rowCount();
        model->insertRow(r);
        model->setData(model->index(r, 1), row.question);
        model->setData(model->index(r, 2), row.answer);
        model->setData(model->index(r, 3), row.points);
    }
}

class DbConnectionTest : public ::testing::Test
{
protected:
    // Runs after the test body and its locals are gone, so any dbConnection still holding a
    // registered connection by then fails the test.
    void TearDown() override { EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty()) << "a connection was left"; }

    QString course() const { return folder.path(); }
    QString working() const { return folder.filePath(WorkingName); }

    TempWorkingFolder folder;
};

} // namespace

TEST_F(DbConnectionTest, ANewKeyCreatesTheWorkingDatabaseWithTheExactTable)
{
    {
        // false opens a new key: the first argument is a course folder, and the working file is
        // created inside it.
        dbConnection db(course(), false);
        EXPECT_EQ(db.workingFilePath(), working());
        EXPECT_TRUE(db.isOpen());
        SqlTableModel *model = db.getSppTable();
        EXPECT_EQ(model->rowCount(), 0);
        EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Question"));
        EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("CorrectAnswer"));
        EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Points"));
    }
    // Read after the scope has closed the connection; the stored statement must match word for
    // word and carry no IF NOT EXISTS.
    EXPECT_EQ(answerkeyfiles::tableStatement(working()),
              QStringLiteral("CREATE TABLE UTB_SPP_ANSWER_KEY(RowId integer primary key,Question integer,"
                             "CorrectAnswer varchar(200),Points real)"));
}

TEST_F(DbConnectionTest, ANewKeyStartsWithoutRowsWhateverTheWorkingDatabaseHolds)
{
    answerkeyfiles::writeKey(working(), {{1, QStringLiteral("A"), 1}});
    dbConnection db(course(), false);
    EXPECT_EQ(db.getSppTable()->rowCount(), 0);
}

TEST_F(DbConnectionTest, OpeningAKeyDeletesRowsWithoutAnAnswer)
{
    const QString key = folder.filePath(QStringLiteral("key.sqlite"));
    // Rows 2 to 4 have a null, an empty and a blank answer. All three must go from both the model
    // and the file, while the text "blank" stays.
    answerkeyfiles::writeKey(key, {{1, QStringLiteral("A"), 1},
                                   {2, QVariant(QVariant::String), 1},
                                   {3, QStringLiteral(""), 1},
                                   {4, QStringLiteral("   "), 1},
                                   {5, QStringLiteral("blank"), 2}});
    {
        // true opens an existing key; a .sqlite file is used in place as the working file.
        dbConnection db(key, true);
        EXPECT_EQ(db.workingFilePath(), key);
        EXPECT_EQ(db.getSppTable()->rowCount(), 2);
    }
    const QList<Row> expected = {{1, QStringLiteral("A"), 1}, {5, QStringLiteral("blank"), 2}};
    EXPECT_EQ(answerkeyfiles::readKey(key), expected);
}

TEST_F(DbConnectionTest, SppFilesConvertIntoTheWorkingDatabaseBesideThem)
{
    struct Case {
        const char *name;
        QByteArray content;
        QList<Row> rows;
    };
    // The first field of the first line must be AKCSV, in any letter case, possibly quoted and
    // padded with spaces. Later lines give question, answer and points; answers are trimmed, so "
    // b " becomes b, but any quotes in them are kept.
    const QList<Case> cases = {
        {"three lines, the second without answer",
         "AKCSV,x\n1,a,1\n2,,1\n3, b ,2.5\n",
         {{1, QStringLiteral("a"), 1}, {3, QStringLiteral("b"), 2.5}}},
        {"quoted lower-case header with blanks, CR LF and CR endings",
         "  \"akcsv\"  ,v6\r\n1,A,1\r\r\n2,C,3\r",
         {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("C"), 3}}},
        {"a line without points and one with text points give no rows but keep their numbers",
         "AKCSV\n1,A\n2,B,two\n3,C,1\n",
         {{3, QStringLiteral("C"), 1}}},
        {"empty lines are not counted",
         "AKCSV\n\n1,A,1\n\n\n2,B,1\n",
         {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B"), 1}}},
        {"quotes and SQL in answers are stored as typed",
         "AKCSV\n1,\"x\",1\n2,a'); DROP TABLE UTB_SPP_ANSWER_KEY; --,1\n",
         {{1, QStringLiteral("\"x\""), 1}, {2, QStringLiteral("a'); DROP TABLE UTB_SPP_ANSWER_KEY; --"), 1}}},
        {"another first field is refused", "AKCSV2\n1,A,1\n", {}},
        {"a first line of commas is refused", ",,,\n1,A,1\n", {}},
        {"an empty file gives an empty key", "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so no working database from an earlier case is
        // met.
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        const QString spp = folder.writeFile(QStringLiteral("old/quiz.spp"), c.content);
        {
            dbConnection db(spp, true);
            // The working database is made in the .spp file's own folder.
            EXPECT_EQ(db.workingFilePath(), folder.filePath(QStringLiteral("old/") + WorkingName));
            EXPECT_EQ(db.getSppTable()->rowCount(), c.rows.size());
        }
        EXPECT_EQ(answerkeyfiles::readKey(folder.filePath(QStringLiteral("old/") + WorkingName)), c.rows);
        // The .spp itself must be left exactly as it was.
        EXPECT_EQ(answerkeyfiles::bytes(spp), c.content);
    }
}

TEST_F(DbConnectionTest, AMissingSppFileGivesAnEmptyKey)
{
    QDir().mkpath(folder.filePath(QStringLiteral("old")));
    dbConnection db(folder.filePath(QStringLiteral("old/missing.spp")), true);
    EXPECT_EQ(db.getSppTable()->rowCount(), 0);
    // A missing .spp still leaves an empty working database behind.
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("old/") + WorkingName)));
}

TEST_F(DbConnectionTest, ASecondConversionSetsTheFirstKeyAsideUnderADatedName)
{
    const QString first = folder.writeFile(QStringLiteral("first.spp"), "AKCSV\n1,A,1\n2,B,1\n");
    const QString second = folder.writeFile(QStringLiteral("second.spp"), "AKCSV\n1,X,5\n");
    { dbConnection db(first, true); }
    // One second back, so a set-aside name stamped in the current second still falls within the
    // bounds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    { dbConnection db(second, true); }
    // A third conversion within the same second must not meet the second one's table.
    { dbConnection db(second, true); }
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    const QList<Row> secondRows = {{1, QStringLiteral("X"), 5}};
    EXPECT_EQ(answerkeyfiles::readKey(working()), secondRows);
    // Set-aside tables are named by month abbreviation, day, year and time, and may carry a number
    // suffix when a name in the same second is already taken.
    const QRegularExpression dated(QStringLiteral(
        "^UTB_SPP_ANSWER_KEY_([A-Z][a-z]{2}_\\d{2}_\\d{4}_\\d{2}_\\d{2}_\\d{2})(_\\d+)?$"));
    QStringList aside;
    for (const QString &table : answerkeyfiles::tables(working())) {
        if (table == QLatin1String("UTB_SPP_ANSWER_KEY"))
            continue;
        const QRegularExpressionMatch match = dated.match(table);
        ASSERT_TRUE(match.hasMatch()) << table.toStdString();
        const QDateTime when = QLocale::c().toDateTime(match.captured(1), QStringLiteral("MMM_dd_yyyy_hh_mm_ss"));
        // before is cut down to its whole second because the name carries no milliseconds: for
        // example, 10:00:04.700 less one second is 10:00:03.700, which is compared as
        // 10:00:03.000.
        EXPECT_TRUE(when >= before.addMSecs(-before.time().msec()) && when <= after) << table.toStdString();
        aside << table;
    }
    // The second and third conversions each set a table aside: the first key's rows, then the
    // second key's, since the third conversion re-creates the same key.
    ASSERT_EQ(aside.size(), 2);
    QList<QList<Row>> asideRows;
    for (const QString &table : aside)
        asideRows << answerkeyfiles::readKey(working(), table);
    const QList<Row> firstRows = {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B"), 1}};
    EXPECT_TRUE(asideRows.contains(firstRows));
    EXPECT_TRUE(asideRows.contains(secondRows));
}

TEST_F(DbConnectionTest, SetAsideNamesUseEnglishMonthsWhateverTheLocale)
{
    // The default locale is set to Brazilian Portuguese and restored before the check runs, so
    // later tests keep the previous default.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString name = dbConnection::setAsideTableName(QDateTime(QDate(2026, 2, 3), QTime(14, 5, 9)));
    QLocale::setDefault(previous);
    // English Feb, then a two-digit day, the year and the 24-hour time, joined by underscores.
    EXPECT_EQ(name, QStringLiteral("UTB_SPP_ANSWER_KEY_Feb_03_2026_14_05_09"));
}

TEST_F(DbConnectionTest, RollbackRestoresTheBackupAndDropsIt)
{
    const QString key = folder.filePath(QStringLiteral("key.sqlite"));
    const QList<Row> rows = {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B"), 2}};
    answerkeyfiles::writeKey(key, rows);
    {
        dbConnection db(key, true);
        // The backup is taken before clearing; the check on the backup table shows it holds the
        // rows that clearSppTable removed.
        db.backupExistingTable();
        db.clearSppTable();
        EXPECT_TRUE(answerkeyfiles::readKey(key).isEmpty());
        EXPECT_EQ(answerkeyfiles::readKey(key, dbConnection::SQL_LITE_SPP_BACKUP_TABLE_NAME), rows);
        db.rollBackChanges();
    }
    EXPECT_EQ(answerkeyfiles::readKey(key), rows);
    // After rollback the backup table is gone, and only the main table holds the rows.
    EXPECT_FALSE(answerkeyfiles::tables(key).contains(QStringLiteral("UTB_SPP_ANSWER_KEY_BACKUP")));
}

TEST_F(DbConnectionTest, SavingANewKeyMovesTheWorkingFileToTheChosenName)
{
    const QString destination = folder.filePath(QStringLiteral("answerkey.sqlite"));
    // Answers with double quotes, an apostrophe and a comma must come back unchanged.
    const QList<Row> rows = {{1, QStringLiteral("He said \"yes\""), 1}, {2, QStringLiteral("a'b, c"), 2.5},
                             {3, QStringLiteral("BLANK"), 0}};
    {
        dbConnection db(course(), false);
        appendRows(db.getSppTable(), rows);
        // Saving a new key closes the connection and moves the working file, so none is left in
        // the course folder.
        EXPECT_EQ(db.save(destination), dbConnection::SaveSucceeded);
        EXPECT_FALSE(db.isOpen());
    }
    EXPECT_FALSE(QFileInfo::exists(working()));
    EXPECT_EQ(answerkeyfiles::readKey(destination), rows);
}

TEST_F(DbConnectionTest, SaveOutcomes)
{
    struct Case {
        const char *name;
        std::function<QString(TempWorkingFolder &)> prepare; // returns the destination
        dbConnection::dbSaveStatus status;
        bool movedToDestination;
    };
    // Each prepare returns the destination and may create something in its place.
    // movedToDestination says whether the key file must be gone and its rows found at the
    // destination.
    const QList<Case> cases = {
        {"in place", [](TempWorkingFolder &f) { return f.filePath(QStringLiteral("key.sqlite")); },
         dbConnection::SaveSucceeded, false},
        {"in place through another spelling of the path",
         [](TempWorkingFolder &f) { return f.filePath(QStringLiteral("./sub/../key.sqlite")); },
         dbConnection::SaveSucceeded, false},
        {"a name differing only in letter case is another file",
         [](TempWorkingFolder &f) { return f.filePath(QStringLiteral("KEY.sqlite")); }, dbConnection::SaveSucceeded,
         true},
        {"over an existing file",
         [](TempWorkingFolder &f) { return f.writeFile(QStringLiteral("other.sqlite"), "old content"); },
         dbConnection::SaveSucceeded, true},
        {"a folder in the destination's place cannot be replaced",
         [](TempWorkingFolder &f) {
             QDir().mkpath(f.filePath(QStringLiteral("taken.sqlite/inner")));
             return f.filePath(QStringLiteral("taken.sqlite"));
         },
         dbConnection::SaveOverwriteFailed, false},
        {"a name as long as the file system takes",
         [](TempWorkingFolder &f) { return f.filePath(QString(248, QLatin1Char('k')) + QStringLiteral(".sqlite")); },
         dbConnection::SaveSucceeded, true},
        {"a multi-byte name as long as the file system takes",
         [](TempWorkingFolder &f) {
             // 124 characters of two UTF-8 bytes each make 248 bytes, so with .sqlite the name is
             // 255 bytes.
             return f.filePath(QStringLiteral("\u00e9").repeated(124) + QStringLiteral(".sqlite"));
         },
         dbConnection::SaveSucceeded, true},
        {"a destination in a missing folder cannot be renamed to",
         [](TempWorkingFolder &f) { return f.filePath(QStringLiteral("missing/key.sqlite")); },
         dbConnection::SaveRenameFailed, false},
    };
    const QList<Row> rows = {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B,C"), 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkingFolder f;
        QDir().mkpath(f.filePath(QStringLiteral("sub")));
        const QString key = f.filePath(QStringLiteral("key.sqlite"));
        // Each case starts with a one-row key. The edit below overwrites that row and appends the
        // rest, so rows is the full expected key.
        answerkeyfiles::writeKey(key, {{1, QStringLiteral("old"), 9}});
        const QString destination = c.prepare(f);
        {
            dbConnection db(key, true);
            SqlTableModel *model = db.getSppTable();
            model->setData(model->index(0, 2), rows.at(0).answer);
            model->setData(model->index(0, 3), rows.at(0).points);
            appendRows(model, rows.mid(1));
            EXPECT_EQ(db.save(destination), c.status);
            // The connection stays open after a failed move, so the save can be tried again.
            EXPECT_EQ(db.isOpen(), c.status != dbConnection::SaveSucceeded);
        }
        // When the move fails, the edits are still in the working key, so rows is expected there,
        // as after an in-place save.
        if (c.movedToDestination) {
            EXPECT_FALSE(QFileInfo::exists(key));
            EXPECT_EQ(answerkeyfiles::readKey(destination), rows);
        } else {
            EXPECT_EQ(answerkeyfiles::readKey(key), rows);
        }
        // No file matching *tallyo-copy* may remain in the folder in any case.
        EXPECT_EQ(QStringList(),
                  QDir(f.path()).entryList({QStringLiteral("*tallyo-copy*")}, QDir::Files | QDir::Hidden));
    }
}

namespace {

// A key of some 300 KiB: more than a nearly full file system can take.
QList<Row> largeKey(const QString &tag)
{
    QList<Row> rows;
    for (int q = 1; q <= 3000; ++q)
        rows.append({q, QStringLiteral("%1 answer %2;").arg(tag).arg(q).repeated(4), 1});
    return rows;
}

// Edits a key of one row into `rows` and saves it to destination.
dbConnection::dbSaveStatus saveEdited(dbConnection &db, const QList<Row> &rows, const QString &destination)
{
    // Row 0 is the opened key's one row; it is overwritten rather than appended, so the saved key
    // holds exactly rows.
    SqlTableModel *model = db.getSppTable();
    model->setData(model->index(0, 2), rows.at(0).answer);
    model->setData(model->index(0, 3), rows.at(0).points);
    appendRows(model, rows.mid(1));
    return db.save(destination);
}

} // namespace

TEST_F(DbConnectionTest, SavingOntoAnotherFileSystemMovesTheKeyThere)
{
    NearlyFullFolder other;
    ASSERT_TRUE(other.isValid());
    // The destination must be a tmpfs, which is a separate file system from the working folder;
    // when none is available the test is skipped rather than failed.
    if (!other.usesTmpfs())
        GTEST_SKIP() << "this process may not mount a second file system (tmpfs) to save onto";
    const QString key = folder.filePath(QStringLiteral("key.sqlite"));
    const QString destination = other.filePath(QStringLiteral("key.sqlite"));
    answerkeyfiles::writeKey(key, {{1, QStringLiteral("old"), 1}});
    const QList<Row> rows = largeKey(QStringLiteral("new"));
    {
        dbConnection db(key, true);
        EXPECT_EQ(saveEdited(db, rows, destination), dbConnection::SaveSucceeded);
        EXPECT_FALSE(db.isOpen());
        // After a successful move the object points at the destination, and the source key is
        // gone.
        EXPECT_EQ(db.workingFilePath(), destination);
    }
    EXPECT_EQ(answerkeyfiles::readKey(destination), rows);
    EXPECT_FALSE(QFileInfo::exists(key));
}

TEST_F(DbConnectionTest, ASaveThatCannotBeWrittenKeepsTheOldKeyAndTheWorkingCopy)
{
    struct Case {
        const char *name;
        // Puts an earlier key at the returned destination and makes the
        // destination's folder refuse the new one; the holder keeps it so.
        std::function<QString(std::shared_ptr<void> &holder, const QList<Row> &earlier)> prepare;
    };
    const QList<Case> cases = {
        {"a nearly full second file system",
         [](std::shared_ptr<void> &holder, const QList<Row> &earlier) {
             // Kept in holder so the folder lives until the case ends; an empty destination marks
             // a case that cannot run here.
             auto other = std::make_shared<NearlyFullFolder>();
             holder = other;
             if (!other->isValid() || !other->usesTmpfs())
                 return QString();
             const QString destination = other->filePath(QStringLiteral("answerkey.sqlite"));
             answerkeyfiles::writeKey(destination, earlier);
             // 16 KiB free is far less than the key being saved, so writing it onto the second
             // file system must fail.
             other->leaveFree(16 * 1024);
             return destination;
         }},
        {"a read-only folder",
         [](std::shared_ptr<void> &holder, const QList<Row> &earlier) {
             auto out = std::make_shared<TempWorkingFolder>();
             const QString destination = out->filePath(QStringLiteral("answerkey.sqlite"));
             answerkeyfiles::writeKey(destination, earlier);
             auto locked = std::make_shared<ReadOnlyFolder>(out->path());
             // Both folders are kept alive together; the pair destroys the ReadOnlyFolder before
             // the TempWorkingFolder, because pair members are destroyed in reverse order.
             holder = std::make_shared<std::pair<std::shared_ptr<TempWorkingFolder>, std::shared_ptr<ReadOnlyFolder>>>(
                 out, locked);
             // An empty destination means the folder could not be made read-only, and the case is
             // skipped.
             return locked->isReadOnly() ? destination : QString();
         }},
    };
    const QList<Row> earlier = {{1, QStringLiteral("earlier"), 3}, {2, QStringLiteral("kept"), 4}};
    const QList<Row> rows = largeKey(QStringLiteral("new"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempWorkingFolder f;
        const QString key = f.filePath(QStringLiteral("key.sqlite"));
        answerkeyfiles::writeKey(key, {{1, QStringLiteral("old"), 1}});
        std::shared_ptr<void> holder;
        const QString destination = c.prepare(holder, earlier);
        if (destination.isEmpty()) {
            std::cout << "[ SKIPPED  ] " << c.name << ": this process cannot make such a folder\n";
            continue;
        }
        {
            dbConnection db(key, true);
            // A failed save must leave the earlier key at the destination untouched and keep the
            // edits in the working copy.
            EXPECT_EQ(saveEdited(db, rows, destination), dbConnection::SaveOverwriteFailed);
            // Still open on the working copy, so the save can be tried again.
            EXPECT_TRUE(db.isOpen());
            EXPECT_EQ(db.workingFilePath(), key);
        }
        EXPECT_EQ(answerkeyfiles::readKey(destination), earlier);
        EXPECT_EQ(answerkeyfiles::readKey(key), rows);
        // Only the destination itself may match, so no temporary copy beside it may remain.
        EXPECT_EQ(QDir(QFileInfo(destination).path())
                      .entryList({QStringLiteral("*answerkey.sqlite*")}, QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("answerkey.sqlite")})
            << "a temporary file stayed";
    }
}

TEST_F(DbConnectionTest, ARefusedRowLeavesTheKeyAsItWas)
{
    const QString key = folder.filePath(QStringLiteral("key.sqlite"));
    const QList<Row> rows = {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B"), 2}};
    answerkeyfiles::writeKey(key, rows);
    // A backup table already in the file must come through a failed save unchanged.
    answerkeyfiles::execute(key, QStringLiteral("CREATE TABLE UTB_SPP_ANSWER_KEY_BACKUP AS SELECT * FROM "
                                                "UTB_SPP_ANSWER_KEY"));
    // The trigger makes SQLite abort the insert of the row whose answer is REFUSED, so the save
    // fails partway through.
    answerkeyfiles::execute(key, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON UTB_SPP_ANSWER_KEY WHEN "
                                                "NEW.CorrectAnswer = 'REFUSED' BEGIN SELECT RAISE(ABORT, 'no'); END"));
    {
        dbConnection db(key, true);
        SqlTableModel *model = db.getSppTable();
        // Row 0 is edited before the refused row is reached, so any change left behind would show
        // in the checks below.
        model->setData(model->index(0, 2), QStringLiteral("Z"));
        appendRows(model, {{3, QStringLiteral("REFUSED"), 1}, {4, QStringLiteral("D"), 1}});
        // The whole save must be undone: the edit to row 0, the refused row and row 4 all stay out
        // of the file, and new.sqlite is never written.
        EXPECT_EQ(db.save(folder.filePath(QStringLiteral("new.sqlite"))), dbConnection::SaveRecordsFailed);
        EXPECT_TRUE(db.isOpen());
    }
    EXPECT_EQ(answerkeyfiles::readKey(key), rows);
    EXPECT_EQ(answerkeyfiles::readKey(key, dbConnection::SQL_LITE_SPP_BACKUP_TABLE_NAME), rows);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("new.sqlite"))));
}

TEST_F(DbConnectionTest, GetAnswerKeyMapReadsRowsAndScoringMap)
{
    const QString key = folder.filePath(QStringLiteral("key.sqlite"));
    answerkeyfiles::writeKey(key, {{1, QStringLiteral("a, c"), 1}, {2, QStringLiteral("BLANK"), 0},
                                   {3, QStringLiteral("b"), 2.5}, {4, QStringLiteral("d"), 1.005}});
    // Points come back as text with two decimals; 1.005 reads as 1.00.
    const QList<QStringList> expectedRows = {{QStringLiteral("a, c"), QStringLiteral("1.00")},
                                             {QStringLiteral("BLANK"), QStringLiteral("0.00")},
                                             {QStringLiteral("b"), QStringLiteral("2.50")},
                                             {QStringLiteral("d"), QStringLiteral("1.00")}};
    QMap<int, CorrectPoints> map;
    // The stale entry for question 7 must be gone afterwards, so the map is cleared before it is
    // filled.
    map.insert(7, CorrectPoints{{QStringLiteral("stale")}, 1});
    EXPECT_EQ(dbConnection::getAnswerKeyMap(key, true, map), expectedRows);
    // Question 2, BLANK with 0 points, appears in the rows but not in the map. Answers are
    // upper-cased and split at commas with their spaces kept, so "a, c" gives "A" and " C".
    ASSERT_EQ(map.keys(), (QList<int>{1, 3, 4}));
    EXPECT_EQ(map.value(1).correctAnswers, (QStringList{QStringLiteral("A"), QStringLiteral(" C")}));
    EXPECT_DOUBLE_EQ(map.value(1).points, 1.0);
    EXPECT_EQ(map.value(3).correctAnswers, QStringList{QStringLiteral("B")});
    EXPECT_DOUBLE_EQ(map.value(3).points, 2.5);

    // With false the rows are still returned, but the map is left empty.
    EXPECT_EQ(dbConnection::getAnswerKeyMap(key, false, map), expectedRows);
    EXPECT_TRUE(map.isEmpty());
}

TEST_F(DbConnectionTest, GetAnswerKeyMapOnAMissingFileCreatesNothing)
{
    const QString missing = folder.filePath(QStringLiteral("moved.sqlite"));
    QMap<int, CorrectPoints> map;
    // Reading must not create a missing file; a .spp path also gives no rows.
    EXPECT_TRUE(dbConnection::getAnswerKeyMap(missing, true, map).isEmpty());
    EXPECT_TRUE(map.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missing));
    const QString spp = folder.writeFile(QStringLiteral("old.spp"), "AKCSV\n1,A,1\n");
    EXPECT_TRUE(dbConnection::getAnswerKeyMap(spp, true, map).isEmpty());
}

TEST_F(DbConnectionTest, ClearingOneKeyLeavesAnotherKeysConnectionWorking)
{
    const QString key = folder.filePath(QStringLiteral("key.sqlite"));
    answerkeyfiles::writeKey(key, {{1, QStringLiteral("A"), 1}});
    // editor keeps its model in use across the block below.
    dbConnection editor(key, true);
    SqlTableModel *model = editor.getSppTable();
    {
        dbConnection other(course(), false);
        // Clearing and removing connections through another dbConnection, and a static read of the
        // same key, must not close editor's connection.
        other.clearOpenConnections();
        dbConnection::removeOpenConnections();
        QMap<int, CorrectPoints> map;
        dbConnection::getAnswerKeyMap(key, true, map);
    }
    EXPECT_TRUE(editor.isOpen());
    appendRows(model, {{2, QStringLiteral("B"), 1}});
    // The editor can still add a row and save in place, giving two rows in the file.
    EXPECT_EQ(editor.save(key), dbConnection::SaveSucceeded);
    EXPECT_EQ(answerkeyfiles::readKey(key).size(), 2);
}
