#pragma once

#include "selfpaced/correctpoints.h"
#include "selfpaced/sqltablemodel.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QDateTime;


// The way to self-paced answer keys: SQLite files whose table
// UTB_SPP_ANSWER_KEY holds one row per question (answer text and points).
// Editing works on a working database that save() moves to the chosen
// name; an older comma-separated ".spp" key is converted into the working
// database "tallyosqldb.sqlite" beside it and never changed itself.
//
// Every object uses connections of its own and removes them when it is
// cleared or destroyed, so several answer-key users never disturb each
// other. Main thread only.
class dbConnection final : public QObject
{
    Q_OBJECT
public:
    enum dbSaveStatus { SaveSucceeded, SaveRecordsFailed, SaveOverwriteFailed, SaveRenameFailed };

    static const QString SQL_LITE_DATABASE_NAME;
    static const QString SQL_LITE_SPP_TABLE_NAME;
    static const QString SQL_LITE_SPP_BACKUP_TABLE_NAME;
    static const QString NoCorrectAnswer;

    // With existingFile false, path is a course folder and the working
    // database is its "tallyosqldb.sqlite"; with true, path is a ".sqlite"
    // key (worked on in place) or a ".spp" key (converted first). Opening
    // creates the table when missing and deletes rows without an answer.
    dbConnection(QString path, bool existingFile, QObject *parent = nullptr);
    ~dbConnection() override;

    // A new model over the answer-key table (manual submit); the rows are
    // loaded only for an existing key. The model is a child of this object.
    SqlTableModel *getSppTable();

    // Writes the model's rows into the working database in one transaction
    // (any failure rolls it back: SaveRecordsFailed, the file as it was),
    // then moves the working file to destination: a checked copy that is read
    // back before the working file goes, so a failed move leaves both the
    // working file and any earlier key at destination. The connection stays
    // open until the move succeeded, so a later save can try again.
    dbSaveStatus save(QString destination);

    void backupExistingTable();
    void rollBackChanges();
    void dropExistingBackupTable();
    void clearSppTable();
    void checkTable();
    void createNewSppTable();
    // Inserts every row of the model with bound values; false at the first
    // row the database refuses or whose question or points is no number.
    bool saveToDatabase();
    void parseV6SppFile(QString folder);
    // Closes and removes this object's connections; the model goes with them.
    void clearOpenConnections();
    // Removes every connection this class left behind that no live object holds.
    static void removeOpenConnections();

    // Reads a key read-only: per stored question in question order the answer
    // trimmed and the points with two decimals; with fillMap also position ->
    // accepted answers (upper-cased, split at ",") and points, leaving out
    // questions marked "BLANK" or empty.
    static QList<QStringList> getAnswerKeyMap(QString fileName, bool fillMap, QMap<int, CorrectPoints> &map);

    QString workingFilePath() const { return m_filePath; }
    bool isExistingFile() const { return m_existingFile; }
    bool isOpen() const;
    // The name under which a conversion at `when` sets an earlier table aside.
    static QString setAsideTableName(const QDateTime &when);

private:
    struct ModelRow {
        int question = 0;
        QString answer;
        double points = 0.0;
    };
    QString newConnectionName(const QString &prefix);
    void releaseConnection(QSqlDatabase &db, QString &name);
    static bool exec(QSqlDatabase &db, const QString &statement);
    static bool insertRow(QSqlDatabase &db, int question, const QString &answer, double points);
    static void checkTableOn(QSqlDatabase &db);
    static bool createNewSppTableOn(QSqlDatabase &db);
    static bool parsePoints(const QString &text, double &points);
    bool readModelRows(QList<ModelRow> &rows) const;
    bool writeRecordsInTransaction();
    bool isSameFile(const QString &destination) const;
    static bool readStoredRows(QSqlDatabase &db, QList<QVariantList> &rows);
    bool holdsRows(const QString &path, const QList<QVariantList> &expected);
    void openWorkingConnection();

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_filePath;
    QPointer<SqlTableModel> m_model;
    bool m_existingFile = false;
};
