#pragma once

#include "sessionlog/scoringvalues.h"
#include "sessionlog/votingelementcache.h"
#include "votemodel/ivotesessionstackexporter.h"

#include <QObject>
#include <QString>

class ILoanRegister;
class IVoteSessionStack;
class TallyoSettings;
class VoteSessionStackProcess;

// Writes the running class session's session file and its ".xraw" copy
// from the stored data, written whole on every call. A file that cannot be
// written shows "Error writing to disk" once per run of failed writes; the
// class session goes on with every vote in memory, and the next write (the
// next stored question, the end of the class session) tries again.
class VoteSessionStackExporter final : public QObject, public IVoteSessionStackExporter
{
    Q_OBJECT
public:
    // Registers itself with the process as its store callback. None of the
    // arguments is owned.
    VoteSessionStackExporter(IVoteSessionStack *stack, VoteSessionStackProcess *process, TallyoSettings *settings,
                             ILoanRegister *loans, QObject *parent = nullptr);

    // Builds the document for the given ".xml" path and writes it and its copy.
    bool exportDataToXML(QString path) const;

    // The last write at the end of a class session: while it fails, the
    // instructor may try again (after freeing room) or give the data up.
    // True when the file was written or there was nothing to write.
    bool exportAtSessionEnd();

    // Whether the last write failed, and the file it was for.
    bool isWriteFailing() const { return m_writeFailing; }
    QString failingPath() const { return m_failingPath; }

public slots:
    // Writes the session file named after the session name (or after name
    // when given). Always returns an empty text.
    QString exportData(extensions ext, const QString &name = QString()) override;

private:
    enum class Written { Nothing, Yes, No };
    Written writeSessionFile(const QString &name);
    void reloadScoring();

    const QString m_folderName = QStringLiteral("SessionData");
    ScoringValues m_scoring;
    IVoteSessionStack *m_stack;
    VoteSessionStackProcess *m_process;
    TallyoSettings *m_settings;
    ILoanRegister *m_loans;
    QString m_sessionName;
    // Kept between writes only to save work: what is written is always
    // made from the stored data of the moment.
    mutable VotingElementCache m_votingElements;
    bool m_writeFailing = false;
    bool m_failureShown = false;
    QString m_failingPath;
};
