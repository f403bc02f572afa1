// A class session is named after the minute it starts, not after the moment
// the application started or the class before it ended: a day with the
// application left open, over the simulated base, with the clock that
// session names are read from moved between the steps.
#include "applicationfixture.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebooksteps.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

class SessionNameTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        TallyoSettings::setClock([this] { return m_now; });
        m_now = QDateTime(QDate(2025, 3, 5), QTime(16, 49, 30));
        startWithSimulatedBase();
    }

    void TearDown() override
    {
        stopApplicationAndBase();
        TallyoSettings::setClock({});
    }

    // Starts a class at `starts`, polls one question, ends the class at
    // `ends`; `name` receives the name the class had while it ran.
    void holdClass(const QDateTime &starts, const QDateTime &ends, QString &name)
    {
        m_now = starts;
        ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
        startClassSession();
        if (HasFatalFailure())
            return;
        pollClass(ends, name);
    }

    void pollClass(const QDateTime &ends, QString &name)
    {
        pollRemotes({{1, 'A'}, {2, 'B'}});
        if (HasFatalFailure())
            return;
        stopPoll();
        if (HasFatalFailure())
            return;
        name = application->settings()->getSessionName();
        m_now = ends;
        closeToolbar();
    }

    int questionsIn(const QString &name)
    {
        QDomDocument document;
        readSessionFile(sessionDataFolder(), name, document);
        return children(document.documentElement(), QStringLiteral("p")).size();
    }

    QDateTime m_now;
};

} // namespace

TEST_F(SessionNameTest, EachClassIsNamedAndListedByItsOwnStart)
{
    passLanguageChoice();
    ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << "the simulated base did not connect";
    createCourse(QStringLiteral("Chemistry"));
    const QString folder = sessionDataFolder();

    // Opened at 16:49, the class starts at 17:17.
    QString afternoon;
    holdClass(QDateTime(QDate(2025, 3, 5), QTime(17, 17, 10)), QDateTime(QDate(2025, 3, 5), QTime(17, 58)), afternoon);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(afternoon.toStdString(), "L2503051717");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("L2503051649.xml")));
    EXPECT_EQ(questionsIn(afternoon), 1);

    // A file of 21:30 is already there (from another computer): the evening
    // class that starts then moves on to the next free minute.
    ASSERT_TRUE(QFile::copy(folder + afternoon + QStringLiteral(".xml"), folder + QStringLiteral("L2503052130.xml")));
    QString evening;
    holdClass(QDateTime(QDate(2025, 3, 5), QTime(21, 30, 5)), QDateTime(QDate(2025, 3, 5), QTime(21, 55)), evening);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(evening.toStdString(), "L2503052131");
    EXPECT_EQ(questionsIn(evening), 1);

    // Left open overnight, the application names the morning's class by the morning.
    QString morning;
    holdClass(QDateTime(QDate(2025, 3, 6), QTime(8, 5)), QDateTime(QDate(2025, 3, 6), QTime(8, 30)), morning);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(morning.toStdString(), "L2503060805");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("L2503052155.xml")));

    // Resumed later, the morning's class keeps its name and its file.
    m_now = QDateTime(QDate(2025, 3, 6), QTime(8, 41));
    auto *resume = application->mainWindow()->findChild<QAction *>(QStringLiteral("actionResume_Session"));
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(waitFor([&] { return resume->isEnabled() && active("Idle"); }, BaseTimeoutMs)) << configuration();
    resume->trigger();
    ASSERT_TRUE(waitFor([this] { return active("StateToolBarShown"); }, BaseTimeoutMs)) << configuration();
    QString resumed;
    pollClass(QDateTime(QDate(2025, 3, 6), QTime(9, 0)), resumed);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(resumed.toStdString(), morning.toStdString());
    EXPECT_EQ(questionsIn(morning), 2);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("L2503060841.xml")));

    // The gradebook dates and times each class by its start, as the session
    // pickers and the session view show it.
    GradebookSteps::openGradebook(application.get(), BaseTimeoutMs);
    if (HasFatalFailure())
        return;
    QStringList listed;
    for (clsSession *session : application->gradebookWindow()->lectures->sessions)
        listed << session->getSessionDateyyyymmdd() + QLatin1Char(' ') + session->getSessionTime()
                      + QStringLiteral(" / ") + session->getSessionAPTime();
    EXPECT_EQ(listed.join(QStringLiteral(", ")).toStdString(),
              "20250306 08:05:00 / 8:5 AM, 20250305 21:31:00 / 9:31 PM, "
              "20250305 21:30:00 / 9:30 PM, 20250305 17:17:00 / 5:17 PM");
}
