#pragma once

#include "core/errresp.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QThread>

class InstructorRegistration;
class TallyoNimboManager;

// One background send of the registration record: refreshes the record's
// derived fields, sends it (unless only changes were to be sent and there
// were none), optionally fetches the service's time, and saves the file.
class SendInstructorRegistrationInfoThread final : public QThread
{
    Q_OBJECT
public:
    SendInstructorRegistrationInfoThread(bool remindLater, bool serverTimeMissing, bool needCompare,
                                         TallyoNimboManager *nimboManager, const QStringList &courses,
                                         const QStringList &lmsTypes, const QStringList &instructorRemotes,
                                         const QJsonObject &api, const QString &target, bool waitForReply,
                                         const ErrResp &err, bool ownRequest,
                                         InstructorRegistration *registration, QObject *parent);

    // Its place among the record's sends; taken when the send is asked for.
    void setSendTicket(quint64 ticket) { m_sendTicket = ticket; }

protected:
    void run() override;

private:
    bool m_bRemindLater;
    bool m_bServerTimeMissing;
    bool m_bNeedCompare;
    TallyoNimboManager *m_nimboManager;
    QStringList m_courseList;
    QStringList m_lmsList;
    QStringList m_instructorRemoteList;
    QJsonObject m_instructorRegistrationInfoJson;
    QString m_target;
    bool m_bWaitForReply;
    ErrResp m_errResp;
    bool m_bOwnRequest;
    InstructorRegistration *m_instructorRegistration;
    quint64 m_sendTicket = 0;
};
