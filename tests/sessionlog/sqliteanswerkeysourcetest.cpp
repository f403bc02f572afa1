/*
 * Tests reading answer keys from SQLite files. writeKey builds a UTB_SPP_ANSWER_KEY table under
 * its own named connection. Each test passes that path either to SqliteAnswerKeySource, checking
 * the rows it returns, or to ClsXml, checking the attributes it writes into the question elements.
 * Files that are missing, are not databases, or lack the table must all give an empty key. Every
 * test ends by checking that no database connection is still registered, so the reader has to
 * remove whatever connection it opens.
 */
#include "sessionlog/clsxml.h"
#include "sessionlog/sqliteanswerkeysource.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// One row of the key table; answer is a QVariant and is bound exactly as given.
struct KeyRow
{
    int question;
    QVariant answer;
    double points;
};

// Writes the rows into the file at path and returns that path, so the call can sit inside an
// argument list. EXPECT_* is used instead of ASSERT_*, because gtest's ASSERT macros only work in
// functions that return void. The inner braces destroy db and query before removeDatabase, which
// Qt requires for a connection to be removed cleanly. Without that, the connection-name checks in
// the tests would fail. CREATE TABLE IF NOT EXISTS means a second call on the same path adds rows,
// and RowId is filled in by SQLite.
QString writeKey(const QString &path, const QList<KeyRow> &rows)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS UTB_SPP_ANSWER_KEY(RowId integer primary "
                                              "key,Question integer,CorrectAnswer varchar(200),Points real)")));
        for (const KeyRow &row : rows) {
            // Positional placeholders are bound in the order question, answer, points; prepare
            // runs again for each row.
            query.prepare(QStringLiteral("INSERT INTO UTB_SPP_ANSWER_KEY(Question, CorrectAnswer, Points) VALUES (?, ?, ?)"));
            query.addBindValue(row.question);
            query.addBindValue(row.answer);
            query.addBindValue(row.points);
            EXPECT_TRUE(query.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return path;
}

} // namespace

// Rows go in as questions 3, 1, 2 and must come back ordered 1, 2, 3. The answer " a, c " loses
// only its outer spaces, so the inner comma and space stay. "b" keeps its case. Points get two
// decimals with no thousands grouping: 1 becomes "1.00", 1000 becomes "1000.00", and 2.5 becomes
// "2.50".
TEST(SqliteAnswerKeySource, ReadsRowsInQuestionOrderWithUngroupedPoints)
{
    TempWorkingFolder folder;
    const QString path = writeKey(folder.filePath(QStringLiteral("key.sqlite")),
                                  {{3, QStringLiteral("b"), 2.5},
                                   {1, QStringLiteral(" a, c "), 1},
                                   {2, QStringLiteral("BLANK"), 1000}});
    const QList<QStringList> expected = {{QStringLiteral("a, c"), QStringLiteral("1.00")},
                                         {QStringLiteral("BLANK"), QStringLiteral("1000.00")},
                                         {QStringLiteral("b"), QStringLiteral("2.50")}};
    EXPECT_EQ(SqliteAnswerKeySource().answerKeyRows(path), expected);
    // The source must remove its own connection once it has read the rows.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

// Three ways a file can fail to hold a key, each expected to give an empty list.
TEST(SqliteAnswerKeySource, UnreadableFilesGiveAnEmptyKey)
{
    TempWorkingFolder folder;
    const QString missing = folder.filePath(QStringLiteral("missing.sqlite"));
    EXPECT_TRUE(SqliteAnswerKeySource().answerKeyRows(missing).isEmpty());
    // SQLite creates a missing file when it opens it by default, so this checks that a failed read
    // leaves nothing on disk.
    EXPECT_FALSE(QFile::exists(missing));

    // A text file with key-like lines is not a database, so it gives nothing.
    const QString legacy = folder.writeFile(QStringLiteral("old.spp"), "AKCSV\n1,A,1\n");
    EXPECT_TRUE(SqliteAnswerKeySource().answerKeyRows(legacy).isEmpty());

    // A real SQLite file with a different table. Its connection uses a name other than writeKey's
    // and is removed before the read.
    const QString noTable = folder.filePath(QStringLiteral("empty.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(noTable);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE t(x integer)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    EXPECT_TRUE(SqliteAnswerKeySource().answerKeyRows(noTable).isEmpty());
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

// The key path is passed with a leading space and must still be found. In the question columns
// each question takes six entries from index 3: Question 1 at 3, Question 2 at 9 and Question 3 at
// 15. The correct-answer list uses the same layout, holding "x", "y" and "own".
TEST(SqliteAnswerKeySource, SelfPacedSessionFileTakesTheKeyFromTheFile)
{
    TempWorkingFolder folder;
    const QString key = writeKey(folder.filePath(QStringLiteral("key.sqlite")),
                                 {{1, QStringLiteral("b,d"), 2}, {2, QStringLiteral("c"), 1000}});
    QDomDocument doc;
    QDomElement root = doc.createElement(ClsXml::qSession_TG);
    ClsXml xml; // reads keys through SQLite by default
    xml.addNamingComments(doc);
    QString scoring;
    xml.formatRootNode(root, scoring, QString(), QString(), QString(), QString(), true, QStringLiteral(" ") + key,
                       QString());
    doc.appendChild(root);
    const QStringList questions = {QStringLiteral("Question"), QStringLiteral(" "), QStringLiteral(" "),
                                   QStringLiteral("Question 1|AN_QUIZ|SPP"), "", "", "", "", "",
                                   QStringLiteral("Question 2|AN_QUIZ|SPP"), "", "", "", "", "",
                                   QStringLiteral("Question 3|AN_QUIZ|SPP"), "", "", "", "", ""};
    const QStringList correct = {QStringLiteral("Correct Answer"), " ", " ", "x", "", "", "", "", "",
                                 "y", "", "", "", "", "", "own", "", "", "", "", ""};
    ASSERT_TRUE(xml.formatPollingAndVotes(doc, root, questions, QStringLiteral("1"), {}, {}, correct,
                                          {QStringLiteral("Response d, , ,1,0.00, , , , , , , , , , , , , , , , ,")},
                                          {}, folder.filePath(QStringLiteral("L1.xml")), QString(),
                                          QStringLiteral("0.5"), {}));
    // Collects the p elements in document order, so index 0 is Question 1.
    QList<QDomElement> polls;
    for (QDomElement p = root.firstChildElement("p"); !p.isNull(); p = p.nextSiblingElement("p"))
        polls.append(p);
    ASSERT_EQ(polls.size(), 3);
    // The key replaces the file's own answers for questions 1 and 2. "b,d" becomes "B|D" and "c"
    // becomes "C", with the key's points in two decimals. Question 3 has no key row, so it keeps
    // "own" and an anspt of "1" unformatted.
    EXPECT_EQ(polls[0].attribute("cans"), "B|D");
    EXPECT_EQ(polls[0].attribute("anspt"), "2.00");
    EXPECT_EQ(polls[0].attribute("isspp"), "Y");
    // Response d is one of question 1's key answers and is expected to carry 2.50, against the
    // 2.00 of anspt.
    EXPECT_EQ(polls[0].firstChildElement("respLs").firstChildElement().attribute("respCP"), "1||2.50");
    EXPECT_EQ(polls[1].attribute("cans"), "C");
    EXPECT_EQ(polls[1].attribute("anspt"), "1000.00");
    EXPECT_EQ(polls[2].attribute("cans"), "own");
    EXPECT_EQ(polls[2].attribute("anspt"), "1");
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}
