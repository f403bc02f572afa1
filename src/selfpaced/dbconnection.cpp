/*
 * Keeps a self-paced answer key in a SQLite file and moves it between an edit model, the working
 * file and a saved destination. The constructor opens an existing database, or fills a working
 * database in a v6 .spp key's folder from that key, or starts a new database in a given folder,
 * then opens a named working connection and makes sure the answer-key table exists. getSppTable
 * hands out an edit model over that connection. save writes the model's rows in one transaction,
 * then copies the file to the destination and reads it back before dropping the working file.
 * Every connection gets a prefixed, numbered name kept in a process-wide live set, so the cleanup
 * removes only names that no object still holds.
 */
#include "selfpaced/dbconnection.h"

#include "export/csvfilehandler.h"
#include "platform/checkedfilecopy.h"
#include "platform/loghandlers.h"
#include "selfpaced/sqltablemodel.h"
#include "sessionlog/sqliteanswerkeysource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

const QString dbConnection::SQL_LITE_DATABASE_NAME = QStringLiteral("tallyosqldb.sqlite");
const QString dbConnection::SQL_LITE_SPP_TABLE_NAME = QStringLiteral("UTB_SPP_ANSWER_KEY");
const QString dbConnection::SQL_LITE_SPP_BACKUP_TABLE_NAME = dbConnection::SQL_LITE_SPP_TABLE_NAME
                                                             + QStringLiteral("_BACKUP");
// An answer reading this after upper-casing marks a question with no correct answer;
// getAnswerKeyMap leaves it out of the scoring map.
const QString dbConnection::NoCorrectAnswer = QStringLiteral("BLANK");

namespace {

const QString Driver = QStringLiteral("QSQLITE");
// Each prefix tags one use of a connection: the working connection, a one-off .spp conversion, or
// a read-only check of a saved copy. removeOpenConnections recognises its connections only by
// these prefixes followed by '_'.
const QString WorkingPrefix = QStringLiteral("forSQLITE");
const QString ConversionPrefix = QStringLiteral("forCSV");
const QString CheckPrefix = QStringLiteral("forCheck");

// Connection names held by live objects; removeOpenConnections spares them.
QMutex liveNamesLock;
// Every read and write of this set happens under liveNamesLock.
QSet<QString> liveNames;

void markLive(const QString &name, bool live)
{
    QMutexLocker locker(&liveNamesLock);
    if (live)
        liveNames.insert(name);
    else
        liveNames.remove(name);
}

// IF NOT EXISTS lets checkTableOn run on every open without disturbing an existing key; RowId is
// the integer primary key, so inserts that leave it out get the next id from SQLite.
QString createStatement()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + dbConnection::SQL_LITE_SPP_TABLE_NAME
        + QStringLiteral("(RowId integer primary key,Question integer,CorrectAnswer varchar(200),Points real)");
}

// Rounds to two decimals: 1.006 gives round(100.6) = 101, then 1.01.
double roundedToCents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

} // namespace

// With existingFile, path is the database itself, or a .spp key (suffix compared upper-cased after
// trimming) whose folder receives the converted database; otherwise path is a folder for a new
// database.
dbConnection::dbConnection(QString path, bool existingFile, QObject *parent)
    : QObject(parent)
    , m_existingFile(existingFile)
{
    if (existingFile) {
        m_filePath = path;
        if (QFileInfo(path).suffix().trimmed().toUpper() == QLatin1String("SPP"))
            parseV6SppFile(QFileInfo(path).absolutePath().trimmed());
    } else {
        m_filePath = path + QLatin1Char('/') + SQL_LITE_DATABASE_NAME;
    }
    // Runs after any conversion, so the working connection opens the converted database and not
    // the .spp text.
    openWorkingConnection();
}

dbConnection::~dbConnection()
{
    clearOpenConnections();
}

// One counter is shared by all prefixes and objects, so each call gets a new number; the name
// counts as live from here until releaseConnection.
QString dbConnection::newConnectionName(const QString &prefix)
{
    static int counter = 0;
    const QString name = QStringLiteral("%1_%2").arg(prefix).arg(++counter);
    markLive(name, true);
    return name;
}

