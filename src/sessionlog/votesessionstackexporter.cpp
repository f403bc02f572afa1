/*
 * Writes the running class session to "<course>/SessionData/<name>.xml" and to a ".xraw" copy.
 * writeSessionFile checks that settings, stack and process are present, reloads the scoring values
 * from settings, builds the path, and records whether the write failed. exportDataToXML builds the
 * rows, the root element and the per-question voter elements, then hands everything to ClsXml.
 * exportData and exportAtSessionEnd differ only in how they react to a failed write: the first
 * shows a box once per run of failures, the second asks whether to retry until the write succeeds
 * or the user declines.
 */
#include "votesessionstackexporter.h"
#include "platform/deliberateexit.h"

#include "platform/loghandlers.h"
#include "platform/writefailurebox.h"
#include "platform/xmlsafetext.h"
#include "sessionlog/clsxml.h"
#include "sessionlog/sessionrowsbuilder.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <QDomDocument>

#include <cstdlib>

namespace {

// Logs the detail, passes the text to the message handler as a fatal message, then calls
// DeliberateExit::now(-1).
void fatal(const QString &what, int number)
{
    TYO7_DEBUG() << what << number;
    errorMessageHandler(QtFatalMsg, QMessageLogContext(),
                        QStringLiteral("VoteSessionStackExporter::exportDataToCSV(): ") + what);
    DeliberateExit::now(-1);
}

} // namespace

VoteSessionStackExporter::VoteSessionStackExporter(IVoteSessionStack *stack, VoteSessionStackProcess *process,
                                                   TallyoSettings *settings, ILoanRegister *loans, QObject *parent)
    : QObject(parent)
    , m_stack(stack)
    , m_process(process)
    , m_settings(settings)
    , m_loans(loans)
{
    // With a null process no callback is registered, and writeSessionFile then returns
    // Written::Nothing on every call.
    if (m_process)
        m_process->insertCallback(this);
}

void VoteSessionStackExporter::reloadScoring()
{
    // A cap of -1 stands for "no cap" when session points are off. For example, getSessionPoints()
    // false gives -1.0 whatever getMaxPoints() holds.
    m_scoring.cap = m_settings->getSessionPoints() ? m_settings->getMaxPoints() : -1.0f;
    m_scoring.participation = m_settings->getParticipationScore();
    m_scoring.correctPoints = m_settings->getPerformanceScore();
    m_scoring.anyPoints = m_settings->getPerformanceParticipation();
    m_scoring.requirement = m_settings->getParticipationRequirement();
}

QString VoteSessionStackExporter::exportData(extensions ext, const QString &name)
{
    // Both Written::Yes and Written::Nothing return at once. Only a failed write reaches the
    // failure box below.
    Q_UNUSED(ext) // the XML form is the only one written
    if (writeSessionFile(name) != Written::No)
        return QString();
    // Once per run of failures: the next stored question tries again anyway.
    if (!m_failureShown) {
        m_failureShown = true;
        WriteFailureBox::show(nullptr, WriteFailureBox::SessionData, m_failingPath);
    }
    return QString();
}

bool VoteSessionStackExporter::exportAtSessionEnd()
{
    // Written::Nothing also ends the loop with true, so a session with nothing stored never asks
    // to retry.
    for (;;) {
        if (writeSessionFile(QString()) != Written::No)
            return true;
        if (!WriteFailureBox::askRetry(nullptr, m_failingPath))
            return false;
    }
}

VoteSessionStackExporter::Written VoteSessionStackExporter::writeSessionFile(const QString &name)
{
    if (m_process)
        m_process->inspect();
    if (!m_settings || m_settings->getCurrentCoursePath().isEmpty() || !m_stack || !m_process) {
        TYO7_DEBUG() << "Session Mode";
        return Written::Nothing;
    }
    m_sessionName = m_settings->getSessionName();
    reloadScoring();
    // When the last vote session ID is 0, nothing is written and the failure fields keep their
    // earlier values.
    if (m_stack->getLastVoteSessionID() == 0)
        return Written::Nothing;
    const QString baseName = name.isEmpty() ? m_sessionName : name;
    // Example: course path "C:/c" and session name "Week1" give "C:/c/SessionData/Week1.xml".
    const QString path = m_settings->getCurrentCoursePath() + QLatin1Char('/') + m_folderName + QLatin1Char('/')
                         + baseName + QStringLiteral(".xml");
    if (exportDataToXML(path)) {
        // Clearing all three fields lets the next failure show its box again.
        m_writeFailing = false;
        m_failureShown = false;
        m_failingPath.clear();
        return Written::Yes;
    }
    TYO7_DEBUG() << "session file not written, the votes stay in memory:" << path;
    m_writeFailing = true;
    m_failingPath = path;
    return Written::No;
}

bool VoteSessionStackExporter::exportDataToXML(QString path) const
{
    SessionRowsBuilder builder(*m_process, *m_stack, m_scoring, m_loans);
    if (!builder.build(SessionRowsBuilder::Voters::Skip)) {
        // Missing::Question selects the "qsession" text; any other missing record falls through to
        // the "asession" text.
        if (builder.missing() == SessionRowsBuilder::Missing::Question)
            fatal(QStringLiteral("qsession not having session in exportDataCSV"), builder.missingNumber());
        fatal(QStringLiteral("asession not having session in exportDataCSV"), builder.missingNumber());
    }
    QString scoring = builder.scoringLine();
    // "…/Week1.xml" becomes "…/Week1.xraw". A path without ".xml" simply has ".xraw" appended.
    const QString copyPath = path.endsWith(QLatin1String(".xml"))
                                 ? path.left(path.size() - 4) + QStringLiteral(".xraw")
                                 : path + QStringLiteral(".xraw");

    QDomDocument doc;
    QDomElement root = doc.createElement(ClsXml::qSession_TG);
    ClsXml xml;
    xml.addNamingComments(doc);
    xml.formatRootNode(root, scoring, builder.rows().correctPoints, builder.requirementText(), QString(),
                       m_process->sessionUuid().toString(QUuid::WithoutBraces), m_process->isSpp(),
                       m_process->answerKeyFileName().trimmed(), QString());
    // A resumed session keeps the name the gradebook gave it.
    if (!m_process->storedSessionName().trimmed().isEmpty())
        root.setAttribute(ClsXml::qSessionName_TG, XmlSafeText::clean(m_process->storedSessionName()));
    doc.appendChild(root);
    // The voters are the keys of the stack's remote answer counts. VotingElementCache merges them
    // against its tails by ascending remote ID, so they must arrive in that order.
    const QVector<QByteArray> votes = m_votingElements.elements(
        *m_process, m_stack->remoteAnswerCounts().keys(), m_scoring, builder.minimumReplies(), m_loans);
    // The result is ClsXml's result for writing both the file and its copy.
    return xml.writePollingAndVotes(doc, root, builder.rows(), votes, path, copyPath);
}
