#include "sessionlog/sqliteanswerkeysource.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

struct KeyRow
{
    int question;
    QVariant answer;
    double points;
};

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
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(SqliteAnswerKeySource, UnreadableFilesGiveAnEmptyKey)
{
    TempWorkingFolder folder;
    const QString missing = folder.filePath(QStringLiteral("missing.sqlite"));
    EXPECT_TRUE(SqliteAnswerKeySource().answerKeyRows(missing).isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    const QString legacy = folder.writeFile(QStringLiteral("old.spp"), "AKCSV\n1,A,1\n");
    EXPECT_TRUE(SqliteAnswerKeySource().answerKeyRows(legacy).isEmpty());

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
