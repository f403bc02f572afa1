// The whole application over an older-generation HID base, whose remotes
// type numbers and text: a numeric and a short-answer poll are answered and
// the course's session file checked.
#include "applicationfixture.h"
#include "platform/serialportenumerator.h"
#include "station/stationlib/tallyostation.h"
#include "support/fakehidbus.h"
#include "support/testlockfolder.h"
#include "votemodel/ivoteconstants.h"
#include "votemodel/ivotesession.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = FakeHidBase::Bytes;

struct TypedAnswer {
    uint8_t remote;  // last byte of the remote's ID
    Bytes content;   // the record's answer bytes as the remote sends them
    QString text;    // what the instructor reads
};

struct TypedPoll {
    int voteMode;
    QString typeText;
    uint8_t recordType;
    std::vector<TypedAnswer> answers;
};

Bytes remoteId(uint8_t remote)
{
    return {0x3C, 0x51, remote};
}

// The remote ID as the session file names it.
QString remoteIdText(uint8_t remote)
{
    const Bytes id = remoteId(remote);
    uint8_t full[4] = {id[0], id[1], id[2], 0};
    tallyo_remote_id_checksum_write(full);
    return QStringLiteral("#") + QString::fromStdString(IVoteConstants::convertCharToStringyClickerID(full));
}

class ApplicationHidTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        prepareFolder();
        // Only the HID base: no serial base is reported.
        qunsetenv(SerialPortEnumerator::OverrideVariable);
        base = &bus.add(FakeHidBase::Kind::Older, "older-e2e");
        // Revision 5.16: new enough for a class session.
        base->setFirmware({0x00, 0x00, 0x05, 0x10});
        // The frequency check hears nobody; the base ends it at once instead
        // of after its listening time.
        base->setReply({0x01, 0x2A}, {{0x01, 0x2A, 0xAA}, {0x02, 0x2C}});
        // The older base's lock is named after its kind, not its path: a
        // private folder keeps other runs on this machine from holding it.
        const QString locks = folder.filePath(QStringLiteral("locks"));
        QDir().mkpath(locks);
        m_lockFolder = locks.toStdString();
        tallyo_lock_folder_set(m_lockFolder.c_str());
        startApplication();
    }

    void TearDown() override
    {
        application.reset();
        TestLockFolder::restore();
    }

    // One input report per answer, as the base forwards them.
    void sendAnswer(const TypedPoll &plan, const TypedAnswer &answer)
    {
        const Bytes id = remoteId(answer.remote);
        Bytes report = {0x02, 0x30, m_packetSequence++,
                        static_cast<uint8_t>(id.size() + answer.content.size() + 2), plan.recordType};
        for (uint8_t byte : id)
            report.push_back(byte);
        for (uint8_t byte : answer.content)
            report.push_back(byte);
        report.push_back(m_recordSequence++);
        base->queueReport(report);
    }

    void poll(const TypedPoll &plan)
    {
        selectQuestionType(plan.voteMode);
        if (HasFatalFailure())
            return;
        startPoll();
        if (HasFatalFailure())
            return;
        IVoteSession *current = application->voteSessionStack()->currentVoteSession();
        ASSERT_NE(current, nullptr);
        for (const TypedAnswer &answer : plan.answers)
            sendAnswer(plan, answer);
        ASSERT_TRUE(waitFor([&] { return current->allVotesSnapshot().size() >= plan.answers.size(); }, BaseTimeoutMs))
            << "votes received: " << current->allVotesSnapshot().size();
        EXPECT_EQ(current->acceptedVotesSnapshot().size(), plan.answers.size());
        stopPoll();
    }

    FakeHidBus bus;
    FakeHidBase *base = nullptr;
    std::string m_lockFolder;
    uint8_t m_packetSequence = 1;
    uint8_t m_recordSequence = 1;
};

} // namespace

TEST_F(ApplicationHidTest, TypedAnswersOfAnOlderBaseReachTheCourseSessionFile)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the HID base did not connect";
    createCourse(QStringLiteral("Geography 7"));
    startClassSession();
    if (HasFatalFailure())
        return;

    // Numbers are digits as nibbles (digit + 2) with the decimal point's
    // place in the fifth byte; text is one code per character ('A' is 3).
    const QList<TypedPoll> plans = {
        {IVoteConstants::Numeric, QStringLiteral("NU"), 0x87,
         {{0x01, {0x57, 0x00, 0x00, 0x00, 0x40}, QStringLiteral("3.5")},
          {0x02, {0x64, 0x00, 0x00, 0x00, 0x0F}, QStringLiteral("42")},
          {0x03, {0x3B, 0x00, 0x00, 0x00, 0x0F}, QStringLiteral("19")}}},
        {IVoteConstants::ShortAnswer, QStringLiteral("AN"), 0x88,
         {{0x01, {0x12, 0x03, 0x14, 0x0B, 0x15, 0x00, 0x00, 0x00}, QStringLiteral("PARIS")},
          {0x04, {0x0E, 0x11, 0x10, 0x06, 0x11, 0x10, 0x00, 0x00}, QStringLiteral("LONDON")}}},
    };
    for (const TypedPoll &plan : plans) {
        poll(plan);
        if (HasFatalFailure())
            return;
    }

    const QString sessionName = application->settings()->getSessionName();
    const QString sessionFolder = sessionDataFolder();
    actions->action(ActionList::ActionCloseToolbar)->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateMainWinShown") && active("Idle"); }, BaseTimeoutMs))
        << configuration();
    application->screenshot()->waitForSaves();

    QDomDocument document;
    readSessionFile(sessionFolder, sessionName, document);
    if (HasFatalFailure())
        return;
    const QList<QDomElement> questions = children(document.documentElement(), QStringLiteral("p"));
    ASSERT_EQ(questions.size(), plans.size());
    for (int q = 0; q < plans.size(); ++q) {
        const TypedPoll &plan = plans.at(q);
        EXPECT_EQ(questions.at(q).attribute(QStringLiteral("qType")), plan.typeText) << "question " << q + 1;
        QMap<QString, QString> answers;
        // Remotes that answered only other questions are listed without an answer.
        for (const QDomElement &vote : children(questions.at(q), QStringLiteral("v")))
            if (!vote.attribute(QStringLiteral("ans")).isEmpty())
                answers.insert(vote.attribute(QStringLiteral("id")), vote.attribute(QStringLiteral("ans")));
        QMap<QString, QString> expected;
        for (const TypedAnswer &answer : plan.answers)
            expected.insert(remoteIdText(answer.remote), answer.text);
        EXPECT_EQ(answers, expected) << "question " << q + 1;
    }
}
