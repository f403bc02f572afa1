/*
 * Builds a session XML from real polled data. The stack and storing process go through the same
 * status steps a live poll takes, SessionRowsBuilder and ClsXml turn the stored data into a
 * document, and the written file is parsed back from disk. The constructor registers the counting
 * exporter, so storeData calls are counted until a real writer replaces it.
 */
#include "sessionfixture.h"

#include "sessionlog/clsxml.h"
#include "sessionlog/sessionrowsbuilder.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"

#include <QDomDocument>
#include <QFile>

#include <boost/date_time/posix_time/posix_time.hpp>

SessionFixture::SessionFixture()
{
    process.insertCallback(&writes);
}

void SessionFixture::poll(IVoteConstants::VoteMode mode, bool anonymous, const QStringList &correct,
                          const std::vector<FixtureVote> &votes)
{
    const VoteSessionID id = stack.newVoteSession(mode, anonymous);
    IVoteSession *session = stack.pointToSession(id);
    session->setVoteStatus(IVoteSession::Running);
    unsigned char packet = 1;
    for (const FixtureVote &vote : votes) {
        session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), vote.remote.toStdString(),
                                         vote.answer.toStdString(), mode, packet++, false, false, -1, 0));
    }
    session->setVoteStatus(IVoteSession::Stopping);
    session->setVoteStatus(IVoteSession::Finished);
    for (const QString &answer : correct)
        session->setCorrectAnswer(answer);
    // Stores the finished question through the process, which also triggers the registered
    // exporter.
    process.storeData(QString());
}

QDomDocument SessionFixture::writeAndParse(const QString &path, const ScoringValues &scoring)
{
    SessionRowsBuilder builder(process, stack, scoring, &loans);
    // A failed build or a failed format gives a null document, and tests detect this by its null
    // root.
    if (!builder.build())
        return QDomDocument();
    QDomDocument doc;
    QDomElement root = startDocument(doc, builder);
    ClsXml xml;
    if (!xml.formatPollingAndVotes(doc, root, builder.rows(), path, QString()))
        return QDomDocument();
    // The result is parsed from disk rather than returned from memory, so tests see exactly what
    // was written.
    QFile file(path);
    QDomDocument parsed;
    if (!file.open(QIODevice::ReadOnly) || !parsed.setContent(&file))
        return QDomDocument();
    return parsed;
}

QDomElement SessionFixture::startDocument(QDomDocument &doc, const SessionRowsBuilder &builder) const
{
    QString line = builder.scoringLine();
    QDomElement root = doc.createElement(ClsXml::qSession_TG);
    ClsXml xml;
    // The naming comments are added before the root is appended, so they come first in the
    // document.
    xml.addNamingComments(doc);
    xml.formatRootNode(root, line, builder.rows().correctPoints, builder.requirementText(), QString(),
                       process.sessionUuid().toString(QUuid::WithoutBraces), process.isSpp(),
                       process.answerKeyFileName(), QString());
    doc.appendChild(root);
    return root;
}
