/*
 * Checks how DLSessionSummary turns a loaded gradebook's sessions into session-summary XML. The
 * fixture writes the standard course and, by default, a hand-made mixed session, loads a
 * GradebookWindow, and gives the builder a fixed clock and a list that collects warnings in place
 * of a message box. write() builds one session through generateSessionSummaryXMLsForCourse and
 * parses the file, and parse() requires it to be well-formed for both libxml2 and QDom. Static
 * helpers for number forms, file base names and the header are tested without a course, and a
 * subclass counts progress-bar moves against the number of student rows.
 */
#include "gradebook/model/clslectures.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "gradebook/window/progress.h"
#include "reports/data/dlsessionsummary.h"
#include "settings/tallyosettings.h"
#include "support/gradebookcourse.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QXmlStreamWriter>

#include <libxml/parser.h>

#include <memory>

namespace {

const QString kAll = QStringLiteral("@name, @StudentId, @RemoteId, ");

// A later session written by hand: four questions, the second deleted, the
// third numeric and the fourth anonymous.
const QString kMixedSession = QStringLiteral(
    "<ssn ssnn=\"Week 3: Quiz #2 \u00e9\" part=\"1\" minrep=\"1\">"
    "<p idx=\"1\" qType=\"MC\" cans=\"B|C\" anspt=\"1\" anypt=\"0\" resp_b=\"1||1.00\" resp_c=\"0||1.00\" strt=\"14:05:09\" stp=\"14:06:10\">"
    "<v id=\"#1A2B3C4D\" ans=\"b\"/><v id=\"#0A0B0C0D\" ans=\"A\"/><v id=\"#77777777\" ans=\"\"/></p>"
    "<p idx=\"2\" qType=\"MC\" isDel=\"Y\" cans=\"A\" anspt=\"1\"><v id=\"#1A2B3C4D\" ans=\"A\"/></p>"
    "<p idx=\"3\" qType=\"NU\" sig=\"3\" cans=\"3.14|3.15\"><respLs><respR respLS=\"3.14\" respCP=\"1||2.00\"/>"
    "<respR respLS=\"3.15\" respCP=\"1||2.00\"/></respLs><v id=\"#1A2B3C4D\" ans=\"3.1415\"/></p>"
    "<p idx=\"4\" qType=\"MC\" isap=\"Y\" cans=\"A\" anspt=\"1\"><v id=\"#1A2B3C4D\" ans=\"%AP%\"/></p>"
    "</ssn>\n");

class SessionSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Pins the default locale so short dates such as "3/4/15" do not depend on the machine
        // running the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        settings.setLMS(1);
        course.writeStandardCourse();
    }

    // Passing false skips the mixed session, so a subclass can supply its own session data before
    // loading.
    void load(bool mixed = true)
    {
        if (mixed)
            folder.writeFile(QStringLiteral("Classes/Biology/SessionData/L1503041405.xml"), kMixedSession.toUtf8());
        window.reset(new GradebookWindow(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, GradebookWindowServices{}));
        window->setLoadPollIntervalMs(1);
        ASSERT_TRUE(window->loadTableData(true));
        progress.reset(new Progress(&settings, nullptr, window.get()));
        summary.reset(new DLSessionSummary(window.get()));
        summary->setCurrentDateTime(QDateTime(QDate(2015, 3, 4), QTime(9, 5, 7)));
        // Warnings are collected into the list instead of being shown, so a test can count them
        // and read their text.
        summary->setWarningShower([this](const QString &text) { warnings << text; });
        out = folder.filePath(QStringLiteral("Reports")) + QLatin1Char('/');
        QDir().mkpath(out);
    }

    // Builds a single session with the given column choice; the default picks all three
    // identifiers.
    QDomDocument write(int sessionIndex, const QString &columns = kAll)
    {
        QStringList entries;
        EXPECT_EQ(summary->generateSessionSummaryXMLsForCourse(&entries, out, QStringLiteral("Biology"),
                                                               {sessionIndex}, columns, progress.get(), 5),
                  0);
        return parse(out + entries.value(0).section(QLatin1Char('|'), 0, 0) + QStringLiteral(".xml"));
    }

    static QDomDocument parse(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = file.readAll();
        // Every file must be well-formed for libxml2, which the templates run on.
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), bytes.size(), "x.xml", nullptr, XML_PARSE_NONET);
        EXPECT_NE(doc, nullptr);
        xmlFreeDoc(doc);
        QDomDocument dom;
        EXPECT_TRUE(dom.setContent(bytes));
        return dom;
    }

    static QList<QDomElement> all(const QDomDocument &dom, const QString &tag)
    {
        QList<QDomElement> found;
        const QDomNodeList nodes = dom.elementsByTagName(tag);
        for (int i = 0; i < nodes.size(); ++i)
            found << nodes.at(i).toElement();
        return found;
    }

    // Matches on either RemoteId or sid, so a row can be found by device ID even when its sid is
    // that ID; it returns a null element if nothing matches.
    static QDomElement student(const QDomDocument &dom, const QString &remote)
    {
        for (const QDomElement &e : all(dom, QStringLiteral("student")))
            if (e.attribute(QStringLiteral("RemoteId")) == remote || e.attribute(QStringLiteral("sid")) == remote)
                return e;
        return {};
    }

    // A QMap is keyed and ordered by question id, so keys() comes out as "q1", "q3", "q4", and a
    // repeated id keeps the last element.
    static QMap<QString, QDomElement> results(const QDomElement &student)
    {
        QMap<QString, QDomElement> byId;
        const QDomNodeList qs = student.firstChildElement(QStringLiteral("qr")).elementsByTagName(QStringLiteral("q"));
        for (int i = 0; i < qs.size(); ++i)
            byId.insert(qs.at(i).toElement().attribute(QStringLiteral("id")), qs.at(i).toElement());
        return byId;
    }

    TempWorkingFolder folder;
    TallyoSettings settings;
    // Declared after folder and settings, which its initializer uses.
    GradebookCourse course{&settings, folder.filePath(QStringLiteral("Classes/Biology"))};
    std::unique_ptr<GradebookWindow> window;
    std::unique_ptr<Progress> progress;
    std::unique_ptr<DLSessionSummary> summary;
    QStringList warnings;
    QString out;
};

