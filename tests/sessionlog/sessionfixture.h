#pragma once

#include "rollcall/iloanregister.h"
#include "sessionlog/scoringvalues.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesessionstackexporter.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <QDomDocument>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

class SessionRowsBuilder;

// Test loan register: remote ID -> student.
class FixedLoans final : public ILoanRegister
{
public:
    QMap<QString, QString> loans;
    bool getRemoteIDTemporaryRegistered(const QString &remoteId, QString &student) override
    {
        student = loans.value(remoteId);
        return loans.contains(remoteId);
    }
};

// Counts the writes the storing process asks for.
class CountingExporter final : public IVoteSessionStackExporter
{
public:
    int calls = 0;
    QString exportData(extensions, const QString &) override
    {
        ++calls;
        return QString();
    }
};

struct FixtureVote
{
    QString remote;
    QString answer;
};

// A real vote session stack and storing process; questions are polled with
// real votes and stored the way the polling workflow stores them.
class SessionFixture
{
public:
    SessionFixture();

    // Polls one question with the votes in order, marks the correct answers and stores it.
    void poll(IVoteConstants::VoteMode mode, bool anonymous, const QStringList &correct,
              const std::vector<FixtureVote> &votes);

    // Builds the rows from the stored data and the document from the rows,
    // writes it to path and returns the parsed document (null when nothing was written).
    QDomDocument writeAndParse(const QString &path, const ScoringValues &scoring);

    // Gives doc the naming comments and a root element with the attributes
    // the session writer sets from the built rows; the root is appended last.
    QDomElement startDocument(QDomDocument &doc, const SessionRowsBuilder &builder) const;

    TallyoSettings settings;
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    VoteSessionStackProcess process{&stack};
    FixedLoans loans;
    CountingExporter writes; // registered until a real writer replaces it
};
