// Sessions written by the real session writer, read back by the gradebook.
#include "gradebook/model/clssession.h"
#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessionvoteidscanner.h"
#include "sessionfiles.h"
#include "sessionlog/votesessionstackexporter.h"
#include "settings/tallyosettings.h"
#include "support/tempworkingfolder.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QSet>

#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

using Votes = QList<QPair<QString, QString>>;

// Members are built in declaration order: folder, then settings, then stack, which takes
// &settings, then process over the stack, then writer over all three. Reordering the fields would
// hand them objects that are not yet constructed.
struct WrittenCourse
{
    WrittenCourse()
    {
        // folder already exists when the body runs; mkpath creates both Classes/Physics and its
        // SessionData subfolder, the folder that file() points into.
        coursePath = folder.filePath(QStringLiteral("Classes/Physics"));
        QDir().mkpath(coursePath + QStringLiteral("/SessionData"));
        settings.setCurrentCoursePath(coursePath);
        // The session name is also the base name that file() hard-codes, so the two must change
        // together.
        settings.setSessionName(QStringLiteral("L1309231102"));
        // The expected totals in the tests below rest on these scoring and participation values.
        settings.setPerformanceScore(2.0f);
        settings.setPerformanceParticipation(1.0f);
        settings.setParticipationScore(1.5f);
        settings.setParticipationRequirement(0);
        settings.setSessionPoints(false);
    }

    // Records one finished poll in the order a live poll runs: a new session is created, votes are
    // added while it is Running, the status goes to Stopping and then Finished, and only after
    // that are the correct answers set and the stack's data stored. A precision of 0 leaves the
    // session's own precision as it is.
    void poll(IVoteConstants::VoteMode mode, bool anonymous, const QStringList &correct, const Votes &votes,
              unsigned int precision = 0)
    {
        const VoteSessionID id = stack.newVoteSession(mode, anonymous);
        IVoteSession *session = stack.pointToSession(id);
        if (precision)
            session->setPrecision(precision);
        session->setVoteStatus(IVoteSession::Running);
        // Each vote in the poll gets the next packet number, starting from 1.
        unsigned char packet = 1;
        for (const auto &vote : votes) {
            session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), vote.first.toStdString(),
                                             vote.second.toStdString(), mode, packet++, false, false, -1, 0));
        }
        session->setVoteStatus(IVoteSession::Stopping);
        session->setVoteStatus(IVoteSession::Finished);
        for (const QString &answer : correct)
            session->setCorrectAnswer(answer);
        // storeData runs once for each poll, after that poll's correct answers are set.
        process.storeData(QString());
    }

    QString file() const { return coursePath + QStringLiteral("/SessionData/L1309231102.xml"); }

    TempWorkingFolder folder;
    QString coursePath;
    TallyoSettings settings;
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    VoteSessionStackProcess process{&stack};
    VoteSessionStackExporter writer{&stack, &process, &settings, nullptr};
};

// Maps each v element's id to its tscr as stored. A repeated id keeps the last value read. If the
// file cannot be opened or parsed, the DOM is empty and so is the map.
QMap<QString, double> storedTotals(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QDomDocument doc;
    doc.setContent(file.readAll());
    QMap<QString, double> totals;
    const QDomNodeList votes = doc.elementsByTagName(QStringLiteral("v"));
    for (int i = 0; i < votes.size(); ++i) {
        const QDomElement v = votes.at(i).toElement();
        totals.insert(v.attribute("id"), v.attribute("tscr").toDouble());
    }
    return totals;
}