// A German default locale is set to show that these forms ignore it: 1500 comes out as "1,500.00",
// not "1.500,00". 73.456 / 100 = 0.73456 is cut to two places as "0.73". percent rounds to whole
// numbers, so 73.456 gives 73% and 75.5 gives 76%.
TEST(SessionSummaryForms, NumberForms)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(DLSessionSummary::grouped(1500), QStringLiteral("1,500.00"));
    EXPECT_EQ(DLSessionSummary::ungrouped(1500), QStringLiteral("1500.00"));
    EXPECT_EQ(DLSessionSummary::grouped(73.456 / 100), QStringLiteral("0.73"));
    EXPECT_EQ(DLSessionSummary::percent(73.456), QStringLiteral("73%"));
    EXPECT_EQ(DLSessionSummary::percent(75.5), QStringLiteral("76%"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The base name is "Session_Report_", then the session name with spaces turned into '_' and other
// characters kept or dropped, then '_' and the date as M.D.YY. Tracing the first case: "Week 3:
// Quiz #2 é" loses ':', '#' and 'é' and keeps its four spaces as '_', giving "Week_3_Quiz_2_",
// then "_3.4.15". A precomposed á is dropped, while a plain a followed by a combining accent keeps
// the a.
TEST(SessionSummaryForms, BaseNameDropsOtherCharacters)
{
    const struct
    {
        QString session;
        QDate day;
        QString base;
    } cases[] = {
        // Letters outside a to z, A to Z are dropped, not replaced.
        {QStringLiteral("Week 3: Quiz #2 \u00e9"), QDate(2015, 3, 4),
         QStringLiteral("Session_Report_Week_3_Quiz_2__3.4.15")},
        {QStringLiteral("Cinem\u00e1tica"), QDate(2026, 12, 14), QStringLiteral("Session_Report_Cinemtica_12.14.26")},
        {QStringLiteral("Cinema\u0301tica"), QDate(2026, 12, 14), QStringLiteral("Session_Report_Cinematica_12.14.26")},
        {QStringLiteral("\u0424\u0438\u0437\u0438\u043a\u0430 <1>|?*"), QDate(2026, 1, 2),
         QStringLiteral("Session_Report__1_1.2.26")},
        // "[", "]" and "^" lie in the range A to "_" and stay; "/", "`" and
        // "-" go, and so does a backslash.
        {QStringLiteral("a/../b [x]^\\`"), QDate(2015, 12, 24), QStringLiteral("Session_Report_a..b_[x]^_12.24.15")},
        {QStringLiteral("Part-2 \\ Waves"), QDate(2015, 12, 24), QStringLiteral("Session_Report_Part2__Waves_12.24.15")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DLSessionSummary::baseNameFor(c.session, c.day), c.base) << c.session.toStdString();
}

// The headings always come out in the order Name, Student ID, Clicker ID, whatever order the
// column string uses, and "@REMOTEID" shows that the names are matched without regard to case.
TEST(SessionSummaryForms, HeaderOrderAndFlag)
{
    struct Case
    {
        QString columns;
        QStringList headings;
    };
    const QList<Case> cases = {
        {QString(), {}},
        {QStringLiteral("@REMOTEID, @name, "), {QStringLiteral("Name"), QStringLiteral("Clicker ID")}},
        {QStringLiteral("@StudentId, "), {QStringLiteral("Student ID")}},
        {kAll, {QStringLiteral("Name"), QStringLiteral("Student ID"), QStringLiteral("Clicker ID")}},
    };
    for (const Case &c : cases) {
        QByteArray bytes;
        // No document start is written, so the bytes hold only the Hdr element, which is exactly
        // "<Hdr/>" when no column is chosen.
        QXmlStreamWriter xml(&bytes);
        DLSessionSummary::WriteHdrTag(&xml, c.columns);
        QDomDocument dom;
        ASSERT_TRUE(dom.setContent(bytes));
        QStringList headings;
        const QDomNodeList cols = dom.elementsByTagName(QStringLiteral("col"));
        for (int i = 0; i < cols.size(); ++i)
            headings << cols.at(i).toElement().attribute(QStringLiteral("n"));
        EXPECT_EQ(headings, c.headings) << c.columns.toStdString();
        // The flag is static, so it holds whatever the last WriteHdrTag call left: true exactly
        // when at least one heading was written.
        EXPECT_EQ(DLSessionSummary::m_ExportAtLeastOneStudentProperty, !c.headings.isEmpty());
        if (c.headings.isEmpty())
            EXPECT_EQ(bytes, QByteArray("<Hdr/>"));
    }
}

TEST_F(SessionSummaryTest, CountsSessionsAndQuestions)
{
    load();
    int sessions = -1;
    int questions = -1;
    EXPECT_TRUE(summary->getNumOfSessionsAndNumOfQuestions(sessions, questions));
    // The three sessions of the standard course plus the mixed one.
    EXPECT_EQ(sessions, 4);
    // The mixed session's four questions, the deleted one included, plus three from the standard
    // course.
    EXPECT_EQ(questions, 4 + 3);
}

TEST_F(SessionSummaryTest, SessionHeaderTitleAndQuestions)
{
    load();
    // The run appends to the list instead of replacing it, so "kept" must survive ahead of the new
    // entry.
    QStringList entries{QStringLiteral("kept")};
    ASSERT_EQ(summary->generateSessionSummaryXMLsForCourse(&entries, out, QStringLiteral("Biology"), {0}, kAll,
                                                           progress.get(), 5),
              0);
    const QString base = QStringLiteral("Session_Report_Week_3_Quiz_2__3.4.15");
    EXPECT_EQ(entries, QStringList({QStringLiteral("kept"), base + QStringLiteral("|0")}));
    const QDomDocument dom = parse(out + base + QStringLiteral(".xml"));
    EXPECT_EQ(dom.documentElement().tagName(), QStringLiteral("ROOT"));
    EXPECT_EQ(dom.documentElement().attribute(QStringLiteral("SSR")), QStringLiteral("makeThistheRootTag"));
    const QDomElement session = dom.documentElement().firstChildElement(QStringLiteral("SESSION"));
    // The expected averages agree with the percentages: 2.50 / 7.00 ≈ 0.357, shown as ap 0.36 and
    // 36%; 1.50 / 6.00 gives 25%; 1.00 / 1.00 gives 100%. qcnt counts all four questions and qdcnt
    // the deleted one.
    const QMap<QString, QString> expected = {
        {"qcnt", "4"}, {"qdcnt", "1"}, {"cCount", "4"}, {"sCount", "2"}, {"Partic", "0.00"},
        {"pp", "7.00"}, {"sppp", "7.00"}, {"perf", "6.00"}, {"part", "1.00"}, {"avg", "2.50"},
        {"avgTotal", "2.50"}, {"avgPerf", "1.50"}, {"avgPart", "1.00"}, {"ap", "0.36"},
        {"avgTotalPercentage", "36%"}, {"avgPerfPercentage", "25%"}, {"avgPartPercentage", "100%"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(session.attribute(it.key()), it.value()) << it.key().toStdString();

    const QDomElement title = session.firstChildElement(QStringLiteral("TITLE"));
    EXPECT_EQ(title.attribute(QStringLiteral("NAME")), QStringLiteral("Week 3: Quiz #2 \u00e9"));
    EXPECT_EQ(title.firstChildElement(QStringLiteral("SESSION")).text(), QStringLiteral("Biology"));
    EXPECT_EQ(title.firstChildElement(QStringLiteral("sdate")).text(), QStringLiteral("Generated: 03/04/2015 09:05:07"));
    // With the US default locale, the date uses the short form and the clock the 12-hour form.
    EXPECT_EQ(title.firstChildElement(QStringLiteral("DATE")).text(), QStringLiteral("3/4/15 02:05 PM"));
    EXPECT_EQ(title.firstChildElement(QStringLiteral("SESSIONID")).text(), QStringLiteral("sessionIndex-0"));

    // The deleted question 2 has no element.
    const QList<QDomElement> questions = all(dom, QStringLiteral("question"));
    ASSERT_EQ(questions.size(), 3);
    struct Expected
    {
        const char *attribute;
        const char *q1;
        const char *q3;
        const char *q4;
    };
    // Only question 1 stores strt and stp, so the other two have empty times. In q1, tresp is 2
    // because the voter with an empty ans does not count among the three who voted.
    const Expected table[] = {
        {"id", "q1", "q3", "q4"},
        {"CorrectAnswer", "B,C", "3.14,3.15", "A"},
        {"qType", "Multiple Choice", "Numeric", "Multiple Choice"},
        {"tresp", "2", "1", "1"},
        {"mresp", "2", "3", "3"},
        {"NoResponses", "0", "0", "0"},
        {"strtTime", "02:05:09 PM", "", ""},
        {"stopTime", "02:06:10 PM", "", ""},
        {"file", "", "", ""},
        {"cFile", "", "", ""},
        {"name", "", "", ""},
    };
    for (const Expected &row : table) {
        const QString name = QString::fromLatin1(row.attribute);
        EXPECT_EQ(questions.at(0).attribute(name), QString::fromUtf8(row.q1)) << row.attribute;
        EXPECT_EQ(questions.at(1).attribute(name), QString::fromUtf8(row.q3)) << row.attribute;
        EXPECT_EQ(questions.at(2).attribute(name), QString::fromUtf8(row.q4)) << row.attribute;
    }
    // The chart image is named after the session file with the question number, whether or not the
    // image exists.
    EXPECT_TRUE(questions.at(0).attribute(QStringLiteral("chartImage")).endsWith(QStringLiteral("L1503041405_C1.jpg")));
    // Counting every attribute catches one that was added or dropped without being listed in the
    // table above.
    EXPECT_EQ(questions.at(0).attributes().size(), 21);
}

TEST_F(SessionSummaryTest, QuestionImagesNamedOnlyWhenPresent)
{
    load();
    const QString images = course.coursePath() + QStringLiteral("/Images/");
    QDir().mkpath(images);
    // The temporary QFile creates an empty file and closes it when destroyed, which is enough for
    // the image to count as present.
    QFile(images + QStringLiteral("L1503041405_C1.jpg")).open(QIODevice::WriteOnly);
    const QDomDocument dom = write(0);
    const QDomElement q1 = all(dom, QStringLiteral("question")).value(0);
    EXPECT_EQ(q1.attribute(QStringLiteral("cFile")), QStringLiteral("L1503041405_C1.jpg"));
    EXPECT_EQ(q1.attribute(QStringLiteral("file")), QString());
    // desktopImage holds the full path to the Q1 image even though no such file was written; file
    // stays empty.
    EXPECT_EQ(q1.attribute(QStringLiteral("desktopImage")), images + QStringLiteral("L1503041405_Q1.jpg"));
}

TEST_F(SessionSummaryTest, RowsAndResultsOfMixedSession)
{
    load();
    const QDomDocument dom = write(0);
    // Each row is "sid|remote". s1 has two devices and gets a row for each; a device registered to
    // nobody gets its own ID as sid.
    EXPECT_EQ(summary->getStudentRows(),
              QStringList({"s1|#1A2B3C4D", "s1|#5E6F7A8B", "s2|#0A0B0C0D", "#77777777|#77777777",
                           "#99999999|#99999999", "#" + GradebookCourse::cloudId() + "|#" + GradebookCourse::cloudId()}));
    const QList<QDomElement> students = all(dom, QStringLiteral("student"));
    ASSERT_EQ(students.size(), 6);
    for (int i = 0; i < students.size(); ++i) {
        EXPECT_EQ(students.at(i).attribute(QStringLiteral("idx")), QString::number(i + 1));
        // Every student element carries the same 25 attributes, whatever its kind.
        EXPECT_EQ(students.at(i).attributes().size(), 25);
    }

    const QDomElement adams = students.at(0);
    EXPECT_EQ(adams.attribute(QStringLiteral("sid")), QStringLiteral("s1"));
    EXPECT_EQ(adams.attribute(QStringLiteral("StudentId")), QStringLiteral("s1"));
    EXPECT_EQ(adams.attribute(QStringLiteral("name")), QStringLiteral("Adams, Ann"));
    EXPECT_EQ(adams.attribute(QStringLiteral("RemoteId")), QStringLiteral("#1A2B3C4D"));
    EXPECT_EQ(adams.attribute(QStringLiteral("n")), QStringLiteral("look up name"));
    EXPECT_EQ(adams.attribute(QStringLiteral("scorepercent")), QStringLiteral("999.99"));
    EXPECT_EQ(adams.attribute(QStringLiteral("Perform")), QStringLiteral("3.00"));
    EXPECT_EQ(adams.attribute(QStringLiteral("Partic")), QStringLiteral("1.00"));
    // Total 4.00 = Perform 3.00 (1.00 for q1 plus 2.00 for q3) + Partic 1.00.
    EXPECT_EQ(adams.attribute(QStringLiteral("Total")), QStringLiteral("4.00"));
    struct Q
    {
        const char *id, *score, *vote, *icr;
    };
    // The lower-case vote "b" scores on q1, and the anonymous q4 vote is shown as "-NA-" with a
    // score of 0.00 and icr 0.
    const Q adamsResults[] = {{"q1", "1.00", "b", "1"}, {"q3", "2.00", "3.1415", "1"}, {"q4", "0.00", "-NA-", "0"}};
    const QMap<QString, QDomElement> got = results(adams);
    ASSERT_EQ(got.size(), 3);
    for (const Q &q : adamsResults) {
        const QDomElement e = got.value(QString::fromLatin1(q.id));
        EXPECT_EQ(e.attribute(QStringLiteral("score")), QString::fromLatin1(q.score)) << q.id;
        EXPECT_EQ(e.attribute(QStringLiteral("vote")), QString::fromLatin1(q.vote)) << q.id;
        EXPECT_EQ(e.attribute(QStringLiteral("Response")), QString::fromLatin1(q.vote)) << q.id;
        EXPECT_EQ(e.attribute(QStringLiteral("icr")), QString::fromLatin1(q.icr)) << q.id;
    }

    // Absent from the session: one (NR) per question not deleted.
    const QDomElement second = students.at(1);
    EXPECT_EQ(second.attribute(QStringLiteral("name")), QStringLiteral("Adams, Ann"));
    EXPECT_EQ(second.attribute(QStringLiteral("Perform")), QStringLiteral("0.00"));
    for (const QDomElement &e : results(second)) {
        EXPECT_EQ(e.attribute(QStringLiteral("score")), QStringLiteral("(NR)"));
        EXPECT_EQ(e.attribute(QStringLiteral("vote")), QStringLiteral("(NR)"));
        EXPECT_EQ(e.attribute(QStringLiteral("icr")), QStringLiteral("-1"));
    }
    // Only the deleted q2 is missing; questions that were asked are all listed even for an absent
    // student.
    EXPECT_EQ(results(second).keys(), QStringList({"q1", "q3", "q4"}));

    // Present, no answer, the question has a correct answer.
    const QDomElement silent = results(students.at(3)).value(QStringLiteral("q1"));
    EXPECT_EQ(silent.attribute(QStringLiteral("score")), QStringLiteral("(NR)"));
    EXPECT_EQ(silent.attribute(QStringLiteral("icr")), QStringLiteral("1"));
    // An unregistered device gets its ID as sid and "ID, ID" as its name.
    EXPECT_EQ(students.at(3).attribute(QStringLiteral("sid")), QStringLiteral("#77777777"));
    EXPECT_EQ(students.at(3).attribute(QStringLiteral("name")), QStringLiteral("#77777777, #77777777"));

    // A device ID that belongs to nobody.
    const QDomElement device = students.at(5);
    EXPECT_EQ(device.attribute(QStringLiteral("RemoteId")), QStringLiteral("NIMBO"));
    EXPECT_EQ(device.attribute(QStringLiteral("name")), QStringLiteral("Unknown NIMBO User"));
    // The device that belongs to nobody gets '#' plus the course's cloud ID as its sid.
    EXPECT_EQ(device.attribute(QStringLiteral("sid")), QLatin1Char('#') + GradebookCourse::cloudId());
}

// In each case sid and StudentId are equal. For the row of the device that belongs to nobody, sid
// is '#' plus the cloud ID when only Student ID is chosen, but "NIMBO" when only Clicker ID is
// chosen.
TEST_F(SessionSummaryTest, IdentifiersFollowTheChosenColumns)
{
    load();
    struct Case
    {
        QString columns;
        int row;
        const char *sid, *name, *remote;
    };
    const QString device = QLatin1Char('#') + GradebookCourse::cloudId();
    const QList<Case> cases = {
        {QStringLiteral("@StudentId, "), 0, "s1", "s1", "#1A2B3C4D"},
        {QStringLiteral("@RemoteId, "), 0, "#1A2B3C4D", "#1A2B3C4D", "#1A2B3C4D"},
        {QStringLiteral("@StudentId, "), 3, "#77777777", "#77777777", "#77777777"},
        {QStringLiteral("@StudentId, "), 5, nullptr, "Unknown NIMBO User", "NIMBO"},
        {QStringLiteral("@RemoteId, "), 5, "NIMBO", "Unknown NIMBO User", "NIMBO"},
    };
    for (const Case &c : cases) {
        const QDomDocument dom = write(0, c.columns);
        const QDomElement row = all(dom, QStringLiteral("student")).value(c.row);
        const QString sid = c.sid ? QString::fromLatin1(c.sid) : device;
        EXPECT_EQ(row.attribute(QStringLiteral("sid")), sid) << c.columns.toStdString() << c.row;
        EXPECT_EQ(row.attribute(QStringLiteral("StudentId")), sid);
        EXPECT_EQ(row.attribute(QStringLiteral("name")), QString::fromLatin1(c.name)) << c.columns.toStdString() << c.row;
        EXPECT_EQ(row.attribute(QStringLiteral("RemoteId")), QString::fromLatin1(c.remote));
    }
    // No column chosen: an empty header and no students.
    const QDomDocument none = write(0, QString());
    EXPECT_TRUE(all(none, QStringLiteral("student")).isEmpty());
    EXPECT_TRUE(all(none, QStringLiteral("Hdr")).value(0).firstChild().isNull());
    // With no columns chosen, the STUDENTS element is still written once, just with no student in
    // it.
    EXPECT_EQ(all(none, QStringLiteral("STUDENTS")).size(), 1);
}

TEST_F(SessionSummaryTest, RemoteLentInTheSessionIsListedUnderTheBorrower)
{
    load();
    // Index 3 is the session where the device is lent; the lending shows as its row under s3.
    const QDomDocument dom = write(3);
    EXPECT_TRUE(summary->getStudentRows().contains(QStringLiteral("s3|#12345678")));
    EXPECT_FALSE(summary->getStudentRows().contains(QStringLiteral("#12345678|#12345678")));
    const QDomElement clark = student(dom, QStringLiteral("#12345678"));
    EXPECT_EQ(clark.attribute(QStringLiteral("name")), QStringLiteral("Clark, Cid"));
    EXPECT_EQ(results(clark).value(QStringLiteral("q1")).attribute(QStringLiteral("score")), QStringLiteral("2.00"));
    // The other session has no row of it.
    write(0);
    EXPECT_FALSE(summary->getStudentRows().join(QLatin1Char(' ')).contains(QStringLiteral("12345678")));
}

TEST_F(SessionSummaryTest, StopBeforeFirstSessionWritesNothing)
{
    load();
    // The flag is set before the run begins, so the first session sees it: the call returns -1,
    // the list keeps only "kept" and the folder stays empty.
    progress->stop = true;
    QStringList entries{QStringLiteral("kept")};
    EXPECT_EQ(summary->generateSessionSummaryXMLsForCourse(&entries, out, QStringLiteral("Biology"), {0, 1}, kAll,
                                                           progress.get(), 5),
              -1);
    EXPECT_EQ(entries, QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

TEST_F(SessionSummaryTest, StoppedWriteLeavesTheOlderFileWhole)
{
    load();
    const QString path = out + QStringLiteral("old.xml");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("<old/>");
    old.close();
    progress->stop = true;
    // Run for a single report to an existing path with the stop flag already set; the old bytes
    // must survive byte for byte.
    EXPECT_EQ(summary->generateSessionSummaryReport(path, QStringLiteral("Biology"), 0, kAll, progress.get(), 5, false),
              -1);
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("<old/>"));
}

TEST_F(SessionSummaryTest, UnwritableFileShowsTheBoxAndTheRunGoesOn)
{
    load();
    // A folder where the first file should go makes that write fail.
    const QString blocked = out + DLSessionSummary::baseNameFor(window->lectures->sessions.at(1)->getSessionName(), QDate(2015, 3, 4));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral(".xml")));
    QStringList entries;
    // A failed file does not end the run: the result is still 0, both sessions get an entry, and
    // exactly one warning names the blocked path.
    EXPECT_EQ(summary->generateSessionSummaryXMLsForCourse(&entries, out, QStringLiteral("Biology"), {1, 3}, kAll,
                                                           progress.get(), 5),
              0);
    EXPECT_EQ(entries.size(), 2);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.at(0).startsWith(blocked + QStringLiteral(".xml, Generate Session Summary Report = ")));
    EXPECT_TRUE(warnings.at(0).endsWith(QStringLiteral("\n")));
    // The second session's file is still written and well-formed.
    parse(out + QStringLiteral("Session_Report_Session_1_3.4.15.xml"));
}

TEST_F(SessionSummaryTest, RepeatedNamesInOneRunGetTheirOwnFiles)
{
    load();
    QStringList entries;
    EXPECT_EQ(summary->generateSessionSummaryXMLsForCourse(&entries, out, QStringLiteral("Biology"), {3, 3, 3}, kAll,
                                                           progress.get(), 5),
              0);
    const QString base = QStringLiteral("Session_Report_Session_1_3.4.15");
    // Repeats of one name get "_2" and "_3" before the extension, and each entry keeps the session
    // index 3.
    EXPECT_EQ(entries, QStringList({base + "|3", base + "_2|3", base + "_3|3"}));
    for (const QString &entry : entries)
        EXPECT_FALSE(all(parse(out + entry.section('|', 0, 0) + ".xml"), QStringLiteral("SESSION")).isEmpty());
}

TEST_F(SessionSummaryTest, BuilderLoadsItsOwnSessionsWhenTheWindowHasNone)
{
    load();
    clsLectures *windowLectures = window->lectures;
    // With the window's lectures set to null, the builder must load the sessions itself; the
    // pointer is put back at the end so the window is left as it was loaded.
    window->lectures = nullptr;
    DLSessionSummary own(window.get());
    int sessions = 0;
    int questions = 0;
    own.getNumOfSessionsAndNumOfQuestions(sessions, questions);
    EXPECT_EQ(sessions, 4);
    EXPECT_NE(own.getLectures(), nullptr);
    EXPECT_NE(own.getLectures(), windowLectures);
    window->lectures = windowLectures;
}

TEST_F(SessionSummaryTest, ControlCharactersInTextsKeepTheFileWellFormed)
{
    load();
    QStringList entries;
    // The course name holds a control character and the markup characters <, & and >, all of which
    // go into the TITLE text.
    ASSERT_EQ(summary->generateSessionSummaryXMLsForCourse(&entries, out, QStringLiteral("Bio\x01logy <&>"), {3}, kAll,
                                                           progress.get(), 5),
              0);
    const QDomDocument dom = parse(out + entries.value(0).section(QLatin1Char('|'), 0, 0) + QStringLiteral(".xml"));
    const QString course = all(dom, QStringLiteral("TITLE")).value(0).firstChildElement(QStringLiteral("SESSION")).text();
    EXPECT_FALSE(course.contains(QChar(1)));
    EXPECT_TRUE(course.startsWith(QStringLiteral("Bio")));
    // Checking only the prefix and the suffix allows the control character to be either dropped or
    // replaced, as long as the file stays well-formed and the markup characters read back as text.
    EXPECT_TRUE(course.endsWith(QStringLiteral("logy <&>")));
}

// Replaces the session data with one session whose voters are all devices registered to nobody, so
// the number of student rows equals the number of voters.
class SessionSummaryProgressTest : public SessionSummaryTest
{
protected:
    void loadWithVoters(int voters)
    {
        QList<GradebookCourse::Vote> votes;
        for (int i = 0; i < voters; ++i)
            votes.append({QStringLiteral("%1").arg(10000000 + i), QStringLiteral("B")});
        QDir(course.sessionData()).removeRecursively();
        QDir().mkpath(course.sessionData());
        // Registered devices are cleared, so no voter can merge into a student's row.
        course.writeRemoteIds({});
        course.writeSession(QStringLiteral("1401011000"), votes);
        load(false);
    }

    // Moves of the bar for one session's file: one for the session, then the students'.
    qint64 movesFor(int rows, int step)
    {
        loadWithVoters(rows);
        QStringList entries;
        const qint64 before = progress->value();
        summary->generateSessionSummaryXMLsForCourse(&entries, out, QStringLiteral("Biology"), {0}, kAll,
                                                     progress.get(), step);
        EXPECT_EQ(summary->getStudentRows().size(), rows);
        // The extra 1 removed is the move made for the session itself, which leaves only the moves
        // made for the student rows.
        return progress->value() - before - 1;
    }
};

// 25 rows with step 5: moves at rows 11 and 22, then 3 more after the last row.
TEST_F(SessionSummaryProgressTest, TwentyFiveRowsStepFive)
{
    EXPECT_EQ(movesFor(25, 5), 5);
}

// 40 rows with step 2: moves at rows 11, 22 and 33, none after the last row.
TEST_F(SessionSummaryProgressTest, FortyRowsStepTwo)
{
    EXPECT_EQ(movesFor(40, 2), 3);
}

} // namespace
