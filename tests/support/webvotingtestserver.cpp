/*
 * Runs an HTTP or HTTPS SOAP test server on its own thread, while tests configure it and inspect
 * it from theirs. Each connection's bytes are buffered until a whole request arrives, then parsed
 * into a Request, logged and answered by answer. answer checks authorization, scripted failures,
 * namespace and SOAPAction, then wraps serviceDocument's base64 output in a SOAP envelope. The
 * shared state sits in worker fields guarded by m_mutex. listen, port, shutDown and the destructor
 * run on the worker thread through blocking queued calls, which must not come from that thread
 * itself.
 */
#include "webvotingtestserver.h"

#include "testcertificateauthority.h"
#include "webvotingserviceconstants.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

namespace {

// The envelope namespace of a request picks the SOAP version of its reply: only the 1.1 namespace
// gets a 1.1 reply.
const char *const Soap12Namespace = "http://www.w3.org/2003/05/soap-envelope";
const char *const Soap11Namespace = "http://schemas.xmlsoap.org/soap/envelope/";

// Field values arrive as base64 of UTF-8 text.
QString decodeBase64(const QString &text)
{
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

// Adding 16 to the window bits makes deflate write a gzip header and trailer instead of a zlib
// wrapper. The buffer is sized from deflateBound plus a margin, so one Z_FINISH call finishes the
// stream, and it is then cut to total_out.
QByteArray gzip(const QByteArray &data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<int>(deflateBound(&stream, static_cast<uLong>(data.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(static_cast<int>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// One attribute scan of a decoded request document.
QMap<QString, QString> attributesOf(const QString &document, const QString &element)
{
    // Only the first element with that local name is read. The result is an empty map when the
    // element is absent.
    QMap<QString, QString> values;
    QXmlStreamReader reader(document);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != element)
            continue;
        for (const QXmlStreamAttribute &attribute : reader.attributes())
            values.insert(attribute.name().toString(), attribute.value().toString());
        break;
    }
    return values;
}

// Fault texts go into XML, so characters such as & must be escaped.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Status defaults to 200. send labels any status below 400 as OK.
struct Reply
{
    int status = 200;
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

} // namespace

// Header names match without regard to case, and the first match wins. A missing header yields an
// empty array.
QByteArray WebVotingTestServer::Request::header(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.toLower() == name.toLower())
            return header.second;
    }
    return QByteArray();
}

// Fields match by local name only, ignoring the namespace. An absent field and an empty one both
// give an empty string, which hasField tells apart.
QString WebVotingTestServer::Request::field(const QString &name) const
{
    for (const Field &f : fields) {
        if (f.name == name)
            return f.text;
    }
    return QString();
}

bool WebVotingTestServer::Request::hasField(const QString &name) const
{
    for (const Field &f : fields) {
        if (f.name == name)
            return true;
    }
    return false;
}

QString WebVotingTestServer::Request::decodedField(const QString &name) const
{
    return decodeBase64(field(name));
}

QStringList WebVotingTestServer::Request::headerNames() const
{
    QStringList names;
    for (const auto &header : headers)
        names << QString::fromLatin1(header.first);
    return names;
}

// Lives on the server thread. The fields from m_mutex to m_requests are read and written from the
// test thread as well, always under m_mutex. m_mode and m_buffers are touched only on the worker
// thread.
class WebVotingTestServerWorker final : public QTcpServer
{
public:
    explicit WebVotingTestServerWorker(WebVotingTestServer::Mode mode)
        : m_mode(mode)
    {
    }

    mutable QMutex m_mutex;
    QString m_serviceUser = QStringLiteral("webclicker");
    QString m_servicePassword = QStringLiteral("#e0b71fd9c2e8@");
    QList<WebVotingTestServer::Account> m_accounts;
    QMap<QString, QStringList> m_universities;
    // Each value holds studentId, first, last and middle name in that order;
    // GetRegisteredForClickerMAC answers only when all four are present.
    QMap<QString, QStringList> m_registered;   // web clicker ID -> studentId, first, last, middle
    QMap<QString, QList<WebVotingTestServer::StoredVote>> m_votes;   // by session ID
    QMap<QString, QList<int>> m_polls;                               // open polls by session ID
    QMap<QString, QList<int>> m_pollOrder;                           // every poll started, by session ID
    QList<WebVotingTestServer::SimulatedStudent> m_students;
    // Each PingWS call takes one entry: true lets it through, false turns it into a fault.
    QList<bool> m_pingScript;
    QMap<QString, int> m_failingOperations;                          // remaining failures; < 0: always
    QStringList m_sessions;
    // Session IDs come out as WS-1, WS-2 and so on, and are never reused.
    int m_sessionCounter = 0;
    WebVotingTestServer::Misbehaviour m_misbehaviour = WebVotingTestServer::Misbehaviour::None;
    // Zero keeps the misbehaviour until it is changed. A count of 2 applies it to the next two
    // requests, then returns to None.
    int m_misbehaviourCount = 0;
    int m_lateReplyMs = 500;
    // Replaces the generated document of an operation, before base64 encoding.
    QMap<QString, QByteArray> m_replyDocuments;
    QList<WebVotingTestServer::Request> m_requests;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // A QSslSocket serves plain HTTP as well: without startServerEncryption it passes bytes
        // unencrypted. Parenting the socket to the server lets shutDown find it among the
        // children.
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        if (m_mode == WebVotingTestServer::Mode::PlainHttp)
            return;
        // Https uses the trusted configuration; the other encrypted mode gets the one built with
        // trusted set to false. Any TLS error aborts the connection.
        const bool trusted = m_mode == WebVotingTestServer::Mode::Https;
        socket->setSslConfiguration(TestCertificateAuthority::instance().serverConfiguration(trusted));
        connect(socket, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), socket,
                [socket] { socket->abort(); });
        socket->startServerEncryption();
    }

private:
    void readFrom(QSslSocket *socket)
    {
        // Bytes may come in pieces, so each socket keeps a buffer until parseHttp finds a full
        // request. The buffer is dropped once the request is complete.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        WebVotingTestServer::Request request;
        if (!parseHttp(buffer, request))
            return;
        m_buffers.remove(socket);
        parseSoap(request);

        WebVotingTestServer::Misbehaviour misbehaviour;
        int lateMs = 0;
        {
            // The request is logged and one misbehaviour use is consumed in the same locked step,
            // so each request counts once even if the reply is never sent.
            QMutexLocker lock(&m_mutex);
            m_requests.append(request);
            misbehaviour = takeMisbehaviour();
            lateMs = m_lateReplyMs;
        }
        // NoReply closes the connection without writing a status line.
        if (misbehaviour == WebVotingTestServer::Misbehaviour::NoReply) {
            socket->disconnectFromHost();
            return;
        }
        const Reply reply = answer(request, misbehaviour);
        if (misbehaviour == WebVotingTestServer::Misbehaviour::LateReply) {
            // A client may disconnect before the timer fires, and deleteLater then destroys the
            // socket. The QPointer turns null in that case and the reply is dropped. The reply is
            // captured by value.
            QPointer<QSslSocket> guarded(socket);
            QTimer::singleShot(lateMs, this, [guarded, reply] {
                if (guarded && guarded->state() == QAbstractSocket::ConnectedState)
                    send(guarded, reply);
            });
            return;
        }
        send(socket, reply);
    }

    static void send(QSslSocket *socket, const Reply &reply)
    {
        // Only two reason phrases are used: OK below 400, Error otherwise.
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status < 400 ? " OK" : " Error")
                         + "\r\n";
        out += "Content-Type: " + reply.contentType + "\r\n";
        for (const auto &header : reply.headers)
            out += header.first + ": " + header.second + "\r\n";
        // Content-Length counts the body as sent, so a gzipped body gives its compressed length.
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        socket->write(out + reply.body);
        // disconnectFromHost waits for pending data to be written before closing, so the reply is
        // not cut off.
        socket->disconnectFromHost();
    }

