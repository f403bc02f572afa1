// Reading the replies of the HTTP route: resends, redirects, forwarding
// pages, and the JSON and tab-separated text formats.

#include "gradebook/clickerids/clsregistrationdownload.h"

#include "platform/loghandlers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkRequest>

namespace {

const char kAbortedProperty[] = "tyoRegistrationAborted";

// Stops at the first NUL byte, so the bytes "ab\0cd" are read as "ab"; the text is decoded as
// UTF-8.
QString bodyUpToNul(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    const int size = nul < 0 ? bytes.size() : nul;
    return QString::fromUtf8(bytes.constData(), size);
}

// A reply that carries no HTTP status never reached the service.
bool neverReachedService(QNetworkReply *reply)
{
    // For example, a host that cannot be found or a refused connection gives a reply with no
    // status attribute.
    return !reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

} // namespace

void ClsRegistrationDownload::downloadFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    // deleteLater is queued before any check, so every return below still releases the reply.
    reply->deleteLater();
    // Aborted replies and replies from an earlier request end here without touching the lists or
    // emitting anything.
    if (reply->property(kAbortedProperty).toBool() || reply != m_inFlight)
        return;
    if (m_reply == reply)
        m_reply = nullptr;
    m_inFlight = nullptr;

    const bool failed = reply->error() != QNetworkReply::NoError;
    if (failed) {
        logLine(QtWarningMsg,
                stamped(QStringLiteral("ClsRegistrationDownload::downloadFinised(): error=%1, requestUrl=%2 at %3 %4")
                            .arg(reply->errorString(), loggableUrl(m_requestUrl))));
        // The same URL is sent again up to remoteClickerIDMaxRetryTimes times, so with a limit of
        // 3 there are four requests in all; the counter is reset once an answer is used.
        if (m_retryCount < remoteClickerIDMaxRetryTimes) {
            ++m_retryCount;
            httpGET(m_requestUrl);
            return;
        }
        // Nobody answered at all: that is a failure, not "nobody registered".
        if (neverReachedService(reply)) {
            m_retryCount = 0;
            clearResultLists();
            return finishLookup(-1);
        }
    }

    // A failed reply that did carry a status, such as 404, reaches this point and its body is read
    // as an answer.
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!failed && target.isValid()) {
        const QUrl newUrl = m_requestUrl.resolved(target.toUrl());
        logLine(QtDebugMsg, stamped(QStringLiteral("ClsRegistrationDownload::downloadFinised(): newRequestUrl=%1, "
                                                   "requestUrl=%2 at %3 %4")
                                        .arg(loggableUrl(newUrl), loggableUrl(m_requestUrl))));
        m_retryCount = 0;
        if (!followTo(newUrl, m_redirectCount, iMaxRedirects)) {
            clearResultLists();
            return finishLookup(-1);
        }
        return;
    }

    m_retryCount = 0;
    const QString body = bodyUpToNul(reply->readAll());
    clearResultLists();
    // For JSON replies the lookup ends with 0 even when the body held no rows.
    if (m_jsonReply) {
        StudentDetails::StudentRegistrationInfo record;
        processJsonResponse(body, record);
        return finishLookup(0);
    }
    readTextReply(body, reply);
}

