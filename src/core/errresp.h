#pragma once

#include <QMetaType>
#include <QString>

// The error out-parameter of every network and base operation. A new record
// is in the cleared state; the transport fills the first three fields, the
// service's error reply the last two.
class ErrResp
{
public:
    // Back to the cleared state: no failure, -1 codes, empty texts.
    void clear() { *this = ErrResp(); }

    bool bErr = false;
    int errCode = -1;
    QString errStr;
    int appErrCode = -1;
    QString appErrDesc;
};

Q_DECLARE_METATYPE(ErrResp)