    // The ping script and the failing operations, taken one call at a time.
    bool scriptedFailure(const QString &operation)
    {
        QMutexLocker lock(&m_mutex);
        // The PingWS script wins over failOperation. A failing operation with count 2 fails twice:
        // the first call leaves 1, the second reaches 0 and erases it. A negative count is never
        // decremented and fails every call.
        if (operation == QLatin1String("PingWS") && !m_pingScript.isEmpty())
            return !m_pingScript.takeFirst();
        auto failing = m_failingOperations.find(operation);
        if (failing == m_failingOperations.end())
            return false;
        if (failing.value() > 0 && --failing.value() == 0)
            m_failingOperations.erase(failing);
        return true;
    }

    // A started poll gets the simulated students' answers for its place in
    // the web session.
    void answerPoll(const QString &session, int idx)
    {
        // The caller must hold m_mutex, which serviceDocument does. ordinal counts every poll
        // started in the session, restarts included. The third start uses each student's
        // answers.at(2); students with shorter lists or an empty answer at that place cast no
        // vote.
        m_pollOrder[session].append(idx);
        const int ordinal = m_pollOrder[session].size();
        for (const WebVotingTestServer::SimulatedStudent &student : qAsConst(m_students)) {
            if (student.answers.size() < ordinal || student.answers.at(ordinal - 1).isEmpty())
                continue;
            m_votes[session].append({idx, student.deviceId, student.answers.at(ordinal - 1)});
        }
    }

