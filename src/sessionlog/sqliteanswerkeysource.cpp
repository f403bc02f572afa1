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
    static QAtomicInt counter;
    return QStringLiteral("sessionlogAnswerKey%1").arg(counter.fetchAndAddRelaxed(1));
}

QList<QStringList> readRows(QSqlDatabase &db)
{
    QList<QStringList> rows;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT Question, CorrectAnswer, Points FROM UTB_SPP_ANSWER_KEY "
                                   "ORDER BY Question ASC"))) {
        TYO7_DEBUG() << "answer key not readable:" << query.lastError().text();
        return rows;
    }
    while (query.next()) {
        // Two decimals without grouping: "1,000.00" would read back as two values.
        rows.append({query.value(1).toString().trimmed(),
                     QString::number(query.value(2).toDouble(), 'f', 2)});
    }
    return rows;
}

} // namespace

QList<QStringList> SqliteAnswerKeySource::answerKeyRows(const QString &fileName) const
{
    if (!QFileInfo(fileName).isFile())
        return {};
    const QString name = uniqueConnectionName();
    QList<QStringList> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(fileName);
        if (db.open())
            rows = readRows(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}