// The handle is closed and reset before removeDatabase, since Qt keeps a connection in use while a
// QSqlDatabase still refers to it. An empty name marks an already released connection, so a second
// call does nothing.
void dbConnection::releaseConnection(QSqlDatabase &db, QString &name)
{
    if (name.isEmpty())
        return;
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    markLive(name, false);
    name.clear();
}

void dbConnection::openWorkingConnection()
{
    m_connectionName = newConnectionName(WorkingPrefix);
    m_db = QSqlDatabase::addDatabase(Driver, m_connectionName);
    m_db.setDatabaseName(m_filePath);
    // On failure the connection stays registered and live, isOpen reports false, and the table is
    // never checked.
    if (!m_db.open()) {
        TYO7_DEBUG() << "answer key not opened:" << m_filePath << m_db.lastError().text();
        return;
    }
    checkTable();
}

bool dbConnection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

bool dbConnection::exec(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    TYO7_DEBUG() << "statement failed:" << statement << query.lastError().text();
    return false;
}

// Values go in as bound parameters, so an answer holding quotes or commas is stored as written;
// RowId is left for SQLite to assign.
bool dbConnection::insertRow(QSqlDatabase &db, int question, const QString &answer, double points)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO ") + SQL_LITE_SPP_TABLE_NAME
                  + QStringLiteral("(Question, CorrectAnswer, Points) VALUES (?, ?, ?)"));
    query.addBindValue(question);
    query.addBindValue(answer);
    query.addBindValue(points);
    if (query.exec())
        return true;
    TYO7_DEBUG() << "insert failed for question" << question << query.lastError().text();
    return false;
}

// The C locale reads the decimal point the same way whatever the user's language, and a result
// that is not finite is rejected.
bool dbConnection::parsePoints(const QString &text, double &points)
{
    bool ok = false;
    points = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(points);
}

// Deletes rows whose answer is NULL, empty or only spaces, so every row left has some answer text.
void dbConnection::checkTableOn(QSqlDatabase &db)
{
    exec(db, createStatement());
    exec(db, QStringLiteral("DELETE FROM ") + SQL_LITE_SPP_TABLE_NAME + QStringLiteral(" WHERE CorrectAnswer ")
                 + QStringLiteral(" IS NULL OR TRIM(CorrectAnswer) = '' OR LENGTH(CorrectAnswer) = 0"));
}

void dbConnection::checkTable()
{
    checkTableOn(m_db);
}

QString dbConnection::setAsideTableName(const QDateTime &when)
{
    // The C locale keeps the name a plain identifier whatever the user's language.
    return SQL_LITE_SPP_TABLE_NAME + QLatin1Char('_')
        + QLocale::c().toString(when, QStringLiteral("MMM_dd_yyyy_hh_mm_ss"));
}

// An existing key table is set aside under a time-stamped name, then a fresh empty one is made.
// The result is false only when the rename fails, and the old table then stays in place.
bool dbConnection::createNewSppTableOn(QSqlDatabase &db)
{
    const QStringList tables = db.tables();
    if (tables.contains(SQL_LITE_SPP_TABLE_NAME)) {
        const QString base = setAsideTableName(QDateTime::currentDateTime());
        QString name = base;
        // A second conversion within the same second must not meet the first one's table.
        for (int n = 2; tables.contains(name, Qt::CaseInsensitive); ++n)
            name = base + QLatin1Char('_') + QString::number(n);
        if (!exec(db, QStringLiteral("ALTER TABLE ") + SQL_LITE_SPP_TABLE_NAME + QStringLiteral(" RENAME TO ")
                          + name))
            return false;
    }
    checkTableOn(db);
    return true;
}

void dbConnection::createNewSppTable()
{
    createNewSppTableOn(m_db);
}