    WebVotingTestServer::Misbehaviour takeMisbehaviour()
    {
        // The caller holds m_mutex. A count of zero leaves the misbehaviour in place.
        if (m_misbehaviour == WebVotingTestServer::Misbehaviour::None)
            return m_misbehaviour;
        const WebVotingTestServer::Misbehaviour current = m_misbehaviour;
        if (m_misbehaviourCount > 0 && --m_misbehaviourCount == 0)
            m_misbehaviour = WebVotingTestServer::Misbehaviour::None;
        return current;
    }

    static bool parseHttp(const QByteArray &buffer, WebVotingTestServer::Request &request)
    {
        // Returns false until the blank line and the full body are in. With the headers ending at
        // 100 and Content-Length 20, at least 124 bytes are needed. Without Content-Length the
        // body is empty.
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return false;
        // Splitting on '\n' leaves a trailing '\r' on each line; trimmed removes it. Lines without
        // a name before a colon are skipped.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        request.requestLine = lines.value(0).trimmed();
        int length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append(qMakePair(name, value));
            if (name.toLower() == "content-length")
                length = value.toInt();
        }
        if (buffer.size() - (headerEnd + 4) < length)
            return false;
        request.body = buffer.mid(headerEnd + 4, length);
        return true;
    }

    static void parseSoap(WebVotingTestServer::Request &request)
    {
        // Depth locates each part: the envelope is at 1, Body at 2, the operation at 3 and its
        // fields at 4. Body is matched by local name only. Text of elements nested inside a field
        // is appended to that field, since current is cleared only at depth 4.
        QXmlStreamReader reader(request.body);
        int depth = 0;
        int bodyDepth = -1;
        WebVotingTestServer::Field *current = nullptr;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                if (depth == 1)
                    request.envelopeNamespace = reader.namespaceUri().toString();
                if (reader.name() == QLatin1String("Body") && depth == 2)
                    bodyDepth = depth;
                else if (bodyDepth > 0 && depth == bodyDepth + 1) {
                    request.operation = reader.name().toString();
                    request.operationNamespace = reader.namespaceUri().toString();
                    request.operationQualifiedName = reader.qualifiedName().toString();
                } else if (bodyDepth > 0 && depth == bodyDepth + 2) {
                    request.fields.append({reader.name().toString(), reader.namespaceUri().toString(),
                                           reader.qualifiedName().toString(), QString()});
                    current = &request.fields.last();
                }
            } else if (token == QXmlStreamReader::Characters && current) {
                // Characters tokens may arrive in several pieces, so the text is accumulated.
                current->text += reader.text();
            } else if (token == QXmlStreamReader::EndElement) {
                if (depth == bodyDepth + 2)
                    current = nullptr;
                --depth;
            }
        }
    }

    static QByteArray envelope(bool soap12, const QByteArray &content)
    {
        // The content is inserted as it is, so callers must pass XML that is already escaped.
        const char *ns = soap12 ? Soap12Namespace : Soap11Namespace;
        return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + "<soap:Envelope xmlns:soap=\"" + ns
               + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                 "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>"
               + content + "</soap:Body></soap:Envelope>";
    }

    // SOAP 1.2 faults carry Code and Reason, 1.1 faults carry faultcode and faultstring. The
    // escaping turns the & in the misbehaviour texts into &amp;.
    static Reply fault(bool soap12, int status, const QString &text)
    {
        Reply reply;
        reply.status = status;
        const QByteArray escapedText = escaped(text).toUtf8();
        if (soap12) {
            reply.contentType = "application/soap+xml; charset=utf-8";
            reply.body = envelope(true, "<soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code>"
                                        "<soap:Reason><soap:Text xml:lang=\"en\">"
                                            + escapedText + "</soap:Text></soap:Reason></soap:Fault>");
        } else {
            reply.contentType = "text/xml; charset=utf-8";
            reply.body = envelope(false, "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>" + escapedText
                                             + "</faultstring><detail/></soap:Fault>");
        }
        return reply;
    }

    Reply answer(const WebVotingTestServer::Request &request, WebVotingTestServer::Misbehaviour misbehaviour)
    {
        using M = WebVotingTestServer::Misbehaviour;
        // A missing envelope namespace also yields a 1.2 reply.
        bool soap12 = request.envelopeNamespace != QLatin1String(Soap11Namespace);
        // HttpError is checked before authorization, so it hits every request, even unauthorized
        // ones.
        if (misbehaviour == M::HttpError) {
            Reply reply;
            reply.status = 503;
            reply.contentType = "text/plain";
            reply.body = "Service Unavailable";
            return reply;
        }
        // The header must equal "Basic " plus the base64 of user:password. With an empty service
        // user, a request with no Authorization header is also accepted.
        const QString expectedAuthorization =
            QStringLiteral("Basic ") + QString::fromLatin1((m_serviceUser + QLatin1Char(':') + m_servicePassword)
                                                               .toUtf8()
                                                               .toBase64());
        {
            QMutexLocker lock(&m_mutex);
            if (QString::fromLatin1(request.header("Authorization")) != expectedAuthorization
                && !(m_serviceUser.isEmpty() && request.header("Authorization").isEmpty())) {
                Reply reply;
                reply.status = 401;
                reply.contentType = "text/plain";
                reply.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"vu\"")));
                reply.body = "Unauthorized";
                return reply;
            }
        }
        // Scripted failures come after authorization, so a 401 does not use up a scripted failure.
        if (scriptedFailure(request.operation))
            return fault(soap12, 500, QStringLiteral("Service unavailable"));
        const QString ns = QString::fromLatin1(WebVotingServiceConstants::Namespace);
        if (request.operationNamespace != ns)
            return fault(soap12, 500, QStringLiteral("Unknown namespace ") + request.operationNamespace);
        // SOAPAction must be the namespace and the operation name joined with nothing between,
        // inside double quotes.
        const QByteArray expectedAction = "\"" + ns.toUtf8() + request.operation.toUtf8() + "\"";
        if (request.header("SOAPAction") != expectedAction)
            return fault(soap12, 500, QStringLiteral("Wrong SOAPAction"));

        // Fault misbehaviours apply only to requests that passed every check above.
        if (misbehaviour == M::Soap12Fault)
            return fault(true, 500, QStringLiteral("Server fault & 1.2"));
        if (misbehaviour == M::Soap11Fault)
            return fault(false, 500, QStringLiteral("Server fault & 1.1"));
        if (misbehaviour == M::Soap11Envelope)
            soap12 = false;

        QByteArray result;
        bool hasResult = true;
        const QByteArray document = serviceDocument(request);
        // The service document always goes out base64-encoded. The next misbehaviours then drop
        // the Result element, empty it or replace it.
        result = document.toBase64();
        if (misbehaviour == M::NoResult)
            hasResult = false;
        else if (misbehaviour == M::EmptyResult)
            result.clear();
        else if (misbehaviour == M::NotBase64)
            result = "Not Base64 at all!";

        const QByteArray op = request.operation.toUtf8();
        // The reply wraps the result as <opResponse
        // xmlns=ns><opResult>...</opResult></opResponse>, with op the operation name.
        QByteArray content = "<" + op + "Response xmlns=\"" + ns.toUtf8() + "\">";
        if (hasResult)
            content += "<" + op + "Result>" + result + "</" + op + "Result>";
        content += "</" + op + "Response>";
        Reply reply;
        reply.contentType = soap12 ? "application/soap+xml; charset=utf-8" : "text/xml; charset=utf-8";
        reply.body = envelope(soap12, content);
        // The whole envelope is compressed, after the content type was chosen.
        if (misbehaviour == M::Gzip) {
            reply.body = gzip(reply.body);
            reply.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
        }
        return reply;
    }

    WebVotingTestServer::Account *accountFor(const WebVotingTestServer::Request &request, const QString &emailField,
                                             const QString &passwordField)
    {
        // Both fields are compared after base64 decoding, and the first matching account is
        // returned. The pointer goes into m_accounts, so the caller must hold m_mutex and may
        // change the account in place.
        const QString email = request.decodedField(emailField);
        const QString password = request.decodedField(passwordField);
        for (WebVotingTestServer::Account &account : m_accounts) {
            if (account.email == email && account.password == password)
                return &account;
        }
        return nullptr;
    }

    // The service itself: the decoded reply document of one request.
    QByteArray serviceDocument(const WebVotingTestServer::Request &request)
    {
        // The lock is held for the whole method, which covers accountFor and answerPoll. A stored
        // reply document wins over every operation, PingWS included.
        QMutexLocker lock(&m_mutex);
        const QString op = request.operation;
        if (m_replyDocuments.contains(op))
            return m_replyDocuments.value(op);
        QString out;
        QXmlStreamWriter xml(&out);
        if (op == QLatin1String("PingWS") || op == QLatin1String("PingDB")) {
            // Pings answer with bare text rather than XML.
            return "pong";
        } else if (op == QLatin1String("FetchCourseDetailsMAC")) {
            const WebVotingTestServer::Account *account = accountFor(request, "pVarInstEmail", "pVarInstPwd");
            // Errors go out as ordinary documents with status 200, not as SOAP faults.
            if (!account)
                return "<Error>Unknown account</Error>";
            xml.writeStartElement("InstHdr");
            xml.writeAttribute("FirstName", account->firstName);
            xml.writeAttribute("MiddleName", account->middleName);
            xml.writeAttribute("LastName", account->lastName);
            for (const WebVotingTestServer::Course &course : account->courses) {
                xml.writeEmptyElement("Cd");
                xml.writeAttribute("CourseName", course.name);
                xml.writeAttribute("StartTime", course.startTime);
                xml.writeAttribute("EndTime", course.endTime);
                xml.writeAttribute("UnivName", course.univName);
                xml.writeAttribute("Zip", course.zip);
                xml.writeAttribute("A", QStringLiteral("True"));
            }
            xml.writeEndElement();
        } else if (op == QLatin1String("StartSessionMAC")) {
            if (!accountFor(request, "pVarInstEmail", "pVarInstPwd"))
                return "<Error>Unknown account</Error>";
            const QString id = QStringLiteral("WS-%1").arg(++m_sessionCounter);
            m_sessions << id;
            xml.writeEmptyElement("Session");
            xml.writeAttribute("ID", id);
        } else if (op == QLatin1String("EndSessionMAC")) {
            if (!accountFor(request, "pVarInstEmail", "pVarInstPwd"))
                return "<Error>Unknown account</Error>";
            xml.writeEmptyElement("Closed");
        } else if (op == QLatin1String("StartPollingMAC") || op == QLatin1String("EndPollingMAC")) {
            // The session ID and poll index come from an XML document inside pVarCourseDtl, with
            // no account check. A missing IdX reads as 0.
            const QString document = request.decodedField("pVarCourseDtl");
            const QString session = attributesOf(document, "Session").value("ID");
            const int idx = attributesOf(document, "Poll").value("IdX").toInt();
            if (op == QLatin1String("StartPollingMAC")) {
                m_polls[session].append(idx);
                answerPoll(session, idx);
            }
            else
                m_polls[session].removeAll(idx);
            xml.writeEmptyElement("Ok");
        } else if (op == QLatin1String("FetchVotesMAC")) {
            if (!accountFor(request, "pVarInstEmail", "pVarInstPwd"))
                return "<Error>Unknown account</Error>";
            xml.writeStartElement("Votes");
            // Votes are keyed by the decoded session ID. An unknown session gives an empty Votes
            // element.
            for (const WebVotingTestServer::StoredVote &vote : m_votes.value(request.decodedField("pVarSessionId"))) {
                xml.writeEmptyElement("Poll");
                xml.writeAttribute("IdX", QString::number(vote.questionNumber));
                xml.writeAttribute("Vote", vote.answer);
                xml.writeAttribute("StudentID", vote.studentId);
            }
            xml.writeEndElement();
        } else if (op == QLatin1String("GetUnivMAC")) {
            xml.writeStartElement("Univs");
            for (const QString &name : m_universities.value(request.decodedField("pVarZipCode"))) {
                xml.writeEmptyElement("U");
                xml.writeAttribute("UnivName", name);
            }
            xml.writeEndElement();
        } else if (op == QLatin1String("GetRegisteredForClickerMAC")) {
            const QStringList student = m_registered.value(request.decodedField("pVarClickerID"));
            xml.writeStartElement("Students");
            if (student.size() == 4) {
                xml.writeEmptyElement("S");
                xml.writeAttribute("StudentId", student.at(0));
                xml.writeAttribute("FirstName", student.at(1));
                xml.writeAttribute("LastName", student.at(2));
                xml.writeAttribute("MiddleName", student.at(3));
                xml.writeAttribute("WebClickerId", request.decodedField("pVarClickerID"));
            }
            xml.writeEndElement();
        } else if (op == QLatin1String("RegisterInstructorMAC")) {
            WebVotingTestServer::Account *account = accountFor(request, "pVarInstEmail", "pVarInstPwd");
            if (!account)
                return "<Error>Unknown account</Error>";
            const QString document = request.decodedField("pVarCourseDtl");
            const QMap<QString, QString> cd = attributesOf(document, "Cd");
            // Missing Cd attributes become empty strings in the new course.
            account->courses.append({cd.value("CourseName"), cd.value("StartTime"), cd.value("EndTime"),
                                     cd.value("UnivName"), cd.value("Zip")});
            xml.writeEmptyElement("Success");
        } else if (op == QLatin1String("DelCourseSrvMAC") || op == QLatin1String("RenCourseSrvMAC")) {
            // These two operations read the password from pVarPassword, not pVarInstPwd. Success
            // is an empty document, and only the first course with that name changes.
            WebVotingTestServer::Account *account = accountFor(request, "pVarInstEmail", "pVarPassword");
            if (!account)
                return "Unknown account";
            const QString name = request.decodedField("pVarCourseName");
            for (int i = 0; i < account->courses.size(); ++i) {
                if (account->courses[i].name != name)
                    continue;
                if (op == QLatin1String("DelCourseSrvMAC"))
                    account->courses.removeAt(i);
                else
                    account->courses[i].name = request.decodedField("pVarCourseNewName");
                return QByteArray();
            }
            return "Course not found";
        } else {
            // Any operation not handled above succeeds with a plain text document.
            return op.toUtf8() + " answered";
        }
        // writeEndDocument closes any element still open. The leading newline it may write is
        // trimmed away.
        xml.writeEndDocument();
        return out.toUtf8().trimmed();
    }

    const WebVotingTestServer::Mode m_mode;
    QMap<QSslSocket *, QByteArray> m_buffers;
};

