/*
 * Checks when the registration reminder is shown, judged from the record's e-mail, institution and
 * stored dates, and what the remind-later button does. Each date case writes a record and lets the
 * start-up send finish. It then swaps in its own service answer, so only the reminder's own time
 * call is counted.
 */
#include "registrationfixture.h"

#include "support/waitfor.h"

#include <gtest/gtest.h>

TEST(InstructorRegistrationReminder, NoFileShowsWithoutAskingTheService)
{
    RegistrationFixture f;
    auto reg = f.make();
    reg->startUp();
    EXPECT_TRUE(reg->isShowInstructorRegistration());
    EXPECT_TRUE(reg->calls().isEmpty());
}

// From the cases: a record with e-mail and institution asks nothing and is not shown, and a local
// date 7 days back or empty asks nothing. A local date 8 days back asks the service and shows only
// if the server date also moved more than 7 days past the stored one. A future local date or a
// server date gone backwards shows, while a failed call or a reply without serverTime hides. Days
// count by date: 10:00 on day 1 to 00:00:01 on day 9 is 8, while to 23:59:59 on day 8 is 7.
TEST(InstructorRegistrationReminder, DateCases)
{
    struct Case
    {
        const char *name;
        const char *email;
        const char *institutionId;
        const char *localTime;
        const char *serverTime;
        const char *reply; // nullptr: the service fails
        bool asked;
        bool shown;
    };
    const Case cases[] = {
        {"all filled, years old", "a@b.cc", "i-1", "2019-01-01", "", R"({"serverTime":"2026-12-14"})", false, false},
        {"7 days", "", "", "2026-12-07", "2026-12-01T10:00:00Z", R"({"serverTime":"2026-12-30T00:00:00Z"})", false, false},
        {"8 days, 8 server days", "", "", "2026-12-06", "2026-12-01T10:00:00Z", R"({"serverTime":"2026-12-09T00:00:01Z"})", true, true},
        {"8 days, 7 server days", "", "", "2026-12-06", "2026-12-01T10:00:00Z", R"({"serverTime":"2026-12-08T23:59:59Z"})", true, false},
        {"local date tomorrow", "", "", "2026-12-15", "2026-12-01T10:00:00Z", R"({"serverTime":"2026-12-20T00:00:00Z"})", true, true},
        {"server went back", "", "", "2026-11-01", "2026-12-01T10:00:00Z", R"({"serverTime":"2026-11-30T00:00:00Z"})", true, true},
        {"empty local time", "", "", "", "2026-12-01T10:00:00Z", R"({"serverTime":"2027-12-01"})", false, false},
        // The start-up send stamps a record without a server time: today, so no question.
        {"empty stored server time", "", "", "2026-11-01", "", R"({"serverTime":"2027-12-01"})", false, false},
        {"reply without serverTime", "", "", "2026-11-01", "2026-12-01", R"({"x":1})", true, false},
        {"service fails", "", "", "2026-11-01", "2026-01-01", nullptr, true, false},
        {"e-mail only, dates decide", "a@b.cc", "", "2026-11-01", "2026-11-01", R"({"serverTime":"2026-12-14"})", true, true},
    };
    for (const Case &c : cases) {
        RegistrationFixture f;
        // institutionName is filled only when the case has an institution id, so only the fully
        // filled record has all three institution fields.
        const QString file = QStringLiteral(R"({"api":{"id":"r","email":"%1","institutionId":"%2","institutionName":"%3",
            "course":[],"lms":[],"instructorRemote":[],"version":"%6","platform":"LINUX","platformVersion":"6.1.0"},
            "local":{"sendSuccess":true,"localTime":"%4","serverTime":"%5"}})")
                                 .arg(QString::fromUtf8(c.email), QString::fromUtf8(c.institutionId),
                                      *c.institutionId ? QStringLiteral("UFX") : QString(),
                                      QString::fromUtf8(c.localTime), QString::fromUtf8(c.serverTime), f.version());
        f.writeRecord(file.toUtf8());
        auto reg = f.make();
        reg->startUp();
        reg->waitForSends();
        const int before = reg->calls().size();
        reg->answer = [&c](const QString &, ErrResp &err) {
            if (!c.reply) {
                err.bErr = true;
                return QString();
            }
            return QString::fromUtf8(c.reply);
        };
        EXPECT_EQ(reg->isShowInstructorRegistration(), c.shown) << c.name;
        EXPECT_EQ(reg->calls().size() - before, c.asked ? 1 : 0) << c.name;
    }
}

// With no record, remind-later sends a create and a time call, hides the window and signals
// uiClosed exactly once. It also stamps today's date and the service's time, so the reminder is
// not shown again right away.
TEST(InstructorRegistrationReminder, RemindLaterSendsStampsClosesAndSignalsOnce)
{
    RegistrationFixture f;
    auto reg = f.make({"Physics"});
    reg->startUp();
    int closed = 0;
    QObject::connect(reg.get(), &InstructorRegistration::uiClosed, [&closed] { ++closed; });
    reg->show();
    reg->remindButtonClicked();
    reg->waitForSends();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(reg->isVisible());
    const QList<ServiceCall> calls = reg->calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].kind, "create");
    EXPECT_EQ(calls[1].kind, "time");
    const QJsonObject local = QJsonDocument::fromJson(f.recordBytes()).object().value("local").toObject();
    EXPECT_EQ(local.value("localTime").toString(), "2026-12-14");
    EXPECT_EQ(local.value("serverTime").toString(), "2026-12-14T10:00:00Z");
    EXPECT_FALSE(reg->isShowInstructorRegistration());
}
