// The session view's corrections and deletions through the real Controller
// and cloud base, against the local cloud service.
#include "signedincloudfixture.h"
#include "pollsession.h"
#include "throwingprotocol.h"

#include "cloud/base/nimboclickerapi.h"
#include "cloud/base/nimboconnectloop.h"
#include "cloud/base/protocolnimboclicker.h"
#include "cloud/base/tallyonimbobase.h"
#include "cloud/client/serverpath.h"
#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/sessionview/sessionsummary.h"
#include "gradebook/sessionview/sessionviewwindow.h"
#include "settings/tallyosettings.h"
#include "support/dialoganswerer.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/waitfor.h"
#include "votemodel/votesessionstack.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

class SessionViewCloudTest : public SignedInCloudFixture
{
protected:
    void SetUp() override
    {
        SignedInCloudFixture::SetUp();
        // The timings are set on the class, before sign-in.
        TallyoNimboBase::setTimings(60, 100);
        ASSERT_NO_FATAL_FAILURE(signInWithCourse());
        m_controller.addBaseInterface(m_base.get());
    }

    void TearDown() override
    {
        // The view holds a raw pointer to the lectures, so it is destroyed first, and both go
        // before the fixture tears down.
        m_view.reset();
        m_lectures.reset();
        SignedInCloudFixture::TearDown();
    }

    QString coursePath() const { return m_folder.filePath(QStringLiteral("Classes/Physics")); }
    // The file name is fixed, and the deletion test looks for the same name with an "x" prefix.
    QString sessionFile() const { return coursePath() + QStringLiteral("/SessionData/L1309231102.xml"); }