// Four polls: multiple choice, numeric with precision 2, a short answer given in a different case
// from the key, and a multiple choice with no correct answer. The gradebook must arrive at the
// same total for each clicker as the writer stored.
TEST(WrittenSessionTest, GradebookTotalsEqualTheWritersTotals)
{
    WrittenCourse course;
    course.poll(IVoteConstants::MultipleChoice, false, {"B"},
                {{"1A2B3C4D", "A"}, {"5E6F7A8B", "B"}, {"0A0B0C0D", "B"}, {"11223300", "C"}});
    course.poll(IVoteConstants::Numeric, false, {"3.1"}, {{"1A2B3C4D", "3.14"}, {"5E6F7A8B", "3.19"}, {"0A0B0C0D", "2.5"}},
                2);
    course.poll(IVoteConstants::ShortAnswer, false, {"PARIS"}, {{"1A2B3C4D", "Paris"}, {"0A0B0C0D", "Rome"}});
    course.poll(IVoteConstants::MultipleChoice, false, {}, {{"5E6F7A8B", "D"}});
    ASSERT_TRUE(QFile::exists(course.file()));

    // The session is opened only after all four polls have been stored.
    clsSession session(1, course.file(), course.coursePath, QStringLiteral("L1309231102.xml"));
    EXPECT_TRUE(session.isFileReadWhole());
    const QMap<QString, double> stored = storedTotals(course.file());
    // Four entries, one for each distinct clicker across all the polls.
    ASSERT_EQ(stored.size(), 4);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // Stored ids and studentScores keys share the same form, including the leading '#' that
        // the literal key below uses.
        EXPECT_DOUBLE_EQ(session.studentScores.value(it.key()).value(clsSession::student_Score), it.value())
            << it.key().toStdString();
    }
    EXPECT_DOUBLE_EQ(session.studentScores.value("#1A2B3C4D").value(clsSession::student_Score), 1 + 3 + 1 + 1.5);
    EXPECT_EQ(session.getCorrectAnswer(1), QStringList({"B"}));
    // The 3.19 that 5E6F7A8B voted in the numeric poll (question 2, precision 2) is expected back
    // as 3.1.
    EXPECT_EQ(session.studentVotes.value("#5E6F7A8B").value(2).numericVote, QStringLiteral("3.1"));
    // The last poll, which has no correct answer, still counts toward the four.
    EXPECT_EQ(session.getPollCount(), 4);
}

// The duplicate-clicker check reads the files the writer leaves without the
// XML reader, whatever the students typed.
TEST(WrittenSessionTest, VoteIdsAreReadWithoutTheXmlReader)
{
    // The first poll's answers hold XML special characters, a CDATA terminator, comment dashes,
    // non-ASCII UTF-8, a tab and a newline, all of which the writer has to escape.
    WrittenCourse course;
    course.poll(IVoteConstants::ShortAnswer, false, {"PARIS"},
                {{"1A2B3C4D", "Tom & Jerry <3 \"quoted\" 'single' ]]> --"},
                 {"5E6F7A8B", "S\xC3\xA3o Jos\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC"},
                 {"0A0B0C0D", "tab\tand\nline"}});
    course.poll(IVoteConstants::MultipleChoice, false, {"B"}, {{"1A2B3C4D", "A"}, {"11223300", "B"}});
    QFile file(course.file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringList ids;
    // scan must succeed before its ids mean anything.
    ASSERT_TRUE(SessionVoteIdScanner::scan(bytes, ids));
    SessionFileContent full;
    full.parse(bytes);
    EXPECT_TRUE(full.complete);
    // The lists are compared whole, so order and repeats count; 1A2B3C4D voted in both polls. The
    // set below checks only which four ids appear.
    EXPECT_EQ(ids, full.voteIds());
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()),
              QSet<QString>({"#1A2B3C4D", "#5E6F7A8B", "#0A0B0C0D", "#11223300"}));
}

// An attribute of each vote of the question, by the vote's remote ID.
QMap<QString, QString> votesOf(const QDomDocument &doc, int idx, const QString &attribute)
{
    // Every p element with a matching idx feeds the map. A repeated vote id keeps the last value,
    // and a missing attribute maps to an empty string.
    QMap<QString, QString> values;
    const QDomNodeList questions = doc.elementsByTagName(QStringLiteral("p"));
    for (int i = 0; i < questions.size(); ++i) {
        const QDomElement p = questions.at(i).toElement();
        // A missing or non-numeric idx reads as 0 through toInt.
        if (p.attribute(QStringLiteral("idx")).toInt() != idx)
            continue;
        for (QDomElement v = p.firstChildElement(QStringLiteral("v")); !v.isNull();
             v = v.nextSiblingElement(QStringLiteral("v")))
            values.insert(v.attribute(QStringLiteral("id")), v.attribute(attribute));
    }
    return values;
}

