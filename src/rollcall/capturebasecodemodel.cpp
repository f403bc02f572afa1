/*
 * For each vote it stores the key buffer, then passes the answer (as the capture code) and the
 * remote to the vote-event sink. Note the swapped argument order.
 */
#include "rollcall/capturebasecodemodel.h"

#include "platform/loghandlers.h"
#include "votemodel/ivoteevents.h"

CaptureBaseCodeModel::CaptureBaseCodeModel(IVoteEvents *events, QObject *parent)
    : RollCallModel(events, parent)
{
}

CaptureBaseCodeModel::~CaptureBaseCodeModel()
{
    clearData();
}

void CaptureBaseCodeModel::insertVote(QClickerID remote, QVoteAnswer answer)
{
    TYO7_DEBUG() << "in capture base code model" << remote << answer;
    storeKeyBuffer(remote, answer);
    TYO7_DEBUG() << "Code matched" << '"' + answer + '"';
    captureRemoteID(answer, remote);
}

void CaptureBaseCodeModel::captureRemoteID(const QString &code, const QString &remote)
{
    // With no events sink the captured ID is dropped without notice.
    if (events())
        events()->captureRemoteID(code, remote);
}
