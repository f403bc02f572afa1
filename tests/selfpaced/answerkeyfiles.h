/*
 * Test helpers that build, read and inspect answer-key SQLite files directly through Qt SQL. Each
 * helper opens its own named connection through withDatabase, runs one piece of work and removes
 * the connection, so no connection outlives a call. writeKey creates the table from
 * createStatement and inserts rows in list order, and readKey returns them ordered by RowId, so
 * tests can compare them with Row lists.
 */
#pragma once

#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <ostream>

// Answer-key files written and read straight through SQLite, independently
// of the classes under test.
namespace answerkeyfiles {

struct Row {
    int question = 0;
    QVariant answer;
    double points = 0.0;
    bool operator==(const Row &other) const
    {
        // Answers are compared as text and by nullness, so a null answer differs from an empty one
        // although both give empty text; points must match exactly.
        return question == other.question && answer.toString() == other.answer.toString()
            && answer.isNull() == other.answer.isNull() && points == other.points;
    }
};

inline const QString &createStatement()
{
    static const QString statement = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS UTB_SPP_ANSWER_KEY(RowId integer primary key,Question integer,CorrectAnswer "
        "varchar(200),Points real)");
    return statement;
}

// Runs body on a connection of its own to path and removes it afterwards.
inline void withDatabase(const QString &path, const std::function<void(QSqlDatabase &)> &body)
{
    const QString name = QStringLiteral("answerkeyfiles");
    {
        // The fixed connection name means one call must finish before the next begins. The inner
        // scope drops db before removeDatabase, which should run with no live handle.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // If the file cannot be opened, body is skipped and callers get their empty defaults.
        if (db.open())
            body(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

inline void writeKey(const QString &path, const QList<Row> &rows, const QString &table = QStringLiteral(
                                                                       "UTB_SPP_ANSWER_KEY"))
{
    withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        QString create = createStatement();
        // Renames the table by swapping the name just before its opening parenthesis, so another
        // table gets the same columns.
        create.replace(QStringLiteral("UTB_SPP_ANSWER_KEY("), table + QLatin1Char('('));
        query.exec(create);
        for (const Row &row : rows) {
            query.prepare(QStringLiteral("INSERT INTO ") + table
                          + QStringLiteral("(Question, CorrectAnswer, Points) VALUES (?, ?, ?)"));
            query.addBindValue(row.question);
            query.addBindValue(row.answer);
            query.addBindValue(row.points);
            query.exec();
        }
    });
}

inline QList<Row> readKey(const QString &path, const QString &table = QStringLiteral("UTB_SPP_ANSWER_KEY"))
{
    QList<Row> rows;
    withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // A missing table makes the query fail, and the result stays empty.
        if (!query.exec(QStringLiteral("SELECT Question, CorrectAnswer, Points FROM ") + table
                        + QStringLiteral(" ORDER BY RowId")))
            return;
        while (query.next())
            rows.append({query.value(0).toInt(), query.value(1), query.value(2).toDouble()});
    });
    return rows;
}

inline QStringList tables(const QString &path)
{
    QStringList names;
    withDatabase(path, [&](QSqlDatabase &db) { names = db.tables(); });
    // Sorted so the result does not depend on the order SQLite lists the tables in.
    names.sort();
    return names;
}

inline QString tableStatement(const QString &path)
{
    QString sql;
    withDatabase(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        // Reads the stored CREATE text of the main table; an empty result means there is no such
        // table or the file could not be opened.
        query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'UTB_SPP_ANSWER_KEY'"));
        if (query.next())
            sql = query.value(0).toString();
    });
    return sql;
}

inline void execute(const QString &path, const QString &statement)
{
    withDatabase(path, [&](QSqlDatabase &db) { QSqlQuery(db).exec(statement); });
}

inline QByteArray bytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::ostream &operator<<(std::ostream &out, const Row &row)
{
    return out << "{" << row.question << ", " << (row.answer.isNull() ? "NULL" : row.answer.toString().toStdString())
               << ", " << row.points << "}";
}

} // namespace answerkeyfiles

