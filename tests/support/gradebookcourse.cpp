/*
 * Builds a course folder on disk for the gradebook tests: each session is stored through the
 * system's own session stack and exporter, and the roster and RemoteID.csv are written as plain
 * text beside it. The constructor sets the course path and scoring in the shared settings.
 * writeSession then sets the session name in those same settings for each file it writes. The two
 * standard courses are made by calling writeGeneralRoster, writeRemoteIds and writeSession in
 * turn.
 */
#include "support/gradebookcourse.h"

#include "gradebook/model/clssession.h"
#include "rollcall/iloanregister.h"
#include "sessionlog/votesessionstackexporter.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <QDir>
#include <QFile>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

// Answers the exporter's loan lookups from a fixed map of remote to student; a remote missing from
// the map, or mapped to an empty name, counts as not lent.
class MapLoans final : public ILoanRegister
{
public:
    explicit MapLoans(QMap<QString, QString> loans) : m_loans(std::move(loans)) {}
    bool getRemoteIDTemporaryRegistered(const QString &remoteId, QString &student) override
    {
        student = m_loans.value(remoteId);
        return !student.isEmpty();
    }

private:
    QMap<QString, QString> m_loans;
};

// Creates the parent folders first, so a path under a SessionData folder that does not exist yet
// still works, and truncates any earlier content.
void writeText(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

} // namespace

GradebookCourse::GradebookCourse(TallyoSettings *settings, const QString &coursePath)
    : m_settings(settings)
    , m_coursePath(coursePath)
{
    // The settings are written before any session, since each writeSession hands these same
    // settings to its stack and exporter.
    QDir().mkpath(sessionData());
    m_settings->setCurrentCoursePath(coursePath);
    m_settings->setPerformanceScore(2.0f);
    m_settings->setPerformanceParticipation(0.0f);
    m_settings->setParticipationScore(1.0f);
    m_settings->setParticipationRequirement(0);
    m_settings->setSessionPoints(false);
}

QString GradebookCourse::writeSession(const QString &stamp, const QList<Vote> &votes,
                                      const QMap<QString, QString> &loans, bool selfPaced)
{
    // The session is named L<stamp>, the same name the returned path is built from.
    m_settings->setSessionName(QStringLiteral("L") + stamp);
    VoteSessionStack stack(nullptr, m_settings, nullptr, nullptr);
    VoteSessionStackProcess process(&stack);
    MapLoans register_(loans);
    VoteSessionStackExporter writer(&stack, &process, m_settings, &register_);
    const VoteSessionID id = stack.newVoteSession(IVoteConstants::MultipleChoice, false);
    IVoteSession *session = stack.pointToSession(id);
    session->setVoteStatus(IVoteSession::Running);
    // Votes get packet numbers 1, 2, 3 and so on in list order, each stamped with the current
    // local time.
    unsigned char packet = 1;
    for (const Vote &vote : votes)
        session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), vote.remote.toStdString(),
                                         vote.answer.toStdString(), IVoteConstants::MultipleChoice, packet++, false,
                                         false, -1, 0));
    // The votes are added while the session is Running; it then passes through Stopping to
    // Finished before the correct answer B is set and the data stored.
    session->setVoteStatus(IVoteSession::Stopping);
    session->setVoteStatus(IVoteSession::Finished);
    session->setCorrectAnswer(QStringLiteral("B"));
    process.storeData(QString());
    const QString path = sessionData() + QStringLiteral("/L") + stamp + QStringLiteral(".xml");
    // Any L<stamp>.xraw in SessionData is deleted, so only the XML form of the session remains.
    QFile::remove(sessionData() + QStringLiteral("/L") + stamp + QStringLiteral(".xraw"));
    // A self-paced session is made by editing the stored XML text: every spp="false" becomes
    // spp="true", and the whole file is written back.
    if (selfPaced) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        file.close();
        bytes.replace("spp=\"false\"", "spp=\"true\"");
        writeText(path, bytes);
    }
    return path;
}

void GradebookCourse::writeGeneralRoster(const QStringList &lines)
{
    // Lines are joined with newlines and end with one, e.g. {"Adams, Amy, S1", "Baker, Bob, S2"}
    // gives "Adams, Amy, S1\nBaker, Bob, S2\n".
    writeText(m_coursePath + QStringLiteral("/roster.txt"), (lines.join(QStringLiteral("\n")) + QLatin1Char('\n')).toUtf8());
}

