#pragma once

#include "sessionlog/scoringvalues.h"
#include "votemodel/ivotesessionstackexporter.h"

#include <QObject>
#include <QString>

class ILoanRegister;
class IVoteSessionStack;
class TallyoSettings;
class VoteSessionStackProcess;

// Writes the running class session's session file and its ".xraw" copy
// from the stored data, rebuilt whole on every call. A file that cannot be
// written shows "Error writing to disk" and ends the process.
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

public slots:
    // Writes the session file named after the session name (or after name
    // when given). Always returns an empty text.
    QString exportData(extensions ext, const QString &name = QString()) override;

private:
    void reloadScoring();
    [[noreturn]] void failWriting(const QString &path) const;

    const QString m_folderName = QStringLiteral("SessionData");
    ScoringValues m_scoring;
    IVoteSessionStack *m_stack;
    VoteSessionStackProcess *m_process;
    TallyoSettings *m_settings;
    ILoanRegister *m_loans;
    QString m_sessionName;
};