// Sends the lookup on to a new address unless the hop count is used up or
// the address would leave http(s) or drop from https to http.
bool ClsRegistrationDownload::followTo(const QUrl &target, int &counter, int limit)
{
    // The counter is increased even when the hop is refused. With a limit of 6, calls with counts
    // 0 to 5 are followed and the seventh is refused.
    const int used = counter++;
    if (used >= limit)
        return false;
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // An https request may go on to https only; an http request may go on to either scheme.
    if (m_requestUrl.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http"))
        return false;
    m_requestUrl = target;
    httpGET(m_requestUrl);
    return true;
}

void ClsRegistrationDownload::readTextReply(const QString &body, QNetworkReply *reply)
{
    const int page = body.indexOf(QLatin1String("!DOCTYPE"));
    // The index must be at least 1. Given "R1\r\n<!DOCTYPE", the index is 5, left(3) is "R1\r" and
    // trimming leaves "R1". At index 1 the whole body is split instead.
    if (page >= 1) {
        const QString rowsPart = (page == 1 ? body : body.left(page - 2)).trimmed();
        readRows(rowsPart.split(QStringLiteral("\r\n")), body, true);
        return finishLookup(0);
    }
    // A forwarding page is followed through the Address and Location headers joined together, up
    // to iMaxAttempts hops counted in m_hrefCount.
    if (body.indexOf(QLatin1String("href"), 1) >= 1) {
        const QByteArray joined =
            reply->rawHeader("Address").trimmed() + reply->rawHeader("Location").trimmed();
        const QUrl next = QUrl::fromUserInput(QString::fromUtf8(joined.constData(), joined.size()));
        TYO7_DEBUG() << '"' + loggableUrl(next) + '"';
        // The page's own URL is kept for the log, because followTo may already have replaced
        // m_requestUrl.
        const QUrl pageUrl = reply->url();
        if (followTo(next, m_hrefCount, iMaxAttempts))
            return;
        logLine(QtDebugMsg, stamped(QStringLiteral("ClsRegistrationDownload::downloadFinised() href: response=%1, "
                                                   "requestUrl=%2 at %3 %4")
                                        .arg(body, loggableUrl(pageUrl))));
        clearResultLists();
        return finishLookup(-1);
    }
    // When "\r\n\n" occurs anywhere in the body, it is the row separator; otherwise "\r\n" is.
    const QString separator =
        body.contains(QLatin1String("\r\n\n")) ? QStringLiteral("\r\n\n") : QStringLiteral("\r\n");
    readRows(body.split(separator), body, false);
    finishLookup(0);
}

void ClsRegistrationDownload::readRows(const QStringList &rows, const QString &body, bool pageForm)
{
    for (const QString &row : rows) {
        // Column 0 is not read. Columns 1 to 3 hold the clicker ID, first name and last name; a
        // row with fewer than four columns is logged and skipped.
        const QStringList columns = row.split(QLatin1Char('\t'));
        TYO7_DEBUG() << columns;
        if (columns.size() < 4) {
            const QString text = pageForm ? QStringLiteral("ClsRegistrationDownload::downloadFinised() !DOCTYPE: "
                                                           "response=%1, requestUrl=%2 at %3 %4")
                                          : QStringLiteral("ClsRegistrationDownload::downloadFinised(): "
                                                           "response=%1, requestUrl=%2 at %3 %4");
            logLine(QtDebugMsg, stamped(text.arg(body, loggableUrl(m_requestUrl))));
            continue;
        }
        StudentDetails::StudentRegistrationInfo record;
        record.clickerId = columns.at(1);
        record.firstName = columns.at(2);
        record.lastName = columns.at(3);
        // Columns 4 and 5 are optional; value gives an empty string when they are missing.
        record.studentId = columns.value(4);
        record.dateAddedText = columns.value(5);
        const QString id = sevenCharacterRule(record.clickerId);
        // A mismatch with the queried ID is only logged; the row is still added.
        if (id != m_queryID)
            logLine(QtWarningMsg, QStringLiteral("ClsRegistrationDownload::downloadRegistration(): error=%1, "
                                                 "m_queryID=%2, clickerID=%3 at %4 %5")
                                      .arg(QStringLiteral("Clicker ID registration error"), m_queryID, id)
                                      .arg(QDate::currentDate().toString(Qt::TextDate),
                                           QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"))));
        appendRegistration(record);
    }
}

void ClsRegistrationDownload::processJsonResponse(const QString &text, StudentDetails::StudentRegistrationInfo &record)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    TYO7_DEBUG() << "qDJ=" << document;
    // Invalid JSON, or a document that is not an array, gives an empty array, so no rows are
    // added.
    const QJsonArray array = document.array();
    TYO7_DEBUG() << "arrJson=" << array;
    for (const QJsonValue &element : array) {
        const QJsonObject object = element.toObject();
        TYO7_DEBUG() << "obj=" << object;
        // The same record is overwritten for each element, so a field missing from one element
        // becomes empty, false or zero and does not keep the previous element's value.
        record.firstName = object.value(firstNameJsonKey).toString();
        record.lastName = object.value(lastNameJsonKey).toString();
        record.studentId = object.value(studentIdJsonKey).toString();
        record.clickerId = object.value(clickerIdJsonKey).toString();
        record.email = object.value(emailJsonKey).toString();
        record.countryCode = object.value(countryCodeJsonKey).toString();
        record.addURL = object.value(addURLJsonKey).toString();
        record.disableFlag = object.value(disableFlagJsonKey).toBool();
        record.dateAdded = object.value(dateAddedJsonKey).toDouble();
        record.dateUpdated = object.value(dateUpdatedJsonKey).toDouble();
        record.dateDisabled = object.value(dateDisabledJsonKey).toDouble();
        // dateAdded is taken as milliseconds since the epoch in UTC, shown in local time as the
        // month name, day and year in the system locale.
        const QDateTime added = QDateTime::fromMSecsSinceEpoch(qint64(record.dateAdded), Qt::UTC).toLocalTime();
        record.dateAddedText = QLocale::system().toString(added, QStringLiteral("MMMM d, yyyy"));
        const QString id = sevenCharacterRule(record.clickerId);
        if (id != m_queryID)
            TYO7_DEBUG() << '"'
                    + QStringLiteral("ClsRegistrationDownload::downloadRegistration(): error=%1, m_queryID=%2, "
                                     "clickerID=%3 at %4 %5")
                          .arg(QStringLiteral("Clicker ID registration error"), m_queryID, id)
                          .arg(QDate::currentDate().toString(Qt::TextDate),
                               QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")))
                    + '"';
        appendRegistration(record);
    }
}
