/*
 * Runs one send of an InstructorRegistration record on a worker thread, using copies of the
 * course, LMS and remote lists, the record JSON and an error struct taken at construction. run
 * first waits its turn in the record's SendQueue, so setSendTicket must give it a ticket from that
 * queue before the thread starts; the turn is handed on when run returns, on every path. It then
 * compares the record, sends it, may fetch the server's time, and saves the record file with the
 * outcome.
 */
#include "sendinstructorregistrationinfothread.h"

#include "instructorregistration.h"

#include "platform/loghandlers.h"

#include <QJsonDocument>

SendInstructorRegistrationInfoThread::SendInstructorRegistrationInfoThread(
    bool remindLater, bool serverTimeMissing, bool needCompare, TallyoNimboManager *nimboManager,
    const QStringList &courses, const QStringList &lmsTypes, const QStringList &instructorRemotes,
    const QJsonObject &api, const QString &target, bool waitForReply, const ErrResp &err, bool ownRequest,
    InstructorRegistration *registration, QObject *parent)
    : QThread(parent),
      m_bRemindLater(remindLater),
      m_bServerTimeMissing(serverTimeMissing),
      m_bNeedCompare(needCompare),
      m_nimboManager(nimboManager),
      m_courseList(courses),
      m_lmsList(lmsTypes),
      m_instructorRemoteList(instructorRemotes),
      m_instructorRegistrationInfoJson(api),
      m_target(target),
      m_bWaitForReply(waitForReply),
      m_errResp(err),
      m_bOwnRequest(ownRequest),
      m_instructorRegistration(registration)
{
}

void SendInstructorRegistrationInfoThread::run()
{
    InstructorRegistration *record = m_instructorRegistration;
    TYO7_DEBUG() << "m_bNeedCompare=" << (m_bNeedCompare ? "true" : "false");
    // Sends run one after another, in the order they were asked for.
    const SendQueue::Turn turn(record->m_sendQueue, m_sendTicket);
    const bool changed = record->isInstructorRegistrationInfoChanged(m_courseList, m_lmsList,
                                                                     m_instructorRemoteList,
                                                                     m_instructorRegistrationInfoJson);
    // A changed record is always sent; an unchanged one is still sent when m_bNeedCompare is
    // false, otherwise run returns without sending or saving.
    if (changed)
        TYO7_DEBUG() << "m_instructorRegistration->isInstructorRegistrationInfoChanged()=" << "true";
    else if (m_bNeedCompare)
        return;
    TYO7_DEBUG() << "m_instructorRegistrationInfoJson=" << InstructorRegistration::forLog(m_instructorRegistrationInfoJson);

    record->sendRecord(m_instructorRegistrationInfoJson, m_errResp, m_bOwnRequest, nullptr);
    TYO7_DEBUG() << "m_errResp.bErr=" << (m_errResp.bErr ? "true" : "false");
    TYO7_DEBUG() << "m_errResp.errStr=" << '"' + m_errResp.errStr + '"';
    TYO7_DEBUG() << "m_errResp.appErrDesc=" << '"' + m_errResp.appErrDesc + '"';
    // Success is captured here because m_errResp is cleared and reused for the time request below.
    const bool success = !m_errResp.bErr;

    QString serverTime;
    const bool stamp = m_bRemindLater || m_bServerTimeMissing;
    if (stamp) {
        // The time is a request of its own: a failed send must not hide its answer.
        m_errResp.clear();
        const QString reply = record->fetchServerTime(m_errResp, m_bOwnRequest);
        TYO7_DEBUG() << "serverTimeData=" << QJsonObject();
        if (m_errResp.bErr) {
            TYO7_DEBUG() << "m_errResp.bErr=" << "true";
        } else {
            // A reply that is not a JSON object parses to an empty object, so serverTime stays
            // empty, just as it does when the time request failed.
            const QByteArray bytes = reply.toUtf8();
            const QJsonObject object = QJsonDocument::fromJson(bytes).object();
            TYO7_DEBUG() << object;
            if (object.contains(InstructorRegistration::ServerTimeJsonKey))
                serverTime = object.value(InstructorRegistration::ServerTimeJsonKey).toVariant().toString();
        }
    }
    // Stamp and success are passed separately, so a failed send can still be saved with a fetched
    // server time, and a failed time fetch saves an empty time.
    record->saveToFile(false, true, stamp, success, serverTime);
}
