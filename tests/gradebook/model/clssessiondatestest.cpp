/*
 * Tests how clsSession reads its date, time, name, UUID and self-paced mark from a session file,
 * and its average and percentage arithmetic. Each file is written by CourseFolder with the given
 * root attributes and one question, then loaded as session number 3. SetUp forces a US English
 * default locale, so short dates read "9/23/13", and TearDown restores the locale. The translation
 * tests install the Portuguese translator and remove it before checking.
 */
#include "gradebook/model/clssession.h"
#include "sessionfiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <iterator>

namespace {

struct DatesTest : ::testing::Test
{
    void SetUp() override
    {
        // The default locale is saved before the change so TearDown can restore it for other
        // tests.
        previous = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(previous); }

    std::unique_ptr<clsSession> load(const QString &name, const QString &root)
    {
        const QString path = course.write(name, root, QStringLiteral("<p idx=\"1\"/>"));
        // 3 is the session number, which names an unnamed session "Session 3".
        return std::make_unique<clsSession>(3, path, course.course(), name);
    }

    QLocale previous;
    CourseFolder course;
};

TEST_F(DatesTest, FromFileName)
{
    // In "L1309231102", the date is "130923" and the time 11:02. The 12-hour form does not pad the
    // minute, so it gives "11:2 AM".
    auto s = load(QStringLiteral("L1309231102.xml"), QString());
    EXPECT_EQ(s->getSessionTimeFromFile(), QStringLiteral("11:02:00"));
    EXPECT_EQ(s->getSessionTime(), QStringLiteral("11:02:00"));
    EXPECT_EQ(s->getSessionAPTime(), QStringLiteral("11:2 AM"));
    EXPECT_EQ(s->getSessionDateFromFile(), QStringLiteral("130923"));
    EXPECT_EQ(s->getSessionDate(), QStringLiteral("9/23/13"));
    EXPECT_EQ(s->getSessionLongDate(), QStringLiteral("Monday, September 23, 2013"));
    EXPECT_EQ(s->getSessionDateyyyymmdd(), QStringLiteral("20130923"));
    EXPECT_EQ(clsSession::trMyShortDate(QStringLiteral("20130923"), QLocale::ShortFormat), QStringLiteral("9/23/13"));
    // A seven-character date does not parse and gives an empty string.
    EXPECT_EQ(clsSession::trMyShortDate(QStringLiteral("2013099"), QLocale::ShortFormat), QString());
}

TEST_F(DatesTest, CreationStampComesFirst)
{
    // The cdts stamp overrides the file name: "1401051645" gives 1/5/14 at 16:45, or "4:45 PM". A
    // blank stamp falls back to the name, so 12:00 reads "12:0 PM".
    auto s = load(QStringLiteral("L1309231102.xml"), QStringLiteral("cdts=\"1401051645\""));
    EXPECT_EQ(s->getSessionTime(), QStringLiteral("16:45:00"));
    EXPECT_EQ(s->getSessionAPTime(), QStringLiteral("4:45 PM"));
    EXPECT_EQ(s->getSessionDate(), QStringLiteral("1/5/14"));
    auto noon = load(QStringLiteral("L1309231200.xml"), QStringLiteral("cdts=\"  \""));
    EXPECT_EQ(noon->getSessionAPTime(), QStringLiteral("12:0 PM"));
}

// The 12-hour start time is one form in every interface language; only the
// dates follow the language.
TEST_F(DatesTest, TwelveHourTimeInEveryLanguage)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Noon reads "12:0 PM" and 00:05 reads "12:5 AM". The Portuguese locale does not change these
    // strings.
    const struct
    {
        const char *file;
        const char *root;
        QString time;
    } cases[] = {
        {"L1309231102.xml", "", QStringLiteral("11:2 AM")},
        {"L1309231103.xml", "cdts=\"1401051645\"", QStringLiteral("4:45 PM")},
        {"L1309231200.xml", "", QStringLiteral("12:0 PM")},
        {"L1309230005.xml", "", QStringLiteral("12:5 AM")},
    };
    QStringList times;
    for (const auto &c : cases)
        times << load(QString::fromLatin1(c.file), QString::fromLatin1(c.root))->getSessionAPTime();
    const QString longDate = load(QStringLiteral("L1309231104.xml"), QString())->getSessionLongDate();
    // Times are collected while Portuguese is active, and the translator is removed before any
    // check.
    QCoreApplication::removeTranslator(&portuguese);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(times.value(i), cases[i].time) << cases[i].file;
    EXPECT_EQ(longDate, QStringLiteral("segunda-feira, 23 de setembro de 2013"));
}

TEST_F(DatesTest, DeletedFileNameWithoutStamp)
{
    // With the "x" prefix, the date read from the name shifts to "L13092" and no date results, but
    // the time still reads 11:02. A cdts stamp restores the date.
    auto s = load(QStringLiteral("xL1309231102.xml"), QString());
    EXPECT_EQ(s->getSessionDateFromFile(), QStringLiteral("L13092"));
    EXPECT_EQ(s->getSessionDate(), QString());
    EXPECT_EQ(s->getSessionTime(), QStringLiteral("11:02:00"));
    auto stamped = load(QStringLiteral("xL1309231102.xml"), QStringLiteral("cdts=\"1309231102\""));
    EXPECT_EQ(stamped->getSessionDate(), QStringLiteral("9/23/13"));
}

