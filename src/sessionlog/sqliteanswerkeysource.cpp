/*
 * Reads an answer key out of an SQLite file and turns it into text rows. readRecords registers a
 * read-only connection under a fresh name, readFrom runs one ordered query into Records, and
 * answerKeyRows maps each Record through rowOf. The connection is opened, read, closed and removed
 * inside a single readRecords call, so nothing stays registered between calls.
 */
#include "sqliteanswerkeysource.h"

#include "platform/loghandlers.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

QString uniqueConnectionName()
{
    // Each call takes the next counter value, so calls that overlap in time still get different
    // connection names.
    static QAtomicInt counter;
    return QStringLiteral("sessionlogAnswerKey%1").arg(counter.fetchAndAddRelaxed(1));
}

QList<SqliteAnswerKeySource::Record> readFrom(QSqlDatabase &db)
{
    QList<SqliteAnswerKeySource::Record> records;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT Question, CorrectAnswer, Points FROM UTB_SPP_ANSWER_KEY "
                                   "ORDER BY Question ASC"))) {
        TYO7_DEBUG() << "answer key not readable:" << query.lastError().text();
        return records;
    }
    while (query.next())
        records.append({query.value(1).toString(), query.value(2).toDouble()});
    return records;
}

} // namespace

QList<SqliteAnswerKeySource::Record> SqliteAnswerKeySource::readRecords(const QString &fileName)
{
    // A missing path or a directory returns an empty list before any connection is added.
    if (!QFileInfo(fileName).isFile())
        return {};
    const QString name = uniqueConnectionName();
    QList<Record> records;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(fileName);
        if (db.open())
            records = readFrom(db);
        db.close();
    }
    // This runs after the block has destroyed db, because Qt expects no handle to remain on a
    // connection it removes.
    QSqlDatabase::removeDatabase(name);
    return records;
}

QStringList SqliteAnswerKeySource::rowOf(const Record &record)
{
    // Two decimals without grouping: "1,000.00" would read back as two values.
    return {record.answer.trimmed(), QString::number(record.points, 'f', 2)};
}

QList<QStringList> SqliteAnswerKeySource::answerKeyRows(const QString &fileName) const
{
    QList<QStringList> rows;
    for (const Record &record : readRecords(fileName))
        rows.append(rowOf(record));
    return rows;
}