void dbConnection::parseV6SppFile(QString folder)
{
    QMap<int, QStringList> rows;
    CsvFileHandler reader;
    // Read while m_filePath still names the .spp key; the next step repoints it to the database
    // that the working connection will open.
    const bool read = reader.readData(m_filePath, rows);

    m_filePath = folder + QLatin1Char('/') + SQL_LITE_DATABASE_NAME;
    QString name = newConnectionName(ConversionPrefix);
    QSqlDatabase db = QSqlDatabase::addDatabase(Driver, name);
    db.setDatabaseName(m_filePath);
    // An unopened database is never touched, but once open, an existing key table there is set
    // aside even if the .spp later proves unreadable or invalid.
    const bool ready = db.open() && createNewSppTableOn(db);

    // Every exit releases the one-off connection, taking its name out of the live set before the
    // working connection opens the same file.
    auto finish = [&] { releaseConnection(db, name); };
    if (!ready) {
        TYO7_DEBUG() << "Could not prepare the working database" << m_filePath;
        finish();
        return;
    }
    if (!read) {
        TYO7_DEBUG() << "Error reading SPP file";
        finish();
        return;
    }
    if (rows.isEmpty()) {
        TYO7_DEBUG() << "SPP file is empty.";
        TYO7_DEBUG() << "Not a valid v6 format spp file";
        finish();
        return;
    }
    // The first row's first cell, upper-cased with quotes removed, must read AKCSV; for example
    // "akcsv" passes.
    const QString header =
        rows.first().value(0).trimmed().toUpper().remove(QLatin1Char('"'));
    if (header != QLatin1String("AKCSV")) {
        TYO7_DEBUG() << "Not a valid SPP file";
        TYO7_DEBUG() << "Not a valid v6 format spp file";
        finish();
        return;
    }
    int question = 1;
    // The row after the header is question 1, and every later row takes the next number even when
    // skipped, so each stored row keeps its position in the file.
    for (auto line = std::next(rows.cbegin()); line != rows.cend(); ++line, ++question) {
        const QString answer = line->value(1).trimmed();
        double points = 0.0;
        // A line without a points number gives no row, as it always has.
        if (answer.isEmpty() || !parsePoints(line->value(2), points))
            continue;
        insertRow(db, question, answer, points);
    }
    finish();
}

// Each call builds a new model owned by this object, and m_model keeps only the latest one. Rows
// are loaded only for an existing file, so a new key starts as an empty table, and edits stay in
// the model until saved.
SqlTableModel *dbConnection::getSppTable()
{
    m_model = new SqlTableModel(this, m_db);
    m_model->setTable(SQL_LITE_SPP_TABLE_NAME);
    m_model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Reloads after a submit keep question order, also for rows inserted mid-table.
    m_model->setSort(1, Qt::AscendingOrder);
    if (m_existingFile)
        m_model->select();
    m_model->setHeaderData(0, Qt::Horizontal, tr("RowId"));
    m_model->setHeaderData(1, Qt::Horizontal, tr("Question"));
    m_model->setHeaderData(2, Qt::Horizontal, tr("CorrectAnswer"));
    m_model->setHeaderData(3, Qt::Horizontal, tr("Points"));
    return m_model;
}

void dbConnection::dropExistingBackupTable()
{
    exec(m_db, QStringLiteral("DROP TABLE IF EXISTS ") + SQL_LITE_SPP_BACKUP_TABLE_NAME);
}

// Replaces any earlier backup with a full copy of the current table; rollBackChanges restores from
// it.
void dbConnection::backupExistingTable()
{
    dropExistingBackupTable();
    exec(m_db, QStringLiteral("CREATE TABLE ") + SQL_LITE_SPP_BACKUP_TABLE_NAME + QStringLiteral(" AS SELECT * FROM ")
                   + SQL_LITE_SPP_TABLE_NAME);
}

// Needs a backup from backupExistingTable: the table is emptied first, then refilled from the
// backup, which is then dropped.
void dbConnection::rollBackChanges()
{
    clearSppTable();
    exec(m_db, QStringLiteral("INSERT INTO ") + SQL_LITE_SPP_TABLE_NAME + QStringLiteral(" SELECT * FROM ")
                   + SQL_LITE_SPP_BACKUP_TABLE_NAME);
    dropExistingBackupTable();
}