WebVotingTestServer::WebVotingTestServer(Mode mode, const QHostAddress &address)
    : m_mode(mode)
    , m_address(address)
    , m_thread(std::make_unique<QThread>())
    , m_worker(new WebVotingTestServerWorker(mode))
{
    // The certificate authority is created here on the constructing thread, not on the worker
    // thread during the first connection.
    if (mode != Mode::PlainHttp)
        TestCertificateAuthority::instance();
    m_worker->moveToThread(m_thread.get());
    // The worker is deleted through the thread's finished signal, so the destructor never deletes
    // it directly.
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

WebVotingTestServer::~WebVotingTestServer()
{
    // The listener is closed on its own thread and the destructor waits for that. Then the thread
    // stops, and waiting for it lets finished delete the worker.
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool WebVotingTestServer::listen()
{
    bool ok = false;
    // Port 0 lets the system choose a free port, which port() reads back.
    QMetaObject::invokeMethod(m_worker, [this, &ok] { ok = m_worker->listen(m_address, 0); },
                              Qt::BlockingQueuedConnection);
    return ok;
}

void WebVotingTestServer::shutDown()
{
    // Closes the listener and aborts every open connection, including those waiting for a late
    // reply. Their timers then find the socket gone or no longer connected.
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            m_worker->close();
            for (QSslSocket *socket : m_worker->findChildren<QSslSocket *>())
                socket->abort();
        },
        Qt::BlockingQueuedConnection);
}