void GradebookCourse::writeRemoteIds(const QList<QPair<QString, QString>> &registrations)
{
    QByteArray bytes;
    for (const auto &pair : registrations)
        bytes += "\"#" + pair.first.toUtf8() + "\",\"" + pair.second.toUtf8() + "\"\n";
    writeText(sessionData() + QStringLiteral("/RemoteID.csv"), bytes);
}

QString GradebookCourse::cloudId()
{
    return QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9");
}

void GradebookCourse::writeSynchronizeCourse(const QString &webId, const QString &cloudId)
{
    // Two roster lines share the name Lee, Ann under ids S3 and S4; only 1A2B3C4D is registered,
    // so every other vote comes from an unregistered remote, the web id or the cloud id passed in.
    writeGeneralRoster({QStringLiteral("Adams, Amy, S1"), QStringLiteral("Baker, Bob, S2"),
                        QStringLiteral("Lee, Ann, S3"), QStringLiteral("Lee, Ann, S4"), QStringLiteral("Cole, Cid, S5")});
    writeRemoteIds({{QStringLiteral("1A2B3C4D"), QStringLiteral("s1")}});
    writeSession(QStringLiteral("1309231102"),
                 {{QStringLiteral("1A2B3C4D"), QStringLiteral("B")},
                  {QStringLiteral("11111111"), QStringLiteral("B")},
                  {QStringLiteral("22222222"), QStringLiteral("A")},
                  {QStringLiteral("33333333"), QStringLiteral("B")},
                  {QStringLiteral("44444444"), QStringLiteral("B")},
                  {QStringLiteral("AAAA1111"), QStringLiteral("B")},
                  {webId, QStringLiteral("B")},
                  {cloudId, QStringLiteral("B")}});
}

bool GradebookCourse::writeNamedSession(const QString &stamp, const QString &name)
{
    const QString path = writeSession(stamp, {{QStringLiteral("1A2B3C4D"), QStringLiteral("B")}});
    // The written file is reopened as a clsSession, given the course path and its file name
    // L<stamp>.xml, and the name is stored through it.
    clsSession session(1, path, m_coursePath, QStringLiteral("L%1.xml").arg(stamp));
    return session.setSessionName(name);
}

void GradebookCourse::writeStandardCourse()
{
    writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Baker, Bob, S2"),
                        QStringLiteral("Clark, Cid, S3"), QStringLiteral("Dunn, Dee, S4")});
    // 99999999 is registered to ghost, an id not on the roster; 1A2B3C4D and 5E6F7A8B both belong
    // to s1.
    writeRemoteIds({{QStringLiteral("1A2B3C4D"), QStringLiteral("s1")},
                    {QStringLiteral("5E6F7A8B"), QStringLiteral("s1")},
                    {QStringLiteral("0A0B0C0D"), QStringLiteral("s2")},
                    {QStringLiteral("99999999"), QStringLiteral("ghost")}});
    // In the first session 12345678 votes while lent to s3 through the loan map, and 77777777
    // votes with no registration at all.
    writeSession(QStringLiteral("1309231102"),
                 {{QStringLiteral("1A2B3C4D"), QStringLiteral("B")},
                  {QStringLiteral("5E6F7A8B"), QStringLiteral("A")},
                  {QStringLiteral("0A0B0C0D"), QStringLiteral("A")},
                  {QStringLiteral("77777777"), QStringLiteral("B")},
                  {QStringLiteral("12345678"), QStringLiteral("B")},
                  {QStringLiteral("99999999"), QStringLiteral("B")},
                  {cloudId(), QStringLiteral("B")}},
                 {{QStringLiteral("12345678"), QStringLiteral("s3")}});
    writeSession(QStringLiteral("1309271102"), {{QStringLiteral("0A0B0C0D"), QStringLiteral("B")}}, {}, true);
    writeSession(QStringLiteral("1309301102"),
                 {{QStringLiteral("1A2B3C4D"), QStringLiteral("A")}, {QStringLiteral("0A0B0C0D"), QStringLiteral("B")}});
}
