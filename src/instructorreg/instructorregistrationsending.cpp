// Sending the registration record: the synchronous sends of the forms, the
// background sends, the change detection and the course refresh.
#include "instructorregistration.h"

#include "ioperatingsysinfo.h"
#include "sendinstructorregistrationinfothread.h"

#include "cloud/account/tallyonimbomanager.h"
#include "mainwindow/nimboconnectloop.h"
#include "platform/loghandlers.h"

#include <QApplication>
#include <QJsonDocument>
#include <mutex>
#include <QThread>

namespace {

// Shows the wait cursor for a synchronous send, on the GUI thread only.
class WaitCursor
{
public:
    WaitCursor()
        : m_active(QCoreApplication::instance()
                   && QThread::currentThread() == QCoreApplication::instance()->thread()
                   && qobject_cast<QApplication *>(QCoreApplication::instance()))
    {
        if (m_active)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_active;
};

} // namespace

QString InstructorRegistration::createRecord(const QJsonObject &record, ErrResp &err, bool ownRequest)
{
    return m_nimboManager ? m_nimboManager->createInstructorRegistrationRecord(record, QString(), true, err,
                                                                               ownRequest)
                          : QString();
}

QString InstructorRegistration::updateRecord(const QJsonObject &record, ErrResp &err, bool ownRequest)
{
    return m_nimboManager ? m_nimboManager->updateInstructorRegistrationRecord(record, QString(), true, err,
                                                                               ownRequest)
                          : QString();
}

QString InstructorRegistration::fetchServerTime(ErrResp &err, bool ownRequest)
{
    QJsonObject unused;
    return m_nimboManager ? m_nimboManager->getInstructorRegistrationServerTime(unused, true, err, ownRequest)
                          : QString();
}

QString InstructorRegistration::sendRecord(QJsonObject api, ErrResp &err, bool ownRequest, bool *created)
{
    // The caller holds its send turn; the record lock is taken only to read and
    // store the id, never across the service call.
    QString id;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        id = m_id;
    }
    const bool create = id.isEmpty();
    QString reply;
    if (create) {
        api.remove(IdJsonKey);
        reply = createRecord(api, err, ownRequest);
    } else {
        // A worker's object may have been built before an earlier send stored the id.
        api.insert(IdJsonKey, id);
        api.remove(AuthenticationJsonKey);
        reply = updateRecord(api, err, ownRequest);
    }
    if (created)
        *created = create;
    if (err.bErr)
        return reply;
    const QByteArray bytes = reply.toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    TYO7_DEBUG() << document;
    TYO7_DEBUG() << document.object();
    if (!document.isObject()) {
        // Nothing was stored: "Exception thrown", an HTML page or an empty body.
        err.bErr = true;
        err.errStr = CouldNotConnectInlineMessage();
        return reply;
    }
    const QJsonObject object = document.object();
    if (create && object.contains(IdJsonKey)) {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        m_id = object.value(IdJsonKey).toVariant().toString();
    }
    return reply;
}

bool InstructorRegistration::sendAndSave(const QUuid &institutionUuid, const QString &institutionName)
{
    const SendQueue::Turn turn(m_sendQueue, m_sendQueue.ticket());
    m_errResp.appErrCode = 0;
    m_errResp.appErrDesc.clear();
    m_errResp.bErr = false;
    QString oldId, oldName;
    QJsonObject api;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        oldId = m_institutionId;
        oldName = m_institutionName;
        m_institutionId = institutionUuid.toString();
        m_institutionName = institutionName;
        QJsonObject root;
        writeLocked(root, false, false, false, QString());
        api = root.value(APIJsonKey).toObject();
    }
    api.remove(InstitutionNameJsonKey);
    WaitCursor cursor;
    sendRecord(api, m_errResp, false, nullptr);
    TYO7_DEBUG() << "instructorRegistrationInfoJson=" << forLog(api);
    if (m_errResp.bErr) {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        m_institutionId = oldId;
        m_institutionName = oldName;
        return false;
    }
    return changeInstructorRegistrationAllInfo();
}

bool InstructorRegistration::sendAndSave(const QUuid &institutionUuid, const QString &institutionName,
                                         const QString &email, const QString &firstName, const QString &lastName,
                                         bool &attempted)
{
    const SendQueue::Turn turn(m_sendQueue, m_sendQueue.ticket());
    QString oldFirst, oldLast, oldEmail, oldId, oldName;
    QJsonObject api;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        if (firstName == m_firstName && lastName == m_lastName && email == m_email
            && institutionName == m_institutionName)
            return true;
        m_errResp.appErrCode = 0;
        m_errResp.appErrDesc.clear();
        m_errResp.bErr = false;
        oldFirst = m_firstName;
        oldLast = m_lastName;
        oldEmail = m_email;
        oldId = m_institutionId;
        oldName = m_institutionName;
        m_firstName = firstName;
        m_lastName = lastName;
        m_email = email;
        if (institutionName != m_institutionName)
            m_institutionId = institutionUuid.toString();
        m_institutionName = institutionName;
        QJsonObject root;
        writeLocked(root, false, false, false, QString());
        api = root.value(APIJsonKey).toObject();
    }
    WaitCursor cursor;
    api.remove(InstitutionNameJsonKey);
    attempted = true;
    sendRecord(api, m_errResp, false, nullptr);
    TYO7_DEBUG() << "instructorRegistrationInfoJson=" << forLog(api);
    if (m_errResp.bErr) {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        m_firstName = oldFirst;
        m_lastName = oldLast;
        m_email = oldEmail;
        m_institutionId = oldId;
        m_institutionName = oldName;
        return false;
    }
    return changeInstructorRegistrationAllInfo();
}

