#pragma once

#include "sessionlog/scoringvalues.h"
#include "sessionlog/sessionrows.h"

#include <QMap>
#include <QString>
#include <QStringList>

class ILoanRegister;
class IVoteSessionStack;
class VoteSessionStackProcess;
struct Answer;
struct Question;

// Turns the stored data of the running class session into the rows of the
// session file, with every question's scores and every voter's total.
class SessionRowsBuilder final
{
public:
    enum class Missing { None, Question, Answers };
    // Rows: the voter rows are built too. Skip: they are left empty (a
    // caller that builds the voters' elements itself).
    enum class Voters { Rows, Skip };

    SessionRowsBuilder(const VoteSessionStackProcess &process, IVoteSessionStack &stack, const ScoringValues &scoring,
                       ILoanRegister *loans);

    // Builds the rows of the stored questions 1 to N. False when a stored
    // question or its stored answers are missing; missingNumber() names it.
    bool build(Voters voters = Voters::Rows);

    const SessionRows &rows() const { return m_rows; }
    QString scoringLine() const;
    QString requirementText() const { return requirementText(m_scoring.requirement); }
    unsigned int minimumReplies() const { return minimumReplies(m_scoring.requirement, m_questionCount); }
    Missing missing() const { return m_missing; }
    int missingNumber() const { return m_missingNumber; }

    static QString requirementText(unsigned int code);
    static unsigned int minimumReplies(unsigned int code, int questions);
    // Shortest form with up to six significant digits ("10", "-1", "2.5").
    static QString generalNumber(double value);
    // Whether a counted answer matches the correct-answer text or one of its
    // "|" parts; an empty text marks no answer correct, not even an empty one.
    static bool isCorrect(const QString &answer, const QString &correctText, const QStringList &correctParts);
    // The points a stored answer earns on its question.
    static float answerScore(const QString &usedAnswer, bool anonymous, const QString &correctText,
                             const QStringList &correctParts, const ScoringValues &scoring);
    // A voter's total once every question is counted: the participation
    // points for enough answers, then the session cap.
    static float finalTotal(float total, int answered, unsigned int minimum, const ScoringValues &scoring);

private:
    struct Voter
    {
        QStringList cells;
        float total = 0.0f;
        int answered = 0;
    };

    void startRows(Voters voters);
    void addQuestionHeads(unsigned int number, const Question &question);
    void addResponseSegments(unsigned int number, const Question &question);
    void addVoterSegments(const Question &question, const QMap<QString, Answer> &answers);
    void finishVoterRows();

    const VoteSessionStackProcess &m_process;
    IVoteSessionStack &m_stack;
    ScoringValues m_scoring;
    ILoanRegister *m_loans = nullptr;
    SessionRows m_rows;
    QStringList m_responseKeys;
    QList<QStringList> m_responseCells;
    QMap<QString, Voter> m_voters;
    QString m_correctText;        // of the question being added
    QStringList m_correctParts;   // its "|" parts
    int m_questionCount = 0;
    Missing m_missing = Missing::None;
    int m_missingNumber = 0;
};
