// The reminder: whether the registration dialog is due at the main window's
// first show, and "Remind me later".
#include "instructorregistration.h"

#include "platform/loghandlers.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <mutex>

#include <algorithm>

namespace {

// Gives an invalid QDate for unreadable text, which daysBetween then counts as 0 days.
QDate isoDate(const QString &text)
{
    return QDate::fromString(text, Qt::ISODate);
}

// Days from one date to another; 0 when either is empty or unreadable.
qint64 daysBetween(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    return from.daysTo(to);
}

// The date part of an ISO timestamp: everything before the first 'T', or the whole text when there
// is none.
QString beforeT(const QString &text)
{
    const int t = text.indexOf(QLatin1Char('T'));
    return t < 0 ? text : text.left(t);
}

// The API object of a registration file, with its three list arrays sorted by string value. A
// missing list gains an empty array. An unreadable file, or one without an API object, gives an
// empty object.
QJsonObject sortedApiOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (!root.value(InstructorRegistration::APIJsonKey).isObject())
        return QJsonObject();
    QJsonObject api = root.value(InstructorRegistration::APIJsonKey).toObject();
    for (const QString &key : {InstructorRegistration::InstructorRemoteJsonKey, InstructorRegistration::LmsJsonKey,
                               InstructorRegistration::CourseJsonKey}) {
        QJsonArray array = api.value(key).toArray();
        QVariantList items = array.toVariantList();
        std::sort(items.begin(), items.end(),
                  [](const QVariant &a, const QVariant &b) { return a.toString() < b.toString(); });
        api.insert(key, QJsonArray::fromVariantList(items));
    }
    return api;
}

} // namespace

// No file means the dialog is due. A record with email, institution name and institution id all
// filled is never due again. Otherwise the local day gap and then the server day gap must both
// exceed seven.
bool InstructorRegistration::isShowInstructorRegistration()
{
    if (!QFile::exists(InstructorRegistrationFilePath))
        return true;
    QString serverTimeStored;
    qint64 days = 0;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        days = daysBetween(isoDate(m_localTime), m_clock());
        if (!m_email.isEmpty() && !m_institutionName.isEmpty() && !m_institutionId.isEmpty())
            return false;
        serverTimeStored = m_serverTime;
    }
    // A negative gap, e.g. -3 when the clock is behind the stored date, becomes a huge unsigned
    // value and so counts as more than seven.
    if (static_cast<quint64>(days) <= 7)
        return false;
    ErrResp err;
    const QString reply = fetchServerTime(err, false);
    if (err.bErr)
        return false;
    const QByteArray bytes = reply.toUtf8();
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    QString current;
    if (object.contains(ServerTimeJsonKey))
        current = beforeT(object.value(ServerTimeJsonKey).toString());
    const qint64 serverDays = daysBetween(isoDate(beforeT(serverTimeStored)), isoDate(current));
    // A reply without a server time leaves current empty and gives a gap of 0. A gap of exactly 7
    // also keeps the dialog hidden.
    return static_cast<quint64>(serverDays) > 7;
}

void InstructorRegistration::remindButtonClicked()
{
    changeInstructorRegistrationCourseInfo(false);
    sendAndSaveInSeparateThread(true, false);
    reject(); // done() tells the state machine
    // The two files are compared only by logging: both API objects are written to the debug log
    // when both are readable.
    const QJsonObject first = sortedApiOf(InstructorRegistrationFilePath);
    const QJsonObject second = sortedApiOf(QStringLiteral("./Resources/instructor_registration_read.json"));
    if (first.isEmpty() || second.isEmpty())
        return;
    TYO7_DEBUG() << QStringLiteral("rootObj1[%1]=").arg(APIJsonKey) << forLog(first);
    TYO7_DEBUG() << QStringLiteral("rootObj2[%1]=").arg(APIJsonKey) << forLog(second);
}