void dbConnection::clearSppTable()
{
    exec(m_db, QStringLiteral("DELETE FROM ") + SQL_LITE_SPP_TABLE_NAME);
}

// Reads model columns 1 to 3. A question that is not an integer, or points that are not a finite
// number, fail the whole read, so saveToDatabase inserts nothing.
bool dbConnection::readModelRows(QList<ModelRow> &rows) const
{
    if (!m_model)
        return false;
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const QString question = m_model->index(i, 1).data().toString().trimmed();
        const QString answer = m_model->index(i, 2).data().toString().trimmed();
        const QString pointsText = m_model->index(i, 3).data().toString().trimmed();
        ModelRow row;
        bool ok = false;
        row.question = question.toInt(&ok);
        row.answer = answer;
        if (!ok || !parsePoints(pointsText, row.points)) {
            TYO7_DEBUG() << "row" << i << "cannot be stored:" << question << pointsText;
            return false;
        }
        rows.append(row);
    }
    return true;
}

// All rows are checked before the first insert. A failed insert returns at once, leaving the
// caller's transaction to undo the earlier ones.
bool dbConnection::saveToDatabase()
{
    QList<ModelRow> rows;
    if (!readModelRows(rows))
        return false;
    for (const ModelRow &row : qAsConst(rows))
        if (!insertRow(m_db, row.question, row.answer, row.points))
            return false;
    return true;
}

// The table is emptied, the backup dropped and the model's rows inserted as one transaction. If
// any step or the commit fails, everything is rolled back and the file keeps its previous key.
bool dbConnection::writeRecordsInTransaction()
{
    if (!isOpen() || !m_model)
        return false;
    if (!m_db.transaction()) {
        TYO7_DEBUG() << "no transaction:" << m_db.lastError().text();
        return false;
    }
    const bool written = exec(m_db, QStringLiteral("DELETE FROM ") + SQL_LITE_SPP_TABLE_NAME)
        && exec(m_db, QStringLiteral("DROP TABLE IF EXISTS ") + SQL_LITE_SPP_BACKUP_TABLE_NAME) && saveToDatabase();
    if (written && m_db.commit())
        return true;
    TYO7_DEBUG() << "answer key not saved, rolled back:" << m_db.lastError().text();
    m_db.rollback();
    return false;
}

// When both files exist, resolved paths are compared, so a symlink or another spelling of the
// working file's path counts as the same file; otherwise cleaned absolute paths are compared.
bool dbConnection::isSameFile(const QString &destination) const
{
    const QFileInfo target(destination);
    const QFileInfo working(m_filePath);
    if (target.exists() && working.exists())
        return target.canonicalFilePath() == working.canonicalFilePath();
    return QDir::cleanPath(target.absoluteFilePath()) == QDir::cleanPath(working.absoluteFilePath());
}

// True only if the query ran and iteration ended without an error, so a partial read is never
// taken for the whole key.
bool dbConnection::readStoredRows(QSqlDatabase &db, QList<QVariantList> &rows)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT Question, CorrectAnswer, Points FROM ") + SQL_LITE_SPP_TABLE_NAME
                    + QStringLiteral(" ORDER BY RowId"))) {
        TYO7_DEBUG() << "answer key not read back:" << query.lastError().text();
        return false;
    }
    while (query.next())
        rows.append({query.value(0), query.value(1), query.value(2)});
    return query.lastError().type() == QSqlError::NoError;
}

