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

    SessionRowsBuilder(const VoteSessionStackProcess &process, IVoteSessionStack &stack, const ScoringValues &scoring,
                       ILoanRegister *loans);

    // Builds the rows of the stored questions 1 to N. False when a stored
    // question or its stored answers are missing; missingNumber() names it.
    bool build();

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

private:
    struct Voter
    {
        QStringList cells;
        float total = 0.0f;
        int answered = 0;
    };

    void startRows();
    void addQuestionHeads(unsigned int number, const Question &question);
    void addResponseSegments(unsigned int number, const Question &question);
    void addVoterSegments(const Question &question, const QMap<QString, Answer> &answers);
    bool isCorrect(const QString &answer) const;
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