// Web voters type emoji. Short answers are cut by characters: an emoji is
// one character, never split, so a file the significant-characters change
// writes reads whole, every later change still finds it whole, and answers
// that differ only in their sixteenth character (an emoji) stay apart.
TEST(WrittenSessionTest, ShortAnswersAreCutByWholeCharacters)
{
    // great is 15 characters long, so the emoji appended to it is the 16th character, the one a
    // 16-character cut must keep whole.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString beam = QString::fromUtf8("\xF0\x9F\x98\x81");
    const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D");
    const QString great = QStringLiteral("Paris is great ");
    const QStringList answers{QStringLiteral("AB") + grin + QStringLiteral("Z"), QStringLiteral("ok") + thumb + QStringLiteral(" fine"),
                              great + grin, great + beam, grin + QStringLiteral("xyz")};
    WrittenCourse course;
    // This first poll makes the short-answer poll question 2, the index that every later call and
    // lookup uses.
    course.poll(IVoteConstants::MultipleChoice, false, {"B"}, {{"1A2B3C4D", "A"}});
    const QStringList remotes{"1A2B3C4D", "5E6F7A8B", "0A0B0C0D", "11223300", "22334455"};
    Votes votes;
    for (int i = 0; i < answers.size(); ++i)
        votes.append({remotes.at(i), answers.at(i)});
    course.poll(IVoteConstants::ShortAnswer, false, {}, votes);

    // The live count keeps the two greats apart at its default 16 characters.
    QFile written(course.file());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(written.readAll()));
    written.close();
    // These rows are read from the file as the writer left it, before the gradebook changes
    // anything.
    const QStringList liveRows = responseRows(doc.documentElement());
    EXPECT_EQ(liveRows.filter(great).size(), 2) << liveRows.join(QLatin1Char(' ')).toStdString();

    // The changes below rewrite this same file, so each one is read back from disk.
    clsSession session(1, course.file(), course.coursePath, QStringLiteral("L1309231102.xml"));
    ASSERT_TRUE(session.isFileReadWhole());
    const struct
    {
        unsigned characters;
        QStringList cut;
        QStringList rows;
    } changes[] = {
        {3,
         {QStringLiteral("AB") + grin, QStringLiteral("ok") + thumb, QStringLiteral("Par"), QStringLiteral("Par"),
          grin + QStringLiteral("xy")},
         {QStringLiteral("AB") + grin + QStringLiteral("/ab") + grin + QStringLiteral("/1,0.00"),
          QStringLiteral("OK") + thumb + QStringLiteral("/ok") + thumb + QStringLiteral("/1,0.00"),
          QStringLiteral("PAR/par/2,0.00"),
          grin + QStringLiteral("XY/") + grin + QStringLiteral("xy/1,0.00")}},
        {16,
         answers,
         {QStringLiteral("AB") + grin + QStringLiteral("Z/ab") + grin + QStringLiteral("z/1,0.00"),
          QStringLiteral("OK") + thumb + QStringLiteral(" FINE/ok") + thumb + QStringLiteral(" fine/1,0.00"),
          QStringLiteral("PARIS IS GREAT ") + grin + QStringLiteral("/paris is great ") + grin + QStringLiteral("/1,0.00"),
          QStringLiteral("PARIS IS GREAT ") + beam + QStringLiteral("/paris is great ") + beam + QStringLiteral("/1,0.00"),
          grin + QStringLiteral("XYZ/") + grin + QStringLiteral("xyz/1,0.00")}},
    };
    // The changes run in order on one session: first 3, then back to 16. The 16 case must bring
    // back the full answers, so the cut is taken from the stored originals, not from the previous
    // cut.
    for (const auto &c : changes) {
        SCOPED_TRACE(c.characters);
        ASSERT_TRUE(session.setSigCharactersForAN(QString(), 2, c.characters));
        QFile file(course.file());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        SessionFileContent content;
        content.parse(bytes);
        EXPECT_TRUE(content.complete) << bytes.constData();
        QDomDocument stored;
        ASSERT_TRUE(stored.setContent(bytes)) << bytes.constData();
        // ans holds the answer after the cut; ansO holds the answer as typed, which must stay the
        // same through every change.
        const QMap<QString, QString> cut = votesOf(stored, 2, QStringLiteral("ans"));
        const QMap<QString, QString> whole = votesOf(stored, 2, QStringLiteral("ansO"));
        ASSERT_EQ(cut.size(), remotes.size());
        for (int i = 0; i < remotes.size(); ++i) {
            SCOPED_TRACE(answers.at(i).toStdString());
            const QString id = QStringLiteral("#") + remotes.at(i);
            EXPECT_EQ(cut.value(id), c.cut.at(i));
            EXPECT_EQ(whole.value(id), answers.at(i));
            // The session's votes in memory must match the file after each change.
            EXPECT_EQ(session.studentVotes.value(id).value(2).vote, c.cut.at(i));
        }
        EXPECT_EQ(responseRows(stored.documentElement()), c.rows);
        EXPECT_TRUE(session.isFileReadWhole());
        EXPECT_EQ(session.getSigCharacters(2), int(c.characters));
    }
}

} // namespace
