/*
 * Declares the writer of session-summary XML files and the per-session state it keeps between
 * calls. gatherAllStudentData rebuilds that state for one session: the ordered row list, each
 * row's answer table, and the question flags and counts. foreachS then walks the rows and writes
 * one student element for each through writeStudent, which collects per-question results with
 * foreachSqr and emits them with foreachSqrWrite. Call them in that order for the same session
 * index, since foreachS reads only what the last gather left. foreachS and writeStudent call into
 * lectures, so it must be set before them.
 */
#pragma once

#include "gradebook/model/clssession.h"
#include "rollcall/carddata.h"
#include "roster/lmsentry.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class GradebookWindow;
class Progress;
class QXmlStreamWriter;
class clsLectures;

// Writes the session-summary data files the report templates read: one XML
// file per chosen session, with the session's totals, its questions and one
// row per student and remote.
class DLSessionSummary : public QObject
{
    Q_OBJECT
public:
    // The attributes of one written q element, all as text; foreachSqr sets response equal to
    // vote, and correct to "-1" when no correct answer is set, otherwise "0" or "1".
    struct QuestionInfo
    {
        QString id;
        QString score;
        QString vote;
        QString response;
        QString correct;
    };

    static const QString sessionProperty_TotalQuestions_Tag;
    static const QString sessionProperty_TotalQuestions_DefaultValue;
    static const QString sessionProperty_DeletedQuestions_Tag;
    static const QString sessionProperty_DeletedQuestions_DefaultValue;
    static const QString sessionProperty_TotalStudentsForCourse;
    static const QString sessionProperty_TotalStudentsForSession;
    static const QString questionProperty_TotalResponses_Tag;
    static const QString questionProperty_TotalResponses_DefaultValue;
    static const QString questionProperty_MissingResponses_Tag;
    static const QString questionProperty_MissingResponses_DefaultValue;
    static const QString questionProperty_PollStartTime;
    static const QString questionProperty_PollStopTime;
    static const QString questionProperty_ChartImageName;
    static const QString questionProperty_ChartImagePath;
    static const QString questionProperty_QuestionType;

    static bool m_ExportAtLeastOneStudentProperty;

    explicit DLSessionSummary(GradebookWindow *window, QObject *parent = nullptr);
    ~DLSessionSummary() override;

    bool getNumOfSessionsAndNumOfQuestions(int &sessions, int &questions);
    int generateSessionSummaryXMLsForCourse(QStringList *entries, const QString &folder, const QString &courseName,
                                            const QList<int> &sessionIndexes, const QString &columns,
                                            Progress *progress, int studentStep);
    int generateSessionSummaryReport(const QString &path, const QString &courseName, int sessionIndex,
                                     const QString &columns, Progress *progress, int studentStep,
                                     bool notFirstSession);
    static void WriteHdrTag(QXmlStreamWriter *xml, const QString &columns);
    static QString hlp_GetValueOrDefault(const QStringList &values, const QString &key, const QString &defaultValue);

    void foreachQuestion(QXmlStreamWriter *xml, int sessionIndex, const QString &unused);
    void gatherAllStudentData(int sessionIndex, bool useCachedUnregisteredList);
    void foreachS(QXmlStreamWriter *xml, int sessionIndex, const QString &columns, Progress *progress,
                  int studentStep);
    // Adds the row's rounded points into performance and fills results keyed by question number,
    // skipping deleted questions.
    void foreachSqr(const QPair<QString, QString> &row, double &performance, QMap<int, QuestionInfo> &results);
    static void foreachSqrWrite(QXmlStreamWriter *xml, const QMap<int, QuestionInfo> &results);

    // The base name of a session's file ("Session_Report_<name>_<M.d.yy>"),
    // at most MaxBaseNameBytes bytes long.
    static QString baseNameFor(const QString &sessionName, const QDate &day);
    static constexpr int MaxBaseNameBytes = 220;

    // The number forms of the file, always in English (United States).
    static QString grouped(double value);
    static QString ungrouped(double value);
    static QString percent(double value);

    // The clock the files are stamped with; tests fix it.
    void setCurrentDateTime(const QDateTime &now) { m_now = now; }
    // How a write failure is shown; tests replace the message box.
    void setWarningShower(std::function<void(const QString &)> shower) { m_showWarning = std::move(shower); }

    const QStringList &getStudentRows() const { return studentRows; }
    clsLectures *getLectures() const { return lectures; }

private:
    QDateTime now() const;
    void ensureLectures();
    void copyWindowMaps();
    clsSession *sessionAt(int sessionIndex) const;
    bool stopped(Progress *progress, const char *where) const;
    void writeSessionAttributes(QXmlStreamWriter *xml, clsSession *session);
    void writeTitle(QXmlStreamWriter *xml, clsSession *session, const QString &courseName, int sessionIndex,
                    const QString &columns);
    void writeQuestion(QXmlStreamWriter *xml, clsSession *session, int question,
                       const QHash<QString, QStringList> &info);
    void addRow(const QString &key, const QString &remoteText, const StudentVoteTable &answers);
    void writeStudent(QXmlStreamWriter *xml, clsSession *session, int position, const QString &rowText,
                      const QString &columns);
    void showWriteFailure(const QString &path, const QString &error);
    static int usLocale_toInt(const QString &text);

    clsLectures *lectures = nullptr;
    GradebookWindow *gradebookWindow = nullptr;
    // Remote ids looked up without their hash. A remote found here makes writeStudent use the row
    // key as the student id, and keeps a lent remote from being added to a roster student's list.
    QMap<QString, QString> clickerIdMap;
    // Name cards keyed by student id, read for the first name and surname of a row.
    QMap<QString, CardData> studentInfo;
    QMap<QString, QStringList> studentClickerIds;
    // Answer tables keyed by the pair (row key, "#"-prefixed remote); addRow replaces the table
    // when a pair repeats.
    QMap<QPair<QString, QString>, QMap<int, clsSession::QuestionInformation>> studentAnswers;
    QList<LMSEntry> rosterStudents;
    QMap<int, int> responsesPerQuestion;
    // Question number to deleted flag; it holds kept questions too, so when it is not empty its
    // size becomes the question count.
    QMap<int, bool> deletedQuestions;
    int questionCount = 0;
    int deletedQuestionCount = 0;
    // Remote ids without a hash that belong to no roster student; each one becomes a row of its
    // own.
    QStringList unregisteredIds;
    // Remotes lent to a student, looked up by nickname as written or by lowercase key.
    QMap<QString, QStringList> loanedClickers;
    // "key|#remote" strings in writing order, unique when case is ignored.
    QStringList studentRows;

    std::unique_ptr<clsLectures> m_ownLectures;
    // Lowercased texts of the rows already in studentRows.
    QSet<QString> m_rowsSeen;
    // Nine course-wide figures in a fixed order, refilled at the start of each foreachS and read
    // by index in writeStudent.
    QStringList m_courseFigures;
    QDateTime m_now;
    std::function<void(const QString &)> m_showWarning;
};