// Opens the copy read-only on a fresh connection and compares its rows with expected, in order and
// by value; the connection is released before the result is returned.
bool dbConnection::holdsRows(const QString &path, const QList<QVariantList> &expected)
{
    QString name = newConnectionName(CheckPrefix);
    QSqlDatabase db = QSqlDatabase::addDatabase(Driver, name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QList<QVariantList> rows;
    const bool read = db.open() && readStoredRows(db, rows);
    releaseConnection(db, name);
    return read && rows == expected;
}

dbConnection::dbSaveStatus dbConnection::save(QString destination)
{
    // The rows must be committed to the working file before it is copied or compared.
    if (!writeRecordsInTransaction())
        return SaveRecordsFailed;
    TYO7_DEBUG() << "Source File Name: " << m_filePath;
    TYO7_DEBUG() << "Destination File Name: " << destination;
    // Saving onto the working file itself needs no copy; the connections are closed and the file
    // stays where it is.
    if (isSameFile(destination)) {
        clearOpenConnections();
        return SaveSucceeded;
    }
    const QFileInfo target(destination);
    // A dangling symlink does not exist yet still counts as something being replaced, which picks
    // the overwrite status if the copy fails.
    const bool replacing = target.exists() || target.isSymLink();
    if (target.isDir())
        return SaveOverwriteFailed;
    QList<QVariantList> saved;
    // The committed rows become the reference that the copy must match.
    if (!readStoredRows(m_db, saved))
        return SaveRecordsFailed;
    // A rename across file systems is a copy whose failed last write goes
    // unseen, so the key is copied and read back instead; the working file
    // stays until the copy is known to hold every row, and a failed copy
    // leaves the file that was at the destination as it was.
    const CheckedFileCopy::Result copied = CheckedFileCopy::copy(m_filePath, destination);
    if (!copied) {
        TYO7_DEBUG() << "answer key not copied:" << copied.errorString;
        return replacing ? SaveOverwriteFailed : SaveRenameFailed;
    }
    // When the copy differs from the committed rows, the working file and m_filePath stay as they
    // were.
    if (!holdsRows(destination, saved)) {
        TYO7_DEBUG() << "the copied answer key does not hold the saved rows:" << destination;
        return SaveRenameFailed;
    }
    TYO7_DEBUG() << "Rename Result: " << "File Rename succeeded";
    // The path is kept because clearOpenConnections must close the working connection before the
    // file can be removed; a failed remove is only logged, since the copy already holds every row.
    const QString working = m_filePath;
    clearOpenConnections();
    if (!QFile::remove(working))
        TYO7_DEBUG() << "working answer key left behind:" << working;
    // m_filePath now names the saved copy, but no connection stays open on it.
    m_filePath = destination;
    return SaveSucceeded;
}

void dbConnection::clearOpenConnections()
{
    // The model holds the connection; it cannot outlive it.
    delete m_model;
    // Runs from the destructor and after each successful save, so the working name leaves the live
    // set before the pass below.
    releaseConnection(m_db, m_connectionName);
    removeOpenConnections();
}

// Removes each connection carrying one of the three prefixes whose name is no longer live, and
// leaves connections without these prefixes alone. The set stays locked for the whole pass.
void dbConnection::removeOpenConnections()
{
    const QStringList names = QSqlDatabase::connectionNames();
    QMutexLocker locker(&liveNamesLock);
    for (const QString &name : names) {
        const bool ours = name.startsWith(WorkingPrefix + QLatin1Char('_'))
            || name.startsWith(ConversionPrefix + QLatin1Char('_')) || name.startsWith(CheckPrefix + QLatin1Char('_'));
        if (ours && !liveNames.contains(name))
            QSqlDatabase::removeDatabase(name);
    }
}

// Returns every record as a row in file order. When fillMap is set, each record's 1-based position
// maps to its upper-cased answers split at commas, with points rounded to cents. Records with an
// empty or BLANK answer get no entry but still use their position: answers "a,b", BLANK, "C" give
// keys 1 (A and B) and 3.
QList<QStringList> dbConnection::getAnswerKeyMap(QString fileName, bool fillMap, QMap<int, CorrectPoints> &map)
{
    QList<QStringList> rows;
    map.clear();
    int position = 0;
    for (const SqliteAnswerKeySource::Record &record : SqliteAnswerKeySource::readRecords(fileName)) {
        ++position;
        rows.append(SqliteAnswerKeySource::rowOf(record));
        if (!fillMap)
            continue;
        const QString answer = record.answer.toUpper();
        if (answer == NoCorrectAnswer || answer.isEmpty())
            continue;
        map.insert(position, CorrectPoints{answer.split(QLatin1Char(',')), roundedToCents(record.points)});
    }
    removeOpenConnections();
    return rows;
}
