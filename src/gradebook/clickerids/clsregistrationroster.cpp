// The cloud-roster route: 36-character cloud student IDs are answered from
// the course's cloud roster, fetched once per run and cached.

#include "gradebook/clickerids/clsregistrationdownload.h"

#include "core/controller.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {

QStringList rosterRecord(const QJsonObject &entry)
{
    QString studentId = entry.value(QStringLiteral("studentId")).toString().trimmed();
    if (studentId.isEmpty())
        studentId = entry.value(QStringLiteral("email")).toString().trimmed();
    QStringList clickerIds;
    for (const QJsonValue &value : entry.value(QStringLiteral("clickerIds")).toArray()) {
        const QString id = value.toString().trimmed();
        if (!id.isEmpty())
            clickerIds << id;
    }
    return {entry.value(QStringLiteral("firstName")).toString().trimmed(),
            entry.value(QStringLiteral("lastName")).toString().trimmed(), studentId,
            clickerIds.join(QLatin1Char(','))};
}

} // namespace

void ClsRegistrationDownload::getEnrollmentsForClass()
{
    m_rosterFailed = false;
    m_enrollments.clear();
    TYO7_DEBUG() << "course:" << (m_settings ? m_settings->getCourseId() : QString());
    // No cloud base can answer, or the course has no cloud course ID (the
    // roster request is then refused before it is sent, and no reply would
    // ever come): the lookup ends with nothing found.
    const bool cloudCourse = m_settings && !QUuid(m_settings->getCourseId().trimmed()).isNull();
    if (!m_rosterTransport || !cloudCourse) {
        clearResultLists();
        m_queryClickerIdList.clear();
        return finishLookup(0);
    }
    m_rosterRequested = true;
    requestCourseRoster();
}

void ClsRegistrationDownload::requestCourseRoster()
{
    if (!m_controller)
        return;
    QStringList scratch;
    ErrResp err;
    m_controller->askOneNimboCourseRoster(scratch, true, err);
}

void ClsRegistrationDownload::clearOldEnrollmentForClass()
{
    m_enrollments.clear();
}

void ClsRegistrationDownload::courseRosterReceived(QString reply, ErrResp err)
{
    if (m_forSynchronize && m_rosterRequested)
        processReturnData(reply, err);
}

void ClsRegistrationDownload::courseRosterReceivedForLMS(QString reply, ErrResp err)
{
    if (!m_forSynchronize && m_rosterRequested)
        processReturnData(reply, err);
}

void ClsRegistrationDownload::processReturnData(QString reply, ErrResp err)
{
    m_rosterRequested = false;
    if (err.bErr) {
        m_rosterFailed = true;
        m_enrollments.clear();
        // The lookup that waited for this roster ends with nothing found.
        clearResultLists();
        m_queryClickerIdList.clear();
        return finishLookup(0);
    }
    m_rosterFailed = false;
    const QJsonArray array = QJsonDocument::fromJson(reply.toUtf8()).array();
    for (const QJsonValue &value : array) {
        const QJsonObject entry = value.toObject();
        const bool hidden = m_hideBlockedStudents && entry.value(QStringLiteral("blockedUser")).toBool();
        m_enrollments.insert(entry.value(QStringLiteral("id")).toString().toUpper(),
                             hidden ? QStringList() : rosterRecord(entry));
    }
    if (array.isEmpty() && m_enrollments.isEmpty())
        m_enrollments.insert(m_queryID.toUpper(), QStringList{QString(), QString(), QString(), QString()});
    if (!m_queryID.isEmpty())
        downloadRegistration(m_queryID);
}

void ClsRegistrationDownload::checkForNimboStudent(QString id)
{
    clearResultLists();
    m_queryClickerIdList.clear();
    id = id.toUpper();
    const QStringList record = m_enrollments.value(id);
    if (record.size() != 4)
        return;
    m_clickerIDList << id.trimmed();
    m_studentIDList << record.at(2).trimmed();
    m_studentLastNameList << record.at(1).trimmed();
    m_studentFirstNameList << record.at(0).trimmed();
    m_studentMiddleNameList << QString();
    m_queryClickerIdList << QLatin1Char('#') + m_queryID;
}