    void openView(const QString &sessionId, const QString &questionId)
    {
        QDir().mkpath(coursePath() + QStringLiteral("/SessionData"));
        QFile file(sessionFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One numeric question with one vote of "12", tied to the service's session ID and the
        // polled question's UUID, so the view's actions address records that exist on the service.
        file.write(QStringLiteral("<ssn ssnn=\"Cloud\" suuid=\"%1\"><p idx=\"1\" qType=\"NU\" qn=\"N\" quuid=\"%2\" "
                                  "anspt=\"2\" anypt=\"1\"><v id=\"#1\" ans=\"12\"/><respLs><respR respS=\"12\" "
                                  "respLS=\"12\" respCP=\"1||1.00\"/></respLs></p></ssn>\n")
                       .arg(sessionId, questionId)
                       .toUtf8());
        file.close();
        m_lectures = std::make_unique<clsLectures>(coursePath(), nullptr);
        m_lectures->setClassFolderPath(coursePath());
        // The lectures are loaded from the folder just written, and the view opens at session
        // index 0.
        ASSERT_TRUE(m_lectures->loadSessions(nullptr));
        m_view = std::make_unique<SessionViewWindow>(nullptr, nullptr, &m_controller, nullptr, nullptr, &m_actions,
                                                     nullptr, nullptr);
        m_view->setSession(QStringLiteral("Physics"), m_lectures.get(), 0);
    }

    QString isDeleted() const
    {
        QFile file(sessionFile());
        file.open(QIODevice::ReadOnly);
        QDomDocument doc;
        doc.setContent(file.readAll());
        // Returns the isDel attribute of the first question, or an empty string when it is absent.
        return doc.elementsByTagName(QStringLiteral("p")).at(0).toElement().attribute(QStringLiteral("isDel"));
    }

    QString startPoll(PollSession &poll)
    {
        m_params.m_voteMode = SessionsParameters::MultipleChoiceMode;
        // The status is set to Starting before startVotes, and the new question's ID is read from
        // m_params afterwards.
        poll.setVoteStatus(IVoteSessionMutators::Starting);
        EXPECT_TRUE(m_base->startVotes(&poll, 1, &m_params));
        return m_params.m_nimboQuestionId.toString(QUuid::WithoutBraces);
    }

    // A session with one polled question, closed, as the service stores it;
    // the view is opened over its file.
    void openPolledSession(QString *storedSession, QString *questionId)
    {
        ErrResp err;
        const std::string sessionId =
            m_base->openSession(QStringLiteral("Physics 101"), m_courseId, QUuid::createUuid(), err);
        ASSERT_FALSE(sessionId.empty());
        PollSession poll(1);
        *questionId = startPoll(poll);
        ASSERT_TRUE(m_service.questions().contains(*questionId));
        // The poll is stopped, marked finished, and the test waits until no vote collection is
        // running before the session is closed.
        poll.setVoteStatus(IVoteSessionMutators::Stopping);
        m_base->stopVotes(&poll, 1, &m_params);
        poll.setVoteStatus(IVoteSessionMutators::Finished);
        ASSERT_TRUE(waitFor([this] { return m_base->runningCollections() == 0; }, 10000));
        ErrResp closeErr;
        m_base->closeSession(closeErr);
        // The base answers with the service's session record.
        *storedSession = QJsonDocument::fromJson(QByteArray::fromStdString(sessionId))
                             .object()
                             .value(QStringLiteral("id"))
                             .toString();
        ASSERT_FALSE(storedSession->isEmpty());
        openView(*storedSession, *questionId);
    }

    SessionsParameters m_params;
    TallyoSettings m_settings;
    TallyoSettingsCoreView m_core{&m_settings};
    VoteSessionStack m_stack{nullptr, &m_settings, nullptr, nullptr};
    ActionList m_actions{QStringLiteral("Tallyo Classic")};
    NoPollingToolbarStyles m_styles;
    Controller m_controller{&m_core, &m_stack, new SessionsParameters, nullptr, nullptr, &m_actions, &m_styles};
    std::unique_ptr<clsLectures> m_lectures;
    std::unique_ptr<SessionViewWindow> m_view;
    // The queued button texts answer the dialogs the view and summary open, and the answerer
    // records the texts it saw.
    DialogAnswerer m_answerer;
};

TEST_F(SessionViewCloudTest, QuestionAndSessionAreDeletedOnTheServiceFirst)
{
    QString storedSession;
    QString questionId;
    ASSERT_NO_FATAL_FAILURE(openPolledSession(&storedSession, &questionId));
    m_answerer.answer(QStringLiteral("Delete"));
    // Deleting the question marks it isDel="Y" in the file and removes it from the service.
    EXPECT_TRUE(m_view->deleteButtonClicked());
    EXPECT_EQ(isDeleted(), QStringLiteral("Y"));
    EXPECT_FALSE(m_service.questions().contains(questionId));

    // The service unreachable: the session stays, locally and there.
    const int sessions = m_service.sessions().size();
    // After this, the host is unreachable, so the session delete below must fail.
    ServerPath::SetCustomHostname(QStringLiteral("127.0.0.1:1"), true);
    {
        SessionSummary summary(&m_controller, QStringLiteral("Physics"), nullptr, m_lectures.get(), 0, false,
                               m_view.get());
        m_answerer.answer(QStringLiteral("Delete"));
        // Two dialogs are answered: the delete confirmation and the failure notice.
        m_answerer.answer(QStringLiteral("OK"));
        summary.deleteButtonClicked();
        EXPECT_TRUE(m_answerer.seenTexts().join(' ').contains(QStringLiteral("Your session will not be deleted.")));
        EXPECT_FALSE(summary.needUpdateGradebookMainWin());
        // Nothing is removed locally, and the service keeps the same number of sessions.
        EXPECT_TRUE(QFile::exists(sessionFile()));
    }
    EXPECT_EQ(m_service.sessions().size(), sessions);
}

TEST_F(SessionViewCloudTest, CorrectionReachesTheServiceAndTheSessionIsDeletedThere)
{
    QString storedSession;
    QString questionId;
    openPolledSession(&storedSession, &questionId);
    // An ASSERT inside the helper returns only from the helper, so the test checks for a fatal
    // failure itself.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(m_service.sessions().contains(storedSession));

    // A typed correct answer is stored and reported to the service.
    auto *edit = m_view->findChild<QLineEdit *>(QStringLiteral("correctAnswer"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Typing "12" is enough to send the correction, with no further step; the stored question then
    // has answer data ["12"], type 2 and number 1, and it is tied to the stored session.
    QTest::keyClicks(edit, QStringLiteral("12"));
    const QJsonObject question = m_service.questions().value(questionId);
    EXPECT_EQ(question.value(QStringLiteral("correctAnswerData")).toArray(), QJsonArray({QStringLiteral("12")}));
    EXPECT_EQ(question.value(QStringLiteral("questionType")).toInt(), 2);
    EXPECT_EQ(question.value(QStringLiteral("questionNumber")).toInt(), 1);
    EXPECT_EQ(question.value(QStringLiteral("sessionId")).toString(), storedSession);
    EXPECT_FALSE(question.value(QStringLiteral("correctAnswerOther")).toBool());
    const CloudTestService::Received update = m_service.last();
    // The update goes out as a signed POST.
    EXPECT_EQ(update.request.method, QByteArray("POST"));
    EXPECT_TRUE(update.signatureValid);

    // Deleting the session: gone on the service, marked deleted here.
    SessionSummary summary(&m_controller, QStringLiteral("Physics"), nullptr, m_lectures.get(), 0, false,
                           m_view.get());
    m_answerer.answer(QStringLiteral("Delete"));
    summary.deleteButtonClicked();
    // Only the confirmation dialog appears when the service is reachable.
    EXPECT_EQ(m_answerer.answeredCount(), 1);
    EXPECT_FALSE(m_service.sessions().contains(storedSession));
    EXPECT_TRUE(m_service.last().signatureValid);
    EXPECT_TRUE(summary.needUpdateGradebookMainWin());
    // Locally, the session file is renamed with an "x" prefix rather than removed, so
    // L1309231102.xml becomes xL1309231102.xml.
    EXPECT_FALSE(QFile::exists(sessionFile()));
    EXPECT_TRUE(QFile::exists(coursePath() + QStringLiteral("/SessionData/xL1309231102.xml")));
}
