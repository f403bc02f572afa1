// Sending the registration record: the synchronous sends of the forms, the
// background sends, the change detection and the course refresh.
#include "instructorregistration.h"

#include "ioperatingsysinfo.h"
#include "sendinstructorregistrationinfothread.h"

#include "cloud/account/tallyonimbomanager.h"
#include "cloud/base/nimboconnectloop.h"
#include "platform/loghandlers.h"

#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <mutex>
#include <QThread>

namespace {

// Shows the wait cursor for a synchronous send, on the GUI thread only.
class WaitCursor
{
public:
    // Active only on the main thread of a QApplication, since a core-only application or a worker
    // thread has no cursor to change. The destructor restores only what the constructor set, so
    // the override-cursor stack stays balanced.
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

// With no manager the reply is empty and err stays untouched. sendRecord then treats the empty
// reply as unreadable and reports a connection failure.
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

// With no manager the reply is empty, which isShowInstructorRegistration reads as no server time.
QString InstructorRegistration::fetchServerTime(ErrResp &err, bool ownRequest)
{
    QJsonObject unused;
    return m_nimboManager ? m_nimboManager->getInstructorRegistrationServerTime(unused, true, err, ownRequest)
                          : QString();
}

// Waits out any create in progress, then claims the create when no id is stored yet and marks this
// thread as the creator. A caller that gets create true must end with settleCreate, or later sends
// keep waiting.
QString InstructorRegistration::claimId(bool &create)
{
    std::unique_lock<std::mutex> lock(m_recordMutex);
    waitWhileCreating(lock);
    create = m_id.isEmpty();
    if (create) {
        m_createUnderWay = true;
        m_createThread = QThread::currentThread();
    }
    return m_id;
}

void InstructorRegistration::waitWhileCreating(std::unique_lock<std::mutex> &lock)
{
    // Sends never wait for each other's replies, with one exception: while a
    // record is being created, a second create would give the service two
    // records, so the next send waits for the new id. The main window keeps
    // running meanwhile; that wait ends within the create's own time limit.
    const QCoreApplication *app = QCoreApplication::instance();
    // Off the GUI thread, the condition variable releases the lock while blocked and rechecks the
    // flag on each wake-up.
    if (!app || QThread::currentThread() != app->thread()) {
        m_createSettled.wait(lock, [this] { return !m_createUnderWay; });
        return;
    }
    // A send asked for from inside the GUI thread's own create (its wait lets
    // events through) cannot wait for that create: it sits above it.
    while (m_createUnderWay && m_createThread != QThread::currentThread()) {
        QEventLoop loop;
        // The connection is queued, so a createSettled emitted between unlock and exec still
        // reaches the loop as a posted event. It then ends exec at once instead of being lost.
        connect(this, &InstructorRegistration::createSettled, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // The lock must be free while events run, or settleCreate could never take it.
        lock.unlock();
        loop.exec();
        lock.lock();
    }
}

// An empty id, from a failed or unreadable create, keeps m_id empty, so the next send creates
// again. Both kinds of waiter are woken after the lock is released: thread waiters through the
// condition variable, GUI-thread loops through the signal.
void InstructorRegistration::settleCreate(const QString &newId)
{
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        if (!newId.isEmpty())
            m_id = newId;
        m_createUnderWay = false;
        m_createThread = nullptr;
    }
    m_createSettled.notify_all();
    emit createSettled();
}

QString InstructorRegistration::sendRecord(QJsonObject api, ErrResp &err, bool ownRequest, bool *created)
{
    // The record lock is taken only to read and store the id, never across
    // the service call.
    bool create = false;
    const QString id = claimId(create);
    QString newId;
    // Its destructor runs on every return below, error returns included, so a claimed create is
    // always settled. It holds newId by reference, so it stores whatever id the reply gave by
    // then.
    struct Settle
    {
        InstructorRegistration *record;
        bool create;
        const QString &newId;
        ~Settle()
        {
            if (create)
                record->settleCreate(newId);
        }
    } settle{this, create, newId};
    QString reply;
    if (create) {
        api.remove(IdJsonKey);
        reply = createRecord(api, err, ownRequest);
    } else {
        // A worker's object may have been built before an earlier send stored the id.
        api.insert(IdJsonKey, id);
        // Only a create carries the authentication entry.
        api.remove(AuthenticationJsonKey);
        reply = updateRecord(api, err, ownRequest);
    }
    // Tells the caller whether this call was the create, even when the call failed.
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
    // Only a create's reply supplies an id. Going through QVariant accepts the id as a JSON string
    // or number.
    if (create && object.contains(IdJsonKey))
        newId = object.value(IdJsonKey).toVariant().toString();
    return reply;
}

// Both are called in this file only with m_recordMutex held.
InstructorRegistration::Details InstructorRegistration::detailsLocked() const
{
    return Details{m_firstName, m_lastName, m_email, m_institutionId, m_institutionName};
}

void InstructorRegistration::applyLocked(const Details &details)
{
    m_firstName = details.firstName;
    m_lastName = details.lastName;
    m_email = details.email;
    m_institutionId = details.institutionId;
    m_institutionName = details.institutionName;
}

// Clears the last error, then builds the request under one lock. It swaps the wanted details in
// for writeLocked and the stored ones back, so no other thread sees unsent details. The send runs
// on this thread. On failure the stored details stay and m_errResp holds the error; on success the
// wanted details are kept.
bool InstructorRegistration::sendDetails(const Details &wanted)
{
    m_errResp.appErrCode = 0;
    m_errResp.appErrDesc.clear();
    m_errResp.bErr = false;
    // The record keeps its stored details until the service has accepted the
    // new ones, so a background send that saves the file meanwhile never
    // writes details that were not sent. No send waits here for another's
    // reply: a form's send goes out at once.
    QJsonObject api;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        const Details stored = detailsLocked();
        applyLocked(wanted);
        QJsonObject root;
        writeLocked(root, false, false, false, QString());
        applyLocked(stored);
        api = root.value(APIJsonKey).toObject();
    }
    api.remove(InstitutionNameJsonKey);
    WaitCursor cursor;
    sendRecord(api, m_errResp, false, nullptr);
    TYO7_DEBUG() << "instructorRegistrationInfoJson=" << forLog(api);
    if (m_errResp.bErr)
        return false;
    std::lock_guard<std::mutex> lock(m_recordMutex);
    applyLocked(wanted);
    return true;
}

bool InstructorRegistration::sendAndSave(const QUuid &institutionUuid, const QString &institutionName)
{
    Details wanted;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        wanted = detailsLocked();
    }
    wanted.institutionId = institutionUuid.toString();
    wanted.institutionName = institutionName;
    // Saves only after the send succeeded.
    return sendDetails(wanted) && changeInstructorRegistrationAllInfo();
}

