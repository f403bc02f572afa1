/*
 * Constructs an empty question and implements field-by-field assignment, so a question's data can
 * be copied even though QObject itself cannot be.
 */
#include "cloud/client/nimboquestion.h"

NimboQuestion::NimboQuestion(QObject *parent)
    : QObject(parent)
{
}

NimboQuestion &NimboQuestion::operator=(const NimboQuestion &other)
{
    // Self-assignment returns at once and copies nothing.
    if (this == &other)
        return *this;
    m_questionId = other.m_questionId;
    m_sessionId = other.m_sessionId;
    m_questionType = other.m_questionType;
    m_questionNumber = other.m_questionNumber;
    m_answerSignificant = other.m_answerSignificant;
    m_imageURL = other.m_imageURL;
    m_correctAnswerOther = other.m_correctAnswerOther;
    m_correctAnswers = other.m_correctAnswers;
    m_answerScores = other.m_answerScores;
    m_endDate = other.m_endDate;
    m_deletedDate = other.m_deletedDate;
    return *this;
}
