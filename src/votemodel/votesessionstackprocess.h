#pragma once

#include "votemodel/answer.h"
#include "votemodel/ivoteconstants.h"
#include "votemodel/ivotesessionstackexporter.h"
#include "votemodel/question.h"

#include <QMap>
#include <QObject>
#include <QUuid>

class IVoteElement;
class IVoteSession;
class IVoteSessionStack;

// Turns each finished question into stored question data, has the session
// file written, keeps the data in step with correct-answer and precision
// changes and rebuilds the stack from it on resume. Main thread only.
class VoteSessionStackProcess final : public QObject
{
    Q_OBJECT
public:
    using extensions = IVoteSessionStackExporter::extensions;
    using SummaryMap = QMap<unsigned int, AnswerTally>;
    using AnswerMap = QMap<unsigned int, QMap<QString, Answer>>;
    using QuestionMap = QMap<unsigned int, Question>;

    explicit VoteSessionStackProcess(IVoteSessionStack *stack, QObject *parent = nullptr);

    void insertCallback(IVoteSessionStackExporter *exporter) { m_exporter = exporter; }

    QString storeDataSpp(extensions ext = IVoteSessionStackExporter::csv, const QString &baseFilename = QString());
    void updateStack();
    void insertAnswers(VoteSessionID id, IVoteSession *poll, IVoteConstants::VoteMode mode);
    void insertOnlyChart(VoteSessionID id, IVoteSession *poll);
    void exportCorrectAnswer(unsigned int question, QString answer);
    void unExportCorrectAnswer(unsigned int question, QString answer);
    void reInit();
    void inspect() const;
    bool hasStoredData(VoteSessionID id) const { return m_questions.contains(id); }

    // The stored data, filled here and by the resume reader, read by the writer.
    SummaryMap &answerSummary() { return m_answerSummary; }
    SummaryMap &cleanVoteResponse() { return m_cleanVoteResponse; }
    AnswerMap &answers() { return m_answers; }
    QuestionMap &questions() { return m_questions; }
    const SummaryMap &answerSummary() const { return m_answerSummary; }
    const SummaryMap &cleanVoteResponse() const { return m_cleanVoteResponse; }
    const AnswerMap &answers() const { return m_answers; }
    const QuestionMap &questions() const { return m_questions; }
    int currentQuestion() const { return m_currentQuestion; }
    int questionCounter() const { return m_questionCounter; }
    bool isSpp() const { return m_isSpp; }
    QString answerKeyFileName() const { return m_answerKeyFileName; }
    QUuid sessionUuid() const { return m_sessionUuid; }
    void setSessionUuid(const QUuid &uuid) { m_sessionUuid = uuid; }
    // The name a resumed session file carried, written back with it; empty otherwise.
    QString storedSessionName() const { return m_storedSessionName; }
    void setStoredSessionName(const QString &name) { m_storedSessionName = name; }
    // Rebuilds the question's summaries and the stack's tallies from its
    // stored answers, as storing a polled question does (used after a resume
    // has re-added the votes).
    void rebuildSummaries(unsigned int question);

    // Seconds from poll start to the vote, in whole milliseconds.
    static float voteTime(const IVoteElement &vote, const IVoteSession &poll);

public slots:
    QString storeData(QString answerKeyFileName, extensions ext = IVoteSessionStackExporter::csv,
                      const QString &baseFilename = QString());
    void updateStoredData(int precision, VoteSessionID sessionID);

private:
    Question questionFromPoll(IVoteSession &poll) const;
    Answer answerFromVotes(const QString &clickerId, const QList<IVoteElement *> &newestFirst,
                           const IVoteSession &poll, const QString &usedAnswer) const;
    static void addToSummary(AnswerTally &summary, const Answer &answer);
    QString writeSessionFile();
    static IVoteConstants::VoteMode modeFromInitials(const QString &mode);

    SummaryMap m_answerSummary;
    SummaryMap m_cleanVoteResponse;
    AnswerMap m_answers;
    QuestionMap m_questions;
    int m_currentQuestion = 0;
    int m_questionCounter = 0;
    IVoteSessionStack *m_stack;
    IVoteSessionStackExporter *m_exporter = nullptr;
    QUuid m_sessionUuid;
    bool m_isSpp = false;
    QString m_answerKeyFileName;
    QString m_storedSessionName;
};
