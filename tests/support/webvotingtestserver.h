#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QThread;
class WebVotingTestServerWorker;

// A stand-in for the web-voting SOAP service on a loopback address, on a
// thread of its own (the SOAP client blocks its caller). Built on QTcpServer,
// QSslSocket and QXmlStreamReader, not on gSOAP, so a wrong service
// description cannot pass its own test. It records every request, checks
// HTTP basic authentication (401 otherwise), the body element's namespace
// and the SOAPAction, decodes the Base64 fields and documents, and keeps
// accounts, courses, web sessions, polls and votes. It can misbehave on
// request.
class WebVotingTestServer final
{
public:
    enum class Mode { Https, HttpsUntrusted, PlainHttp };
    enum class Misbehaviour {
        None,
        Soap12Fault,
        Soap11Fault,
        Soap11Envelope,   // a normal reply in a SOAP 1.1 envelope
        NoResult,         // the response element without its Result child
        EmptyResult,
        NotBase64,
        Gzip,             // a normal reply, gzip-compressed
        HttpError,        // 503 with a text body
        LateReply,        // a normal reply after lateReplyMs
        NoReply,          // the connection closes without a reply
    };

    struct Field
    {
        QString name;          // local name
        QString namespaceUri;
        QString qualifiedName;
        QString text;
    };

    struct Request
    {
        QByteArray requestLine;
        QList<QPair<QByteArray, QByteArray>> headers;   // in order, names as sent
        QByteArray body;
        QString envelopeNamespace;
        QString operation;          // local name of the body element
        QString operationNamespace;
        QString operationQualifiedName;
        QList<Field> fields;        // children of the body element, in order

        QByteArray header(const QByteArray &name) const;   // case-insensitive; "" when missing
        QString field(const QString &name) const;          // text of the first such field
        bool hasField(const QString &name) const;
        QString decodedField(const QString &name) const;   // Base64-decoded UTF-8 text
        QStringList headerNames() const;
    };

    struct Course
    {
        QString name;
        QString startTime = QStringLiteral("000000");
        QString endTime = QStringLiteral("000000");
        QString univName;
        QString zip;
    };

    struct Account
    {
        QString email;      // plain; the requests carry it Base64-encoded
        QString password;
        QString firstName, middleName, lastName;
        QList<Course> courses;
    };

    struct StoredVote
    {
        int questionNumber = 0;
        QString studentId;
        QString answer;
    };

    // A student answering from a device: answers.at(i) answers the (i+1)-th
    // poll started in a web session ("" or missing: no answer).
    struct SimulatedStudent
    {
        QString deviceId;
        QStringList answers;
    };

    explicit WebVotingTestServer(Mode mode = Mode::Https, const QHostAddress &address = QHostAddress::LocalHost);
    ~WebVotingTestServer();

    bool listen();
    // As when the service's process ends: the port is closed and the open
    // connections are dropped, so every later request is refused.
    void shutDown();
    quint16 port() const;
    // The service's URL on this server: scheme://host:port/webservice/webvoting.asmx
    QString endpoint() const;
    // Resources/Web_Voting_Config.xml as the application keeps it, naming
    // this server and the instructor's account.
    QByteArray clientConfig(const QString &email, const QString &password) const;

    // HTTP basic authentication the server expects.
    void setServiceAccount(const QString &user, const QString &password);
    void addAccount(const Account &account);
    QList<Account> accounts() const;
    void addUniversity(const QString &zip, const QString &name);
    void addRegisteredStudent(const QString &webClickerId, const QString &studentId, const QString &firstName,
                              const QString &lastName, const QString &middleName);
    // A student's answer in a web session, returned cumulatively by FetchVotesMAC.
    void addVote(const QString &sessionId, int questionNumber, const QString &studentId, const QString &answer);

    void addSimulatedStudent(const QString &deviceId, const QStringList &answers);
    // Changes (or gives) a student's answer to the pollOrdinal-th poll (from 1)
    // of the latest web session; false when there is no such poll.
    bool changeAnswer(const QString &deviceId, int pollOrdinal, const QString &answer);
    // Each PingWS takes the next entry: true answers, false fails with a SOAP
    // fault; once the script has run out every ping answers.
    void setPingScript(const QList<bool> &script);
    int remainingPingScript() const;
    // The next count calls of one operation (all when count < 0; none again
    // when 0) fail with a SOAP fault.
    void failOperation(const QString &operation, int count = -1);
    // IdX of every poll started in a web session, in order.
    QList<int> startedPolls(const QString &sessionId) const;

    // The next count requests (every request when count < 0) misbehave.
    void setMisbehaviour(Misbehaviour misbehaviour, int count = -1);
    void setLateReplyMs(int ms);
    // Replaces the decoded reply document of one operation.
    void setReplyDocument(const QString &operation, const QByteArray &document);

    QList<Request> requests() const;
    Request lastRequest() const;
    int callCount(const QString &operation) const;
    void clearRequests();

    // What the service holds.
    QStringList openSessions() const;
    QList<int> openPolls(const QString &sessionId) const;
    QStringList decodedDocuments(const QString &operation) const;   // pVarCourseDtl of each call

private:
    Mode m_mode;
    QHostAddress m_address;
    std::unique_ptr<QThread> m_thread;
    WebVotingTestServerWorker *m_worker = nullptr;
};