quint16 WebVotingTestServer::port() const
{
    quint16 port = 0;
    QMetaObject::invokeMethod(m_worker, [this, &port] { port = m_worker->serverPort(); },
                              Qt::BlockingQueuedConnection);
    return port;
}

QString WebVotingTestServer::endpoint() const
{
    // IPv6 hosts need brackets in a URL. port() costs a blocking call to the worker thread.
    QString host = m_address.toString();
    if (m_address.protocol() == QAbstractSocket::IPv6Protocol)
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QString scheme = m_mode == Mode::PlainHttp ? QStringLiteral("http") : QStringLiteral("https");
    return QStringLiteral("%1://%2:%3/webservice/webvoting.asmx").arg(scheme, host).arg(port());
}

QByteArray WebVotingTestServer::clientConfig(const QString &email, const QString &password) const
{
    // The endpoint carries the current port, so listen must succeed first. The instructor email
    // and password are base64-encoded, as the service expects its fields.
    return "<WebVotingRoot><HostDetails wsHost=\"" + endpoint().toUtf8()
           + "\" wsNameSpace=\"\" AutoSave=\"True\" ShowRemoteOption=\"True\" AuthFlag=\"True\" "
             "AuthUsr=\"d2ViY2xpY2tlcg==\" AuthPwd=\"I2UwYjcxZmQ5YzJlOEA=\" SatUnivName=\"\" SatZipCode=\"\" "
             "SatLastIndex=\"\"/><InstDetails UserName=\""
           + email.toUtf8().toBase64() + "\" Pwd=\"" + password.toUtf8().toBase64()
           + "\" AutoSave=\"True\"/></WebVotingRoot>";
}