void InstructorRegistration::sendAndSaveInSeparateThread(bool remindLater, bool serverTimeMissing)
{
    startWorker(remindLater, serverTimeMissing, false);
}

void InstructorRegistration::instructorRegistrationInfoChangedThenSendAndSaveInInSeparateThread()
{
    startWorker(false, false, true);
}

void InstructorRegistration::startWorker(bool remindLater, bool serverTimeMissing, bool needCompare)
{
    QJsonObject api;
    write(api, false, false, false, QString());
    api = api.value(APIJsonKey).toObject();
    api.remove(InstitutionNameJsonKey);
    QStringList courses, lmsTypes, remotes;
    fetchCourseInfo(courses, lmsTypes, remotes);
    auto *worker = new SendInstructorRegistrationInfoThread(remindLater, serverTimeMissing, needCompare,
                                                            m_nimboManager, courses, lmsTypes, remotes, api,
                                                            QString(), true, ErrResp(), true, this, this);
    worker->setSendTicket(m_sendQueue.ticket());
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start(QThread::InheritPriority);
}

void InstructorRegistration::waitForSends()
{
    const auto workers = findChildren<SendInstructorRegistrationInfoThread *>(QString(), Qt::FindDirectChildrenOnly);
    for (SendInstructorRegistrationInfoThread *worker : workers)
        worker->wait();
}

bool InstructorRegistration::isInstructorRegistrationInfoChanged(QStringList courses, QStringList lmsTypes,
                                                                 QStringList instructorRemotes, QJsonObject &api)
{
    QString platform, platformVersion;
    platformInfo(platform, platformVersion);
    const QJsonArray remotes = sortedArray(instructorRemotes);
    const QJsonArray lms = sortedArray(lmsTypes);
    const QJsonArray course = sortedArray(courses);
    const QString version = versionText();
    std::lock_guard<std::mutex> lock(m_recordMutex);
    bool changed = false;
    const auto update = [&changed](auto &member, const auto &value) {
        if (member == value)
            return;
        member = value;
        changed = true;
    };
    update(m_instructorRemote, remotes);
    update(m_product, Product);
    update(m_type, Type);
    update(m_version, version);
    update(m_platform, platform);
    update(m_platformVersion, platformVersion);
    update(m_lms, lms);
    update(m_course, course);
    if (changed)
        api = apiLocked();
    return changed;
}

void InstructorRegistration::changeInstructorRegistrationCourseInfo(bool saveAndSend)
{
    if (!bGlobalEnableInstructorRegistration)
        return;
    QStringList courses, lmsTypes, remotes;
    fetchCourseInfo(courses, lmsTypes, remotes);
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        m_course = sortedArray(courses);
        m_lms = sortedArray(lmsTypes);
        m_instructorRemote = sortedArray(remotes);
    }
    if (!saveAndSend)
        return;
    saveToFile(false, false, false, false, QString());
    sendAndSaveInSeparateThread(false, false);
}

void InstructorRegistration::addCourseToInstructorRegistration(QString)
{
    changeInstructorRegistrationCourseInfo(true);
}

void InstructorRegistration::deleteCourseFromInstructorRegistration(QString)
{
    changeInstructorRegistrationCourseInfo(true);
}

bool InstructorRegistration::parseResponse(const QString &reply, const ErrResp &err)
{
    m_errorCode = 0;
    m_errorDescription.clear();
    const QByteArray bytes = reply.toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject object = document.object();
    TYO7_DEBUG() << document;
    TYO7_DEBUG() << object;
    const QJsonValue error = object.value(QStringLiteral("error"));
    if (!error.isNull() && !error.isUndefined()) {
        const QJsonObject errorObject = error.toObject();
        TYO7_DEBUG() << errorObject;
        const QJsonValue code = errorObject.value(QStringLiteral("code"));
        if (!code.isNull() && !code.isUndefined()) {
            m_errorCode = code.toInt();
            TYO7_DEBUG() << m_errorCode;
        }
        const QJsonValue desc = errorObject.value(QStringLiteral("desc"));
        if (!desc.isNull() && !desc.isUndefined()) {
            m_errorDescription = desc.toString();
            TYO7_DEBUG() << '"' + m_errorDescription + '"';
        }
        return false;
    }
    return !err.bErr;
}
