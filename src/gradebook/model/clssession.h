#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "gradebook/model/questioninformation.h"
#include "gradebook/model/sessionfilestamp.h"
#include "gradebook/model/studentvotetable.h"

struct SessionFileContent;
struct SessionQuestionContent;

// One stored class session: a session file of a course, read and scored.
// The tables below are public because the gradebook window, the session
// views, the report builders and the resume reader read them directly.
// Every edit writes the file first and then scores it again, so the file
// stays the one record of the class session. One thread at a time.
class clsSession : public QObject
{
    Q_OBJECT
public:
    using QuestionInformation = ::QuestionInformation;

    // Whether scoring builds votesByQuestion, two thirds of a scored
    // session's memory, which only resuming a class session reads.
    enum class VoteTables { Kept, Dropped };

    // Reads and scores the file. number gives the default name "Session <number>".
    clsSession(int sessionNumber, QString sessionFileName, QString classFolderPath, QString fileName,
               QObject *parent = nullptr);
    clsSession(int sessionNumber, QString sessionFileName, QString classFolderPath, QString fileName,
               VoteTables voteTables, QObject *parent = nullptr);
    ~clsSession() override;

    // --- record (loading, release) ---
    void initVariables();
    // Re-reads the file into domDocument. False when the file could not be
    // read or did not parse whole; edits then write nothing.
    bool readXmlFile();
    void releaseSessionDataMemoryResource();
    QString getSessionFileName() const { return sessionFileName; }
    void setSessionFileName(QString classFolder);
    int numberOfStudents() const { return studentScores.size(); }

    // --- scoring ---
    // Re-reads the file and rebuilds every score table, total and the
    // per-question tables from it (one read of the file).
    void processScoringInfo();

    // --- participation requirement ---
    int getPartRequirementValue(QString requirement);
    int getPollCount();
    QString getParticipationRequirementSetting();
    int getMinimumResponsesRequired() const { return minimumResponsesRequired; }

    // --- normal forms (no session state) ---
    static QString normalizeClicker(QString clickerId);
    static QString deNormalizeClickerID(QString clickerId);
    // The number cut (towards minus infinity) to the given significant
    // figures, as numeric answers are compared; 0 figures count as 1.
    static QString doSigChanges(double value, unsigned int figures);
    // "A".."E" and "?" unchanged, the numbers 1 to 5 as "A" to "E", else empty.
    static QString voteLabel_MC(QString vote);

    // --- significant characters ---
    int getSigCharacters(int questionIndex);
    bool setSigCharacters(unsigned int questionIndex, unsigned int figures);
    // path empty: the session's own file.
    bool setSigCharactersForAN(QString path, unsigned int questionIndex, unsigned int characters);

    // --- saving and file edits ---
    // Writes text over path atomically in the encoding its XML declaration
    // names (UTF-8 when it names none, see XmlTextEncoding); false (and an
    // error-log line) when it could not be written or cannot be carried
    // whole in that encoding, the old file then stays as it was.
    bool saveXmlFile(QString text, QString path);
    // Writes the in-memory document over path; false when the document did
    // not come from a whole read of the file or the write failed.
    bool saveXmlFile(QString path);
    bool helper_ApplyAndSave(QString xslt, QString path);
    bool helper_ApplyBufsAndSave(QString xslt, QString xml, QString path);
    // Writes the document and scores the file again; the result of the write.
    bool saveAndRefresh();
    void refresh();
    // Moves the file to its "x" name, replacing an older one atomically.
    bool deleteSession();
    bool removeClicker(QString clickerId);
    // The IDs are handed to the stylesheet as parameters, never pasted into it.
    bool removeClicker(QString path, QString clickerId, QString secondId);
    bool removeStudentLoanInfo(QString studentId);
    // Clears only the student's loan marks on votes of that remote.
    bool removeStudentLoanInfo(QString studentId, QString remoteId);
    void writeToLogFile(QString text);

    // --- participants ---
    bool isMultipleClickersInSession(const QStringList &clickerIds, QStringList &found) const;
    double getParticipant_Score(QString clickerId, bool *notFound = nullptr) const;
    double getParticipant_PerfPoints(QString clickerId) const;
    double getParticipant_PartPoints(QString clickerId) const;

    // --- per-question information ---
    void processQuestionInfo();
    QString getTypeOfQuestion(int question);
    QUuid getQuestionUuid(int question);
    bool isQuestionDeleted(int question);
    QStringList getCorrectAnswer(int question) const;
    // Thirteen texts per question for the resume reader (see the .cpp).
    bool getAllParamsPerQ(int question, QStringList &params, QStringList &correctAnswers);
    QString getChartImage(int question);
    QString getDesktopImage(int question);
    // Response key to "Percentage", "VoteCount" and "Points"; with a list,
    // the keys are appended from most to fewest votes.
    QMap<QString, QMap<QString, double>> getResponses(int question, QStringList *byVotes = nullptr);

    // --- dates, times, figures ---
    QString getSessionTimeFromFile();
    QString getSessionTime();
    QString getSessionAPTime();
    QString getSessionDateFromFile();
    QString getSessionDate();
    QString getSessionLongDate();
    double getPointsPossible() const { return pointsPossible; }
    double getParticipationPoints() const { return participationPoints; }
    double getCorrectAnswerPoints() const { return correctAnswerPoints; }
    double getSessionAverage(double &performanceAverage, double &participationAverage);
    double getSessionPercentage(double &performancePct, double &participationPct);

