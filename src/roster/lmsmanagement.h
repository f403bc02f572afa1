#pragma once

#include "lmsentry.h"
#include "rosterremoval.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class IRoster;

// The course roster manager and the table of LMS types
// (1 General, 2 ANGEL, 3 Blackboard, 4 Canvas, 5 Desire2Learn, 6 Moodle,
// 7 Sakai; 8 and 9 are empty slots). An instance keeps the students of one
// roster file, read once by factory().
class LMSManagement final : public QObject
{
    Q_OBJECT
public:
    explicit LMSManagement(unsigned int type = 0, QObject *parent = nullptr);
    ~LMSManagement() override;

    // A new manager with the roster of the type read from the course folder,
    // or null while a manager made by an earlier call still exists.
    static LMSManagement *factory(unsigned int type, const QString &courseFolder);
    // The live manager factory() made last; null when there is none.
    static LMSManagement *getCurrentPointer();

    // Appends the students of the roster file to the list (IDs in lower case).
    void parseFile(const QString &courseFolder);
    QList<LMSEntry> getStudentsList() const { return m_studentsList; }
    unsigned int getLMSType() const { return m_lmsType; }

    // Lookups by type number; empty for 8, 9 and numbers outside 1..9.
    static QString getFileName(unsigned int type);
    static QString convertToQString(const unsigned int &type);
    static QString convertToLongQString(const unsigned int &type);
    // The long name as the instructor reads it: "General" in the interface
    // language, the LMS products by their own names.
    static QString displayName(unsigned int type);
    // Name to type number (exact, case-sensitive); an empty name gives 8, an unknown one 3.
    static unsigned int computeType(const QString &name);
    static unsigned int computeTypeFromLMSLongQString(const QString &name);

    // True when the roster file of the type is absent from the course folder.
    static bool isInfoNeeded(unsigned int type, const QString &courseFolder);
    static QString getInfoQString(unsigned int type, const QString &courseFolder);

    // Refills the shared loan-clicker list from the course's roster file,
    // with the second ID and (while the Canvas setting is on) the Canvas user ID.
    static void updateLoanClickerStudentList(const QString &courseFolder, unsigned int type);
    static QList<LMSEntry> getLoanClickerStudentsList();

    // Removes the student's line from a general roster ("roster.txt"); other
    // types are never edited. The result says what happened, for the caller's message.
    static RosterRemoval deleteStudentFromRoster(const QString &courseFolder, const QString &studentId,
                                                 const QString &lastName, const QString &firstName,
                                                 unsigned int type);

    static bool lmsWizardXmlFileExists();

    // A new parser for the type's roster layout; the caller owns it.
    static IRoster *createParser(unsigned int type);

    static const QStringList LMSQString;
    static const QStringList LMSLongQString;
    static const QStringList LMSFilename;
    static const QString LMSWizardXmlFileName;
    static const QString MessageAlertNoRosterFound;
    static const QString LMSD2LExportFileDelimiter;
    static const QString LMSMoodleExportFileDelimiter;

private:
    // Reads the type's roster file through the parser and hands each student
    // (a field list of three or more) to `take`.
    template <typename Take>
    static void readRoster(const QString &courseFolder, unsigned int type, IRoster &parser, Take take);
    static QString rosterPath(const QString &courseFolder, unsigned int type);
    static QString lookup(const QStringList &table, unsigned int type);
    static unsigned int find(const QStringList &table, const QString &name);

    unsigned int m_lmsType = 0;
    IRoster *m_rosterParser = nullptr;
    QList<LMSEntry> m_studentsList;
};
