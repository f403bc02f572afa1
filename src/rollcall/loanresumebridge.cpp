/*
 * Passes the loans a resume read on to the loan dialog, when one was given.
 */
#include "rollcall/loanresumebridge.h"

#include "rollcall/loanclicker.h"

void LoanResumeBridge::setResumeSessionFlag(bool resumed, const QMap<QString, QString> &loans)
{
    if (m_loanClicker)
        m_loanClicker->setResumeSessionFlag(resumed, loans);
}