    // --- identity and loans ---
    QString getSessionName();
    void processSessionName();
    bool setSessionName(QString name);
    QUuid getSessionUuid();
    void processSessionUuid();
    bool isSelfPacedPollingSession();
    QString getSessionDateyyyymmdd();
    static QString trMyShortDate(QString date, QLocale::FormatType format);
    double getPerformancePoints() const;
    double getCapSessionPoints() const { return capSessionPoints > 0 ? capSessionPoints : 0.0; }
    QHash<QString, QString> getLoanClicker() const { return loanClickers; }
    bool isClickerNotLoaned(QString clickerId) const;
    QMap<QString, QStringList> &getStudentIDToLoanClickerIDListMap();

    // --- scoring edits ---
    bool setSessionScoring(double correctAnswerPts, double respondingPts, QString requirement,
                           double participationPts, double cap);
    bool setResponsePoints(int question, QString response, double points, bool reloadFirst);
    bool setCorrectAnswer(int question, QMap<QString, double> answers, bool reloadFirst);

    // --- question deletion ---
    bool deleteQuestion(int question);
    bool undeleteQuestion(int question);
    bool MarkQuestionForDelete(QString path, int question, QString flag);

    // Whether the last read of the file parsed it whole.
    bool isFileReadWhole() const { return m_readWhole; }

    static const QString student_Score;
    static const QString student_PartPoints;
    static const QString student_ResponseCount;
    static const QString student_PerfPoints;
    static const QString question_isAnonymous;
    static const QString question_StopTime;
    static const QString question_Type;
    static const QString question_qType;
    static const QString question_qUuid;
    static const QString question_isSelfPaced;
    static const QString question_SigDigits;
    static const QString question_Name;
    static const QString question_StartTime;
    static const QString question_isDeleted;
    static const QString question_CorrectAnswerPoints;
    static const QString question_CorrectAnswer;
    static const QString question_chartImage;
    static const QString question_desktopImage;
    static const QString question_responseCount;
    static const QString question_correctResponseCount;
    static const QString question_inCorrectResponseCount;
    static const QString question_totalParticipants;
    static const QString question_average;
    static const QString question_percentage;
    static const QString question_pointsPossible;
    static const QString question_notResponded;
    static const QString responses_VoteCount;
    static const QString responses_Percentage;
    static const QString responses_Points;
    static const QString voting_Vote_Anonymous_DefaultValue;
    static const QString reports_Anonymous_Response_Mask;
    static const QString MultipleChoiceQuestionType;
    static const QString NumericQuestionType;
    static const QString AlphaNumericQuestionType;
    static const QString AlphaNumericQuizQuestionType;
    static const QString LongAnswerQuestionType;

    QHash<QString, QHash<QString, double>> studentScores;
    QHash<int, QHash<QString, QStringList>> questionParams;
    QMap<int, QMap<QString, QStringList>> votesByQuestion;
    QString sessionFileName;
    QString classFolderPath;
    QString fileName;
    double participationPoints = 0.0;
    double performancePointsPossible = 0.0;
    double correctAnswerPoints = 0.0;
    double averageScore = 0.0;
    double averagePerformanceScore = 0.0;
    double averageParticipationScore = 0.0;
    QString sessionName;
    QUuid sessionUuid;
    double capSessionPoints = 0.0;
    int minimumResponsesRequired = 0;
    double totalScoreSum = 0.0;
    double performanceScoreSum = 0.0;
    double participationScoreSum = 0.0;
    double performancePercentage = 0.0;
    double participationPercentage = 0.0;
    double pointsPossible = 0.0;
    QString sessionDateText;
    QString sessionLongDateText;
    QString sessionTimeText;
    QString sessionAPTimeText;
    double partPointsSum = 0.0;
    double perfPointsSum = 0.0;
    QDomDocument domDocument;
    QDomElement rootElement;
    int pollCount = 0;
    double anyResponsePoints = 0.0;
    QHash<int, QHash<QString, QHash<QString, QString>>> questionDetails;
    QHash<QString, QString> loanClickers;
    QMap<QString, QStringList> studentLoanClickers;
    QMap<QString, QString> sessionClickers;
    QMap<int, bool> deletedQuestions;
    QMap<int, int> responseCountByQuestion;
    StudentVoteTable studentVotes;
    QMap<int, double> pointsByQuestion;

private:
    void scoreContent(const SessionFileContent &content);
    void scoreQuestion(const SessionQuestionContent &question, const QLocale &us);
    void applyParticipation();
    void buildQuestionInfo(const SessionFileContent &content);
    void addQuestionInfo(const SessionQuestionContent &question, const QLocale &us);
    bool ensureDocument();
    // The file as text for an edit; false (and a log line saying why) when
    // it is not whole text, so that it is never rewritten.
    bool readWholeForEdit(const QString &path, QString &text) const;
    // Runs an edit's stylesheet over the text; false (and a log line saying
    // why) when it fails or its output is not a document the streaming
    // reader reads to its end, so that such output is never written.
    bool applyTemplateForEdit(const QString &xslt, const QString &xml, const QString &path, QString &out,
                              const QMap<QString, QString> &parameters = {}) const;
    QString rootAttribute(QLatin1String name, const QString &fallback = QString()) const;
    void logWriteFailure(const QString &path, const QString &why) const;
    double correctAnswerPointsOf(const QDomElement &question) const;
    // "Session " and the number, the same in every language.
    QString defaultSessionName() const;

    int m_sessionNumber = 0;
    bool m_readWhole = false;
    bool m_everScored = false;
    bool m_keepVoteTables = true;
    // The file as it was when the figures were made from it.
    SessionFileStamp m_scoredStamp;
    QString m_scoredPath;
    bool m_scoredWhole = false;
};
