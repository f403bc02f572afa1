#pragma once

#include "cloud/client/callback.h"
#include "core/errresp.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

class AsynchHttpRequest;
class Attachment;
class Credentials;
class IDelayAnimation;
class NimboQuestion;
class TEventArgs;

// The session resource of the cloud service: opens a cloud session for a
// course, creates, ends, updates and deletes its questions, uploads their
// screenshots and fetches their answers. Requests whose UUID is null send
// nothing and return "".
class Session final : public QObject
{
    Q_OBJECT
public:
    enum GradebookFormat { Csv, Excel };

    static const QString SessionPath;
    static const QString CourseSessionCreate;
    static const QString EndSession;
    static const QString DeleteSession;
    static const QString QuestionPath;
    static const QString QuestionCreate;
    static const QString QuestionUpdate;
    static const QString EndQuestion;
    static const QString DeleteQuestion;
    static const QString AttachmentPath;
    static const bool UsingVoteWebSocket = false;
    static constexpr int NUAnswerLengthLimit = 8;
    static constexpr int SAAnswerLengthLimit = 16;
    static constexpr int DeleteSessionTimeoutValue = 6000;
    static constexpr int DeleteQuestionTimeoutValue = 6000;

    explicit Session(QObject *parent = nullptr);
    ~Session() override;

    QUuid getId() const { return m_id; }
    void setId(QUuid id) { m_id = id; }
    QDateTime getStartDate() const { return m_startDate; }
    void setStartDate(QDateTime date) { m_startDate = date; }
    QDateTime getEndDate() const { return m_endDate; }
    void setEndDate(QDateTime date) { m_endDate = date; }
    QString getAlias() const { return m_alias; }
    void setAlias(QString alias) { m_alias = alias; }
    QString getUserName() const { return m_userName; }
    void setUserName(QString name) { m_userName = name; }
    QString getSessionName() const { return m_sessionName; }
    void setSessionName(QString name) { m_sessionName = name; }
    int getType() const { return m_type; }
    void setType(int type) { m_type = type; }
    QString getCredentials() const { return m_credentials; }
    void setCredentials(QString credentials) { m_credentials = credentials; }
    QString getGradingSettings() const { return m_gradingSettings; }
    void setGradingSettings(QString settings) { m_gradingSettings = settings; }
    int getQuestionCount() const { return m_questionCount; }
    void setQuestionCount(int count) { m_questionCount = count; }

    // Opens a cloud session under a new UUID with the course and the local
    // offset from UTC. The session ID is cleared first and becomes the
    // reply's "id"; an "error" object fills appErrCode and appErrDesc.
    QString setupNewSession(QString, QString, Credentials *credentials, QUuid courseId, const QUuid &sessionUuid,
                            EmptyCallback *callback, ErrResp &err);
    QString endSession(QString, QString, Credentials *credentials, QUuid unused, EmptyCallback *callback,
                       ErrResp &err);
    QString deleteSession(QString, QString, Credentials *credentials, QUuid unused, const QUuid &session,
                          EmptyCallback *callback, ErrResp &err);
    QString createQuestion(QString, QString, Credentials *credentials, NimboQuestion *question,
                           EmptyCallback *callback, ErrResp &err);
    // A non-null marker sends the question's own session ID (a question of an earlier session).
    QString updateQuestion(QString, QString, Credentials *credentials, QUuid otherSessionMarker,
                           NimboQuestion *question, EmptyCallback *callback, ErrResp &err);
    QString endQuestion(QString, QString, Credentials *credentials, NimboQuestion *question,
                        EmptyCallback *callback, ErrResp &err);
    QString deleteQuestion(QString, QString, Credentials *credentials, NimboQuestion *question,
                           EmptyCallback *callback, ErrResp &err);
    // Sends the bytes under a fresh attachment UUID and returns "" at once.
    QString uploadAttachment(QString, QString, Credentials *credentials, NimboQuestion *question,
                             Attachment *attachment, EmptyCallback *callback, ErrResp &err);
    // Fetches the question's answers through the answer-fetch exchange.
    QString getQuestionResults(QString, QString, Credentials *credentials, NimboQuestion *question,
                               EmptyCallback *callback, ErrResp &err);
    // Makes a new answer-fetch exchange on the calling thread and releases the previous one.
    bool createVoteRequest(QString, QString, Credentials *credentials, NimboQuestion *question,
                           EmptyCallback *callback, ErrResp &err);

    // Operations without effect.
    void openWebsocketConnection() {}
    void closeWebsocketConnection() {}
    void Reconnect(Callback *, Callback *) {}
    void CancelReconnect() {}
    void GetSessionHistory(Credentials *, IDelayAnimation *, Callback *) {}
    void GetCourseSessionHistory(Credentials *, QUuid, IDelayAnimation *, Callback *) {}
    void LoadQuestion(QUuid, Callback *) {}
    void DownloadImage(QString, Callback *) {}
    void DownloadGradebook(Callback *) {}
    void DownloadGradebook(GradebookFormat, Callback *) {}
    void SendChoice(QString, NimboQuestion *, Callback *) {}
    void GetQuestionHistory(Callback *) {}
    void SessionRequest(Callback *) {}
    void SessionRequest(QUuid, Callback *) {}
    void ImageRequest(QString, Callback *, Callback *) {}
    void websocket_Opened(QObject *, int) {}
    void websocket_Error(QObject *, TEventArgs *) {}
    void websocket_Closed(QObject *, int) {}
    void websocket_Push(QObject *, int) {}
    void HandleAnswer(int) {}
    void HandleQuestion(int) {}
    void HandleEndQuestion(int) {}
    void HandleCloseSession(int) {}
    void HandleSession(int) {}
    void HandleSessionJoin(int) {}
    void HandleSessionLeave(int) {}
    bool JoinSession(QString, Credentials *, QString) { return false; }
    bool VerifyMD5(QString, QByteArray) { return false; }

    AsynchHttpRequest *exchange() const { return m_asynchHttpReq; }
    AsynchHttpRequest *voteExchange() const { return m_voteAsynchHttpReq; }

    // The offset text as the opening's query carries it (%2B05%3A30).
    static QString encodedOffset(const QString &offset);

private:
    void logReplyId(const QString &reply) const;

    AsynchHttpRequest *m_asynchHttpReq = nullptr;
    AsynchHttpRequest *m_voteAsynchHttpReq = nullptr;
    QUuid m_id;
    QDateTime m_startDate;
    QDateTime m_endDate;
    QString m_alias;
    QString m_userName;
    QString m_sessionName;
    int m_type = 0;
    QString m_credentials;
    QString m_gradingSettings;
    int m_questionCount = 0;
};