void WebVotingTestServer::setServiceAccount(const QString &user, const QString &password)
{
    // Every setter locks the worker mutex, since the worker thread reads these fields while it
    // answers requests.
    QMutexLocker lock(&m_worker->m_mutex);
    m_worker->m_serviceUser = user;
    m_worker->m_servicePassword = password;
}

void WebVotingTestServer::addAccount(const Account &account)
{
    QMutexLocker lock(&m_worker->m_mutex);
    // The account is stored by value; changes that RegisterInstructorMAC and the course operations
    // make later show up in accounts().
    m_worker->m_accounts.append(account);
}

QList<WebVotingTestServer::Account> WebVotingTestServer::accounts() const
{
    QMutexLocker lock(&m_worker->m_mutex);
    return m_worker->m_accounts;
}

void WebVotingTestServer::addUniversity(const QString &zip, const QString &name)
{
    QMutexLocker lock(&m_worker->m_mutex);
    m_worker->m_universities[zip].append(name);
}

void WebVotingTestServer::addRegisteredStudent(const QString &webClickerId, const QString &studentId,
                                               const QString &firstName, const QString &lastName,
                                               const QString &middleName)
{
    QMutexLocker lock(&m_worker->m_mutex);
    // An existing registration for the same web clicker ID is replaced.
    m_worker->m_registered.insert(webClickerId, {studentId, firstName, lastName, middleName});
}

