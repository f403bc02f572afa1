/*
 * Sends one page of remote IDs to the cloud registration service and turns the JSON reply into
 * clicker-ID-to-student pairs. The post runs through a local HttpCommunication, and a QPointer
 * guard ends the call if the connector is destroyed while it runs. The reply array is wrapped in
 * an object before parsing, and disabled records are skipped.
 */
#include "lmsintegrator.h"

#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"
#include "settings/tallyovariables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

void LMSIntegrator::registrationSearch(const QString &idList, const QMap<QString, QString> &identity,
                                       bool takeSentAsIs, bool logStudentIds, QMap<QString, QString> &registrations)
{
    // A blank list sends no request and leaves `registrations` unchanged.
    if (idList.trimmed().isEmpty())
        return;
    QString version;
    // The version comes from the gradebook window's variables when there are any, else from a
    // default TallyoVariables.
    if (m_gradebookWindow && m_gradebookWindow->getTallyoVariables())
        version = m_gradebookWindow->getTallyoVariables()->versionFull;
    else
        version = TallyoVariables().versionFull;
    const QPointer<LMSIntegrator> self(this);
    HttpCommunication http;
    const QString reason = http.post(m_lmsUrl.toLower(), idList.trimmed(), version.trimmed(), nullptr);
    if (!self)
        return;
    // An empty reason or "OK" (any case, trimmed) is success; any other text drops the whole page.
    const QString answer = reason.trimmed().toUpper();
    if (!answer.isEmpty() && answer != QLatin1String("OK"))
        return;
    const QString body = http.m_replyText;
    if (body.trimmed().isEmpty())
        return;
    // The body is read as a bare JSON array; text that does not parse gives an empty array, so
    // nothing is added.
    const QByteArray wrapped = (QStringLiteral("{\"Remotes\":") + body + QLatin1Char('}')).trimmed().toUtf8();
    const QJsonArray records = QJsonDocument::fromJson(wrapped).object().value(QStringLiteral("Remotes")).toArray();
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        const QJsonValue studentValue = record.value(QStringLiteral("studentId"));
        const QString sent = studentValue.isString() ? studentValue.toString().trimmed() : QString();
        if (logStudentIds)
            TYO7_DEBUG() << QStringLiteral("\"%1\"").arg(sent);
        // A record without "disableFlag" counts as enabled.
        if (record.value(QStringLiteral("disableFlag")).toBool(false))
            continue;
        const QJsonValue clickerValue = record.value(QStringLiteral("clickerId"));
        // The registry holds IDs in upper case, as the other registration paths write them;
        // a lower-case ID would be refused there and never registered.
        const QString clicker = clickerValue.isString() ? clickerValue.toString().trimmed().toUpper() : QString();
        // Sent "abc" with identity {"abc": "S1"} gives "S1", and an unknown "abc" stays "abc"; a
        // repeated clicker ID keeps the last record's student.
        const QString student = takeSentAsIs ? sent : identity.value(sent, sent);
        registrations.insert(clicker, student);
    }
}