TEST_F(DatesTest, CachedTextsAfterScoring)
{
    auto s = load(QStringLiteral("L1309231102.xml"), QString());
    s->getSessionAPTime();
    s->getSessionDate();
    // The file gets a new stamp. After refresh the 24-hour time follows it, but the 12-hour text
    // read before stays cached.
    course.write(QStringLiteral("L1309231102.xml"), QStringLiteral("cdts=\"1401051645\""), QString());
    s->refresh();
    EXPECT_EQ(s->getSessionTime(), QStringLiteral("16:45:00"));
    EXPECT_EQ(s->getSessionAPTime(), QStringLiteral("11:2 AM"));
}

TEST_F(DatesTest, AveragesAndPercentages)
{
    auto empty = load(QStringLiteral("L1309231102.xml"), QString());
    // Starting at -1 shows that both output arguments are overwritten, with 0 for an empty
    // session.
    double perf = -1;
    double part = -1;
    EXPECT_DOUBLE_EQ(empty->getSessionAverage(perf, part), 0.0);
    EXPECT_DOUBLE_EQ(perf, 0.0);
    EXPECT_DOUBLE_EQ(empty->getSessionPercentage(perf, part), 0.0);
    EXPECT_DOUBLE_EQ(part, 0.0);

    empty->pointsPossible = 10;
    empty->participationPoints = 2;
    empty->performancePointsPossible = 8;
    empty->averageScore = 6;
    empty->averagePerformanceScore = 4.5;
    empty->averageParticipationScore = 1.5;
    // 6/10=60%, 4.5/8=56.25% and 1.5/2=75%.
    EXPECT_DOUBLE_EQ(empty->getSessionPercentage(perf, part), 60.0);
    EXPECT_DOUBLE_EQ(perf, 56.25);
    EXPECT_DOUBLE_EQ(part, 75.0);
}

TEST_F(DatesTest, NameUuidAndSelfPacedMark)
{
    // A blank ssnn becomes "Session 3" and is written back to the file. spp " True " counts as
    // self-paced.
    auto blank = load(QStringLiteral("L1309231102.xml"), QStringLiteral("ssnn=\"  \" spp=\" True \""));
    EXPECT_EQ(blank->getSessionName(), QStringLiteral("Session 3"));
    EXPECT_TRUE(course.read(QStringLiteral("L1309231102.xml")).contains("ssnn=\"Session 3\""));
    EXPECT_TRUE(blank->isSelfPacedPollingSession());

    // A missing ssnn is named the same way but leaves the file untouched, and spp "yes" does not
    // count.
    auto missing = load(QStringLiteral("L1309231103.xml"), QStringLiteral("spp=\"yes\""));
    const QByteArray before = course.read(QStringLiteral("L1309231103.xml"));
    EXPECT_EQ(missing->getSessionName(), QStringLiteral("Session 3"));
    EXPECT_EQ(course.read(QStringLiteral("L1309231103.xml")), before);
    EXPECT_FALSE(missing->isSelfPacedPollingSession());

    auto named = load(QStringLiteral("L1309231104.xml"),
                      QStringLiteral("ssnn=\" Week 1 \" suuid=\"00000000-0000-0000-0000-000000000000\""));
    // A stored name is returned with its spaces.
    EXPECT_EQ(named->getSessionName(), QStringLiteral(" Week 1 "));
    EXPECT_TRUE(named->getSessionUuid().isNull());
    auto withId = load(QStringLiteral("L1309231105.xml"), QStringLiteral("suuid=\"{11111111-2222-3333-4444-555555555555}\""));
    // A braced UUID parses the same as the unbraced form.
    EXPECT_EQ(withId->getSessionUuid(), QUuid(QStringLiteral("11111111-2222-3333-4444-555555555555")));
    EXPECT_TRUE(withId->setSessionName(QStringLiteral("Café")));
    // The new name is written to the file as UTF-8.
    EXPECT_TRUE(course.read(QStringLiteral("L1309231105.xml")).contains(QStringLiteral("Café").toUtf8()));
}

// The name of an unnamed session is data: the uploads match LMS columns by
// it and a blank stored one is written into the file, so it is the same
// whichever language the instructor reads.
TEST_F(DatesTest, UnnamedSessionIsNamedAlikeInEveryLanguage)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Blank and missing names both read "Session 3" under Portuguese, and only the blank one is
    // written to the file.
    auto blank = load(QStringLiteral("L1309231102.xml"), QStringLiteral("ssnn=\"\""));
    auto missing = load(QStringLiteral("L1309231103.xml"), QString());
    const QString blankName = blank->getSessionName();
    const QString missingName = missing->getSessionName();
    const QByteArray stored = course.read(QStringLiteral("L1309231102.xml"));
    QCoreApplication::removeTranslator(&portuguese);
    EXPECT_EQ(blankName, QStringLiteral("Session 3"));
    EXPECT_EQ(missingName, QStringLiteral("Session 3"));
    EXPECT_TRUE(stored.contains("ssnn=\"Session 3\"")) << stored.toStdString();
}

} // namespace