void WebVotingTestServer::addVote(const QString &sessionId, int questionNumber, const QString &studentId,
                                  const QString &answer)
{
    QMutexLocker lock(&m_worker->m_mutex);
    // Votes are appended, so repeated calls keep duplicates.
    m_worker->m_votes[sessionId].append({questionNumber, studentId, answer});
}

void WebVotingTestServer::setMisbehaviour(Misbehaviour misbehaviour, int count)
{
    QMutexLocker lock(&m_worker->m_mutex);
    m_worker->m_misbehaviour = misbehaviour;
    // A negative count becomes 0, which keeps the misbehaviour until it is set again. A count of 1
    // affects only the next request.
    m_worker->m_misbehaviourCount = count < 0 ? 0 : count;
}

void WebVotingTestServer::setLateReplyMs(int ms)
{
    QMutexLocker lock(&m_worker->m_mutex);
    m_worker->m_lateReplyMs = ms;
}

void WebVotingTestServer::setReplyDocument(const QString &operation, const QByteArray &document)
{
    QMutexLocker lock(&m_worker->m_mutex);
    // The document is stored raw and base64-encoded when sent. It applies to every call of that
    // operation until another is set for it.
    m_worker->m_replyDocuments.insert(operation, document);
}

QList<WebVotingTestServer::Request> WebVotingTestServer::requests() const
{
    QMutexLocker lock(&m_worker->m_mutex);
    return m_worker->m_requests;
}

