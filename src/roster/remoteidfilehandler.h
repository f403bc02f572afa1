#pragma once

#include "storedstudentcard.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

// The course's registry of remote and device IDs and the students who own
// them: "<course>/SessionData/RemoteID.csv", one line "\"#ID\",\"student\"" per
// registration. The tables show the file as of the last load; writing never
// changes them. Student keys are passed in lower case.
class RemoteIDFileHandler final : public QObject
{
public:
    explicit RemoteIDFileHandler(QObject *parent = nullptr);
    ~RemoteIDFileHandler() override;

    void clearAllData();
    // Empties the registrations and keeps the inserted roster cards.
    void clearRemoteIDData();

    // Keeps a copy of a roster card (any type with getId(), copy and assignment)
    // under its ID in lower case.
    template <typename Card>
    void insertStudent(const Card &card)
    {
        m_studentCards.insert(card.getId().toLower(), StoredStudentCard(card));
    }

    // Adds the file's registrations to the tables; a missing file adds nothing.
    void loadRegisteredStudents(const QString &coursePath);

    bool ifClickerIDAlreadyRegistered(const QString &id) const;
    bool ifContainsRemoteID(const QString &id) const;

    // Whether the ID is registered; `sameStudent` tells whether to this student,
    // and `card` receives the owner's inserted card when there is one.
    template <typename Card>
    bool checkAlreadyRegistered(QString id, QString studentKey, bool &sameStudent, Card &card) const
    {
        sameStudent = false;
        const auto owner = m_remoteToStudent.constFind(id);
        if (owner == m_remoteToStudent.constEnd())
            return false;
        sameStudent = *owner == studentKey;
        const auto stored = m_studentCards.constFind(*owner);
        if (stored != m_studentCards.constEnd())
            stored->copyTo(card);
        return true;
    }
    template <typename Card>
    bool ifClickerIDAlreadyRegistered(QString id, QString studentKey, bool &sameStudent, Card &card) const
    {
        return checkAlreadyRegistered(id, studentKey, sameStudent, card);
    }

    // On true, `remotes` receives the student's IDs in file order.
    bool checkStudentAlreadyHasRemote(const QString &studentKey, QStringList &remotes) const;

    // The writers refuse an ID that is not eight upper-case hexadecimal digits
    // or a device ID (up to 36 upper-case hexadecimal digits and dashes), and a
    // student key that is empty or holds a double quote, a comma or a line break:
    // the file has no escaping. They return false when they refused or could not
    // write; the file is then unchanged.
    bool appendRemoteID(const QString &coursePath, const QString &id, const QString &studentKey);
    // Writes all pairs in key order, or none of them.
    bool appendRemoteID(const QString &coursePath, const QMap<QString, QString> &pairs);
    // Removes every line of the ID, whoever it names; false when the file cannot be read or written.
    bool deleteExistingRemoteID(const QString &coursePath, const QString &id, const QString &studentKey);
    // Removes every line of the ID and adds the new registration in one write,
    // creating the file when it is missing.
    bool deleteExistingRemoteIDAndAppendNewRemoteID(const QString &coursePath, const QString &id,
                                                    const QString &studentKey);

    // Replaces the file with the kept lines exactly as given, then one line per
    // pair in key order; a pair the writers would refuse is logged and left
    // out. False when the file could not be written (it is then unchanged).
    bool rewriteRegistrations(const QString &coursePath, const QStringList &keptLines,
                              const QMap<QString, QString> &pairs);
    // The file's non-empty lines; a missing file gives none. False when the
    // file exists but cannot be read.
    static bool readRegistryLines(const QString &coursePath, QStringList &lines);

    const QMap<QString, QString> &remoteToStudent() const { return m_remoteToStudent; }
    const QMap<QString, QStringList> &studentToRemotes() const { return m_studentToRemotes; }

    // The remotes a live session counts as registered: remote ID (whole, without
    // "#") to student, from the lines in the strict upper-case form only.
    static QMap<QString, QString> registeredRemotes(const QString &coursePath);

    static QString filePath(const QString &coursePath);
    static bool isValidRemoteID(const QString &id);
    static bool isValidStudentKey(const QString &studentKey);
    static QByteArray registrationLine(const QString &id, const QString &studentKey);

private:
    enum class ReadResult { Read, Missing, Failed };
    static ReadResult readRawLines(const QString &path, QList<QByteArray> &lines);
    static ReadResult readLines(const QString &path, QStringList &lines);
    static QString decoded(const QByteArray &line);
    // The lines without the ID's registrations and repeats, each ended by a line feed.
    static QByteArray retainedContent(const QList<QByteArray> &lines, const QString &id);
    static bool writeFile(const QString &path, const QByteArray &content);
    static bool acceptable(const QString &id, const QString &studentKey);

    QMap<QString, StoredStudentCard> m_studentCards;
    QMap<QString, QString> m_remoteToStudent;
    QMap<QString, QStringList> m_studentToRemotes;
};
