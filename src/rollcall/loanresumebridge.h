#pragma once

#include "mainwindow/iselfpacedtools.h"

class LoanClicker;

// The main window's self-paced tools as far as loans go: a resume hands the
// loans it read from the session file to the loan dialog. The self-paced
// windows answer the other requests; until they are wired in, no quiz starts.
class LoanResumeBridge final : public ISelfPacedTools
{
public:
    explicit LoanResumeBridge(LoanClicker *loanClicker) : m_loanClicker(loanClicker) {}

    SppRequest askSelfPacedStart() override { return SppRequest(); }
    void editAnswerKey(const QString &) override {}
    bool isProgressVisible() const override { return false; }
    void setResumeSessionFlag(bool resumed, const QMap<QString, QString> &loans) override;

private:
    LoanClicker *m_loanClicker;
};