WebVotingTestServer::Request WebVotingTestServer::lastRequest() const
{
    QMutexLocker lock(&m_worker->m_mutex);
    // An empty log yields a default Request whose operation is empty.
    return m_worker->m_requests.isEmpty() ? Request() : m_worker->m_requests.last();
}

int WebVotingTestServer::callCount(const QString &operation) const
{
    QMutexLocker lock(&m_worker->m_mutex);
    int count = 0;
    // Every logged request counts, including those answered with 401, a fault or no reply at all.
    for (const Request &request : m_worker->m_requests)
        count += request.operation == operation ? 1 : 0;
    return count;
}

void WebVotingTestServer::clearRequests()
{
    QMutexLocker lock(&m_worker->m_mutex);
    // Only the log is cleared; sessions, polls, votes and scripts stay.
    m_worker->m_requests.clear();
}

QStringList WebVotingTestServer::openSessions() const
{
    QMutexLocker lock(&m_worker->m_mutex);
    // Sessions stay in this list after EndSessionMAC.
    return m_worker->m_sessions;
}

QList<int> WebVotingTestServer::openPolls(const QString &sessionId) const
{
    QMutexLocker lock(&m_worker->m_mutex);
    return m_worker->m_polls.value(sessionId);
}

QStringList WebVotingTestServer::decodedDocuments(const QString &operation) const
{
    QStringList documents;
    // requests() returns a copy under the lock, so decoding happens without holding it. A request
    // without pVarCourseDtl adds an empty string.
    for (const Request &request : requests()) {
        if (request.operation == operation)
            documents << request.decodedField("pVarCourseDtl");
    }
    return documents;
}

void WebVotingTestServer::addSimulatedStudent(const QString &deviceId, const QStringList &answers)
{
    QMutexLocker lock(&m_worker->m_mutex);
    // Only polls started after this call receive the student's answers.
    m_worker->m_students.append({deviceId, answers});
}

bool WebVotingTestServer::changeAnswer(const QString &deviceId, int pollOrdinal, const QString &answer)
{
    QMutexLocker lock(&m_worker->m_mutex);
    if (m_worker->m_sessions.isEmpty())
        return false;
    // Always acts on the most recently started session. The ordinal is 1-based, so with polls 5
    // and 7 started, ordinal 2 edits the votes for 7.
    const QString session = m_worker->m_sessions.last();
    const QList<int> order = m_worker->m_pollOrder.value(session);
    if (pollOrdinal < 1 || pollOrdinal > order.size())
        return false;
    const int idx = order.at(pollOrdinal - 1);
    for (StoredVote &vote : m_worker->m_votes[session]) {
        // Simulated votes store the device ID in studentId, so the deviceId here matches them. The
        // first matching vote is edited; with none, a new vote is appended.
        if (vote.questionNumber == idx && vote.studentId == deviceId) {
            vote.answer = answer;
            return true;
        }
    }
    m_worker->m_votes[session].append({idx, deviceId, answer});
    return true;
}

void WebVotingTestServer::setPingScript(const QList<bool> &script)
{
    QMutexLocker lock(&m_worker->m_mutex);
    // The script replaces any remainder of the previous one.
    m_worker->m_pingScript = script;
}

int WebVotingTestServer::remainingPingScript() const
{
    QMutexLocker lock(&m_worker->m_mutex);
    return m_worker->m_pingScript.size();
}

void WebVotingTestServer::failOperation(const QString &operation, int count)
{
    QMutexLocker lock(&m_worker->m_mutex);
    // Zero clears the operation. A negative count fails it on every call, a positive one that many
    // times.
    if (count == 0)
        m_worker->m_failingOperations.remove(operation);
    else
        m_worker->m_failingOperations.insert(operation, count);
}

QList<int> WebVotingTestServer::startedPolls(const QString &sessionId) const
{
    QMutexLocker lock(&m_worker->m_mutex);
    // Lists every poll started in the session, in order, with repeats and already stopped polls
    // included.
    return m_worker->m_pollOrder.value(sessionId);
}
