#pragma once

#include <QString>

// The loan register as the session writer sees it: which student a remote
// is lent to for the current class session.
class ILoanRegister
{
public:
    virtual ~ILoanRegister() = default;
    // True and the student when the remote is lent for this session (or its
    // loan was restored by a resume); false and an empty text otherwise.
    virtual bool getRemoteIDTemporaryRegistered(const QString &remoteId, QString &student) = 0;
};
