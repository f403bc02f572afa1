/*
 * Holds one question's fields as plain values behind getters and setters, with no checks on what
 * is stored. Session's question calls read the question ID, and some of them also read the session
 * ID, type, number, significant figures or correct answers. Each field starts at a fixed default,
 * so a question used before any setter is called is still well defined.
 */
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

// One question as the cloud service knows it. Users fill it and hand it to
// the correct-answer and delete-question requests.
class NimboQuestion final : public QObject
{
    Q_OBJECT
public:
    // All fields take their in-class defaults: null IDs, type 1, number 0, no answers and zero
    // dates.
    explicit NimboQuestion(QObject *parent = nullptr);

    // Copies every field; the object's parent and name stay.
    NimboQuestion &operator=(const NimboQuestion &other);

    QUuid getQuestionId() const { return m_questionId; }
    void setQuestionId(QUuid id) { m_questionId = id; }
    QUuid getSessionId() const { return m_sessionId; }
    void setSessionId(QUuid id) { m_sessionId = id; }
    // 1 multiple choice, 2 numeric, 3 short answer.
    int getQuestionType() const { return m_questionType; }
    void setQuestionType(int type) { m_questionType = type; }
    int getQuestionNumber() const { return m_questionNumber; }
    void setQuestionNumber(int number) { m_questionNumber = number; }
    // Session::createQuestion sends this only for types 2 and 3; for type 1 it is ignored.
    unsigned int getAnswerSignificant() const { return m_answerSignificant; }
    void setAnswerSignificant(unsigned int figures) { m_answerSignificant = figures; }
    QString getImageURL() const { return m_imageURL; }
    void setImageURL(QString url) { m_imageURL = url; }
    bool getCorrectAnswerOther() const { return m_correctAnswerOther; }
    void setCorrectAnswerOther(bool other) { m_correctAnswerOther = other; }
    // Returns by value, so changing the returned list leaves the question untouched; call the
    // setter to store a change.
    QList<QString> getCorrectAnswers() const { return m_correctAnswers; }
    void setCorrectAnswers(QList<QString> answers) { m_correctAnswers = answers; }
    QMap<QString, float> getAnswerScores() const { return m_answerScores; }
    void setAnswerScores(QMap<QString, float> scores) { m_answerScores = scores; }
    qint64 getEndDate() const { return m_endDate; }
    void setEndDate(qint64 date) { m_endDate = date; }
    qint64 getDeletedDate() const { return m_deletedDate; }
    void setDeletedDate(qint64 date) { m_deletedDate = date; }

private:
    // Stays null until set; Session's question calls return an empty string and send nothing while
    // it is null.
    QUuid m_questionId;
    // Session::updateQuestion reads this only when its marker argument is not null; otherwise it
    // uses the session's own ID.
    QUuid m_sessionId;
    int m_questionType = 1;
    int m_questionNumber = 0;
    unsigned int m_answerSignificant = 0;
    QString m_imageURL;
    bool m_correctAnswerOther = false;
    // Session::updateQuestion sends these in list order as the correct-answer data array.
    QList<QString> m_correctAnswers;
    QMap<QString, float> m_answerScores;
    qint64 m_endDate = 0;
    qint64 m_deletedDate = 0;
};