// Returns true without sending when the names, email and institution name all match the stored
// ones; attempted is then left as the caller set it. The institution id changes only with the
// name: the same name with another uuid keeps the stored id.
bool InstructorRegistration::sendAndSave(const QUuid &institutionUuid, const QString &institutionName,
                                         const QString &email, const QString &firstName, const QString &lastName,
                                         bool &attempted)
{
    Details wanted;
    {
        std::lock_guard<std::mutex> lock(m_recordMutex);
        if (firstName == m_firstName && lastName == m_lastName && email == m_email
            && institutionName == m_institutionName)
            return true;
        wanted = detailsLocked();
    }
    wanted.firstName = firstName;
    wanted.lastName = lastName;
    wanted.email = email;
    if (institutionName != wanted.institutionName)
        wanted.institutionId = institutionUuid.toString();
    wanted.institutionName = institutionName;
    attempted = true;
    return sendDetails(wanted) && changeInstructorRegistrationAllInfo();
}

void InstructorRegistration::sendAndSaveInSeparateThread(bool remindLater, bool serverTimeMissing)
{
    startWorker(remindLater, serverTimeMissing, false);
}

void InstructorRegistration::instructorRegistrationInfoChangedThenSendAndSaveInInSeparateThread()
{
    startWorker(false, false, true);
}

// The request and the course lists are taken here, on the calling thread, before the worker
// starts. The worker deletes itself once its thread finishes.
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

// Blocks until every worker that is still a direct child finishes. One already deleted after
// finishing is no longer found.
void InstructorRegistration::waitForSends()
{
    const auto workers = findChildren<SendInstructorRegistrationInfoThread *>(QString(), Qt::FindDirectChildrenOnly);
    for (SendInstructorRegistrationInfoThread *worker : workers)
        worker->wait();
}

// Platform and version are gathered before the lock is taken. Lists are sorted before comparing,
// so a new order alone is no change. Each differing field is stored. api is rebuilt only when
// something changed and is otherwise left as passed in.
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

// Does nothing while registration is globally disabled. Stored lists are kept sorted, matching the
// comparison in isInstructorRegistrationInfoChanged. With saveAndSend, the file is saved before
// the background send starts.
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

// The course name is ignored: the whole list is fetched again.
void InstructorRegistration::addCourseToInstructorRegistration(QString)
{
    changeInstructorRegistrationCourseInfo(true);
}

void InstructorRegistration::deleteCourseFromInstructorRegistration(QString)
{
    changeInstructorRegistrationCourseInfo(true);
}

// Any non-null error member makes the result false, even when err reports success. Its code and
// desc are read only when present, so a missing code leaves 0. With no error member, the result is
// true unless err.bErr is set.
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
