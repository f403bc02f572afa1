/*
 * Runs DLStudentSummary end to end over the standard Biology course plus one hand-written session,
 * and checks both outputs: the course file Student_Summary_Report.xml and the per-student,
 * per-remote detail pages in a folder named from the run's clock. The fixture builds settings,
 * course files and a GradebookWindow. load() must run before run() or runInto(), because both use
 * the window, Progress and builder that load() creates. Every output file is parsed by libxml2 and
 * by QDomDocument, and small helpers read back its leading comments, child elements and
 * attributes. Later tests fill, lock or block the destination, then expect one warning, a nonzero
 * result, and a folder identical to a snapshot taken before the run.
 */
#include "gradebook/model/clslectures.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "gradebook/window/progress.h"
#include "reports/data/dlstudentsummary.h"
#include "reports/data/studentsummaryforms.h"
#include "settings/tallyosettings.h"
#include "support/gradebookcourse.h"
#include "support/nearlyfullfolder.h"
#include "support/readonlyfolder.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardItemModel>

#include <libxml/parser.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>

namespace {

// Label list that turns on all three identity columns; LabelsChooseTheIdentityColumns shows that
// case and surrounding spaces do not matter. run() uses it when no labels are given.
const QString kAll = QStringLiteral("@name, @StudentId, @RemoteId, ");
// Detail folder name that follows from the clock pinned by setCurrentDateTime in load(). Changing
// that clock changes every path built from this name.
const QString kDetailFolder = QStringLiteral("Student_Summary_Report_detail_03042015_090507");

// A later session written by hand: four questions, the second deleted, the
// third numeric and the fourth anonymous.
const QString kMixedSession = QStringLiteral(
    "<ssn ssnn=\"Week 3: Quiz #2 \u00e9\" part=\"1\" minrep=\"1\">"
    "<p idx=\"1\" qType=\"MC\" qn=\"Question 1\" cans=\"B|C\" anspt=\"1\" anypt=\"0\" resp_b=\"1||1.00\" "
    "resp_c=\"0||1.00\" strt=\"14:05:09\" stp=\"14:06:10\">"
    "<v id=\"#1A2B3C4D\" ans=\"b\"/><v id=\"#0A0B0C0D\" ans=\"A\"/><v id=\"#77777777\" ans=\"\"/></p>"
    "<p idx=\"2\" qType=\"MC\" isDel=\"Y\" cans=\"A\" anspt=\"1\"><v id=\"#1A2B3C4D\" ans=\"A\"/></p>"
    "<p idx=\"3\" qType=\"NU\" qn=\"Question 3\" sig=\"3\" cans=\"3.14|3.15\"><respLs><respR respLS=\"3.14\" respCP=\"1||2.00\"/>"
    "<respR respLS=\"3.15\" respCP=\"1||2.00\"/></respLs><v id=\"#1A2B3C4D\" ans=\"3.1415\"/></p>"
    "<p idx=\"4\" qType=\"MC\" qn=\"Question 4\" isap=\"Y\" cans=\"A\" anspt=\"1\"><v id=\"#1A2B3C4D\" ans=\"%AP%\"/></p>"
    "</ssn>\n");

// Returns the whole file. A failed open is recorded as a test failure but the function still
// returns an empty array, so the caller goes on and fails on the content rather than stopping.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Every file must be well-formed for libxml2, which the templates run on.
QDomDocument parse(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    // XML_PARSE_NONET stops libxml2 from fetching anything over the network, and "x.xml" only
    // names the document in its messages. Only success matters here, so the libxml2 tree is freed
    // at once.
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), bytes.size(), "x.xml", nullptr, XML_PARSE_NONET);
    EXPECT_NE(doc, nullptr) << path.toStdString();
    xmlFreeDoc(doc);
    QDomDocument dom;
    // The DOM copy is what the tests inspect. A failed setContent is also recorded, and an empty
    // document is still returned.
    EXPECT_TRUE(dom.setContent(bytes)) << path.toStdString();
    return dom;
}

// Direct children with the given tag, in document order. Unlike elementsByTagName, it does not
// collect matches nested deeper down.
QList<QDomElement> children(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> found;
    for (QDomElement e = parent.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag))
        found << e;
    return found;
}

// Collects only comments that are top-level siblings of the root, which is where the legend is
// written. Comments inside the root element are not counted.
QStringList comments(const QDomDocument &dom)
{
    QStringList texts;
    for (QDomNode n = dom.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isComment())
            texts << n.toComment().data();
    return texts;
}

// Maps every attribute by name so a whole set can be compared at once, and any extra or missing
// attribute fails the comparison. QMap keeps its keys sorted, so attribute order in the file is
// irrelevant.
QMap<QString, QString> attributes(const QDomElement &e)
{
    QMap<QString, QString> map;
    const QDomNamedNodeMap attrs = e.attributes();
    for (int i = 0; i < attrs.size(); ++i)
        map.insert(attrs.item(i).toAttr().name(), attrs.item(i).toAttr().value());
    return map;
}

// Shared fixture. Members are declared in dependency order: folder and settings come before
// course, which uses both, and window comes before the objects given window.get().
class StudentSummaryTest : public ::testing::Test
{
protected:
    // Pins US English so cells render with '.' decimals, selects LMS 1, writes the standard
    // course, then adds kMixedSession as one more session file. The report lists that file as the
    // newest of four sessions.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        settings.setLMS(1);
        course.writeStandardCourse();
        folder.writeFile(QStringLiteral("Classes/Biology/SessionData/L1503041405.xml"), kMixedSession.toUtf8());
    }

    // Some tests switch the process-wide default locale to German, so the default is restored here
    // to keep it from leaking into later tests.
    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Builds the window and loads its table, then creates Progress and the builder over that
    // window. The builder gets a fixed clock so folder and file names are predictable. Its warning
    // box is swapped for a collector, so tests can count and read messages instead of seeing a
    // dialog.
    void load()
    {
        window.reset(new GradebookWindow(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, GradebookWindowServices{}));
        window->setLoadPollIntervalMs(1);
        // ASSERT_TRUE in a helper returns only from load(), not from the test that called it.
        ASSERT_TRUE(window->loadTableData(true));
        progress.reset(new Progress(&settings, nullptr, window.get()));
        summary.reset(new DLStudentSummary(&settings, nullptr, window.get()));
        summary->setCurrentDateTime(QDateTime(QDate(2015, 3, 4), QTime(9, 5, 7)));
        summary->setWarningShower([this](const QString &text) { warnings << text; });
        // The trailing '/' stays in out and in every path the tests build from it.
        out = folder.filePath(QStringLiteral("Reports")) + QLatin1Char('/');
        QDir().mkpath(out);
    }

    // Passes the class name as " Biology " with spaces; the output shows it trimmed to "Biology".
    // Expects result 0 and exactly the one name Student_Summary_Report, then returns the parsed
    // course file.
    QDomDocument run(const QString &labels = kAll)
    {
        QStringList names;
        // The last argument is the progress step per student row; ProgressMovesAfterEachRow shows
        // the bar advancing by it once per row.
        EXPECT_EQ(summary->generateStudentSummaryReport(&names, out, QStringLiteral(" Biology "), labels,
                                                        progress.get(), 1),
                  0);
        EXPECT_EQ(names, QStringList{QStringLiteral("Student_Summary_Report")});
        return parse(out + QStringLiteral("Student_Summary_Report.xml"));
    }

    // A run into another data folder, for " Biology " with every label.
    int runInto(const QString &target, QStringList *names)
    {
        // Returns the builder's code unchecked, so failure tests can expect a nonzero value
        // themselves.
        return summary->generateStudentSummaryReport(names, target, QStringLiteral(" Biology "), kAll,
                                                     progress.get(), 1);
    }

    // Student elements under Root, Course and Students, in document order. If any level is
    // missing, the lookups on the null elements yield an empty list.
    static QList<QDomElement> students(const QDomDocument &dom)
    {
        const QDomElement course = dom.documentElement().firstChildElement(QStringLiteral("Course"));
        return children(course.firstChildElement(QStringLiteral("Students")), QStringLiteral("Student"));
    }

    // Matches on forSID, the key the report writes for each row, not on the displayed id. When
    // nothing matches it returns a null element, whose attribute() gives an empty string and
    // hasAttribute() gives false.
    static QDomElement studentFor(const QDomDocument &dom, const QString &forSid)
    {
        for (const QDomElement &s : students(dom))
            if (s.attribute(QStringLiteral("forSID")) == forSid)
                return s;
        return {};
    }

    // Absolute path of a detail page under out; only meaningful after load() has set out.
    QString detailPath(const QString &file) const { return out + kDetailFolder + QLatin1Char('/') + file; }

    // Owns every file the test writes. As the first member it is destroyed last, after everything
    // that used its paths.
    TempWorkingFolder folder;
    TallyoSettings settings;
    // Built from settings and folder, which member order constructs first.
    GradebookCourse course{&settings, folder.filePath(QStringLiteral("Classes/Biology"))};
    // Set by load(). progress and summary are given window.get() and are declared after window, so
    // they are destroyed before it.
    std::unique_ptr<GradebookWindow> window;
    std::unique_ptr<Progress> progress;
    std::unique_ptr<DLStudentSummary> summary;
    // Every text the builder would have shown in its warning box, in order.
    QStringList warnings;
    QString out;
};

// Score attribute of each session cell of a course-file row, newest session first. "Ab" marks a
// session the student missed.
QStringList scores(const QDomElement &student)
{
    QStringList texts;
    for (const QDomElement &s : children(student.firstChildElement(QStringLiteral("Sessions")), QStringLiteral("Session")))
        texts << s.attribute(QStringLiteral("Score"));
    return texts;
}

// Form in which the course file refers to a detail page: relative, starting with "./". Callers
// drop those two characters with mid(2) to get a path under out.
QString detailRef(const QString &file)
{
    return QStringLiteral("./") + kDetailFolder + QLatin1Char('/') + file;
}

// Both kinds of file open with the XML declaration and then a legend of comments before the root.
// The course file has 39 legend lines and each detail page has 16.
TEST_F(StudentSummaryTest, EveryFileOpensWithItsLegend)
{
    load();
    run();
    const QByteArray bytes = readBytes(out + QStringLiteral("Student_Summary_Report.xml"));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--Root : Xml data root node-->"));
    const QDomDocument dom = parse(out + QStringLiteral("Student_Summary_Report.xml"));
    const QStringList legend = comments(dom);
    // ASSERT rather than EXPECT, because value(9) and last() below assume the full count.
    ASSERT_EQ(legend.size(), 39);
    EXPECT_EQ(legend.value(9), QStringLiteral("total : Course Possible Points"));
    EXPECT_EQ(legend.last(), QStringLiteral("PP : Session Points Possible"));
    EXPECT_TRUE(dom.lastChild().isElement()); // every comment precedes the root

    // Whatever pages the run wrote are all checked, without naming students.
    const QStringList files = QDir(out + kDetailFolder).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        const QByteArray detailBytes = readBytes(detailPath(file));
        EXPECT_TRUE(detailBytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--sTotal : Student total score-->"))
            << file.toStdString();
        const QDomDocument detail = parse(detailPath(file));
        const QStringList detailLegend = comments(detail);
        ASSERT_EQ(detailLegend.size(), 16) << file.toStdString();
        EXPECT_EQ(detailLegend.last().left(24), QStringLiteral("cAvg : Question Class Av"));
        EXPECT_EQ(detail.documentElement().tagName(), QStringLiteral("Root"));
    }
}

// A page name joins a student key and a remote id, with '#' dropped. A remote with no student
// repeats its id in both places, as the cloud and 77777777 rows do.
TEST_F(StudentSummaryTest, RunAtNineFiveSevenNamesItsFolderAndDetailFiles)
{
    load();
    const QDomDocument dom = run();
    EXPECT_TRUE(QFileInfo(out + kDetailFolder).isDir());
    const QString cloud = GradebookCourse::cloudId();
    const QStringList expected = {
        QStringLiteral("Student_Summary_Report_") + cloud + QLatin1Char('_') + cloud + QStringLiteral(".xml"),
        QStringLiteral("Student_Summary_Report_77777777_77777777.xml"),
        QStringLiteral("Student_Summary_Report_99999999_99999999.xml"),
        QStringLiteral("Student_Summary_Report_S1_1A2B3C4D.xml"),
        QStringLiteral("Student_Summary_Report_S1_5E6F7A8B.xml"),
        QStringLiteral("Student_Summary_Report_S2_0A0B0C0D.xml"),
        QStringLiteral("Student_Summary_Report_S3_12345678.xml"),
    };
    // entryList is sorted by name, so the expected names are sorted the same way before comparing.
    QStringList sorted = expected;
    sorted.sort();
    EXPECT_EQ(QDir(out + kDetailFolder).entryList(QDir::Files, QDir::Name), sorted);
    // Adams has two remotes and so two pages; his row lists both references joined by '|', in the
    // order of expected.
    EXPECT_EQ(studentFor(dom, QStringLiteral("S1")).attribute(QStringLiteral("dtlFile")),
              detailRef(expected.at(3)) + QLatin1Char('|') + detailRef(expected.at(4)));
    EXPECT_EQ(studentFor(dom, QStringLiteral("#77777777")).attribute(QStringLiteral("dtlFile")), detailRef(expected.at(1)));
    // S4 has no remote and so no page; attribute() reads empty whether dtlFile is absent or empty.
    EXPECT_EQ(studentFor(dom, QStringLiteral("S4")).attribute(QStringLiteral("dtlFile")), QString());
}

TEST_F(StudentSummaryTest, CourseReportFiguresAndSessions)
{
    load();
    const QDomDocument dom = run();
    const QDomElement course = dom.documentElement().firstChildElement(QStringLiteral("Course"));
    // The trimmed class name is written. nStud is 4, matching the rostered S1 to S4, while the
    // Students list also holds three rows for remotes with no student.
    EXPECT_EQ(attributes(course), (QMap<QString, QString>{{"name", "Biology"}, {"nStud", "4"}}));
    QStringList order;
    for (QDomElement e = course.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        order << e.tagName();
    EXPECT_EQ(order, QStringList({"Report", "OverallTotals", "Sessions", "Students"}));
    const QDomElement report = course.firstChildElement(QStringLiteral("Report"));
    EXPECT_EQ(report.firstChildElement(QStringLiteral("Title")).text(), QStringLiteral("Student Summary"));
    // The stamp follows the pinned clock and the US locale.
    EXPECT_EQ(report.firstChildElement(QStringLiteral("genDt")).text(), QStringLiteral("Generated: 03/04/2015 09:05:07"));

    const QDomElement overall = course.firstChildElement(QStringLiteral("OverallTotals"));
    // Worked figures: PP Total 16.00 = Perf 12.00 + Part 4.00, and equals the session PP values 7
    // + 3 + 3 + 3. CAP 2.43 + 1.71 gives 4.14. Percentages are CAP over PP, rounded: 4.14/16 =
    // 25.9% shows 26%, 2.43/12 = 20.3% shows 20%, 1.71/4 = 42.8% shows 43%.
    const QMap<QString, QMap<QString, QString>> figures = {
        {"PP", {{"Total", "16.00"}, {"Perf", "12.00"}, {"Part", "4.00"}}},
        {"CAP", {{"Total", "4.14"}, {"Perf", "2.43"}, {"Part", "1.71"}}},
        {"CAPercent", {{"Total", "26%"}, {"Perf", "20%"}, {"Part", "43%"}}},
    };
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        EXPECT_EQ(attributes(overall.firstChildElement(it.key())), it.value()) << it.key().toStdString();

    struct Row
    {
        const char *label, *avg, *avgPer, *pp;
    };
    // Newest first: the hand-written session comes ahead of the three standard ones, labelled with
    // its name, accented letter included, and its date. AvgPer is Avg over PP: 2.50/7.00 = 35.7%
    // shows 36%, 2.00/3.00 shows 67%, 2.43/3.00 = 81%.
    const Row rows[] = {{"Week 3: Quiz #2 \u00e9 - 3/4/15", "2.50", "36%", "7.00"},
                        {"Session 3 - 9/30/13", "2.00", "67%", "3.00"},
                        {"Session 2 - 9/27/13", "3.00", "100%", "3.00"},
                        {"Session 1 - 9/23/13", "2.43", "81%", "3.00"}};
    const QList<QDomElement> sessions = children(course.firstChildElement(QStringLiteral("Sessions")), QStringLiteral("Session"));
    ASSERT_EQ(sessions.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sessions.at(i).text(), QString::fromUtf8(rows[i].label));
        // idx is the session's position in this newest-first list, from 0 to 3.
        EXPECT_EQ(attributes(sessions.at(i)), (QMap<QString, QString>{{"Avg", rows[i].avg}, {"AvgPer", rows[i].avgPer},
                                                                       {"PP", rows[i].pp}, {"idx", QString::number(i)}}));
    }
}

TEST_F(StudentSummaryTest, StudentRowsCarryIdentityTotalsAndScores)
{
    load();
    const QDomDocument dom = run();
    // Remote ids appear in the rows with a leading '#'; the cloud id gets one here to match.
    const QString cloud = QLatin1Char('#') + GradebookCourse::cloudId();
    struct Row
    {
        QString forSid, forCid, name, id, cid, percent, total, perf, partic;
        QStringList scores;
    };
    // Worked rows: Adams' total 6.00 = perf 3.00 + partic 3.00, and 6/16 = 37.5% shows 38%.
    // Baker's 8/16 shows 50%, and each remote-only row's 3/16 = 18.75% shows 19%. Adams' scores
    // are 4.00 in the new session, 1.00, then Ab where he was absent, then 1.00.
    const QList<Row> rows = {
        {cloud, cloud, "Unknown NIMBO User", "NIMBO", "NIMBO", "19%", "3.00", "2.00", "1.00", {"Ab", "Ab", "Ab", "3.00"}},
        {"#77777777", "#77777777", "#77777777, #77777777", "#77777777", "#77777777", "19%", "3.00", "2.00", "1.00",
         {"Ab", "Ab", "Ab", "3.00"}},
        {"#99999999", "#99999999", "#99999999, #99999999", "#99999999", "#99999999", "19%", "3.00", "2.00", "1.00",
         {"Ab", "Ab", "Ab", "3.00"}},
        {"S1", "#1A2B3C4D, #5E6F7A8B", "Adams, Ann", "s1", "#1A2B3C4D, #5E6F7A8B", "38%", "6.00", "3.00", "3.00",
         {"4.00", "1.00", "Ab", "1.00"}},
        {"S2", "#0A0B0C0D", "Baker, Bob", "s2", "#0A0B0C0D", "50%", "8.00", "4.00", "4.00", {"1.00", "3.00", "3.00", "1.00"}},
        // The remote lent to Clark in the first session is listed as his.
        {"S3", "#12345678", "Clark, Cid", "s3", "#12345678", "19%", "3.00", "2.00", "1.00", {"Ab", "Ab", "Ab", "3.00"}},
        {"S4", "", "Dunn, Dee", "s4", "", "0%", "0.00", "0.00", "0.00", {"Ab", "Ab", "Ab", "Ab"}},
    };
    const QList<QDomElement> got = students(dom);
    ASSERT_EQ(got.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QDomElement s = got.at(i);
        const Row &r = rows.at(i);
        const QMap<QString, QString> a = attributes(s);
        EXPECT_EQ(a.value("forSID"), r.forSid) << i;
        EXPECT_EQ(a.value("forCID"), r.forCid) << i;
        EXPECT_EQ(a.value("name"), r.name) << i;
        EXPECT_EQ(a.value("id"), r.id) << i;
        EXPECT_EQ(a.value("cid"), r.cid) << i;
        EXPECT_EQ(a.value("percent"), r.percent) << i;
        EXPECT_EQ(a.value("total"), r.total) << i;
        EXPECT_EQ(a.value("perf"), r.perf) << i;
        EXPECT_EQ(a.value("partic"), r.partic) << i;
        EXPECT_EQ(scores(s), r.scores) << i;
        const QList<QDomElement> sessions = children(s.firstChildElement(QStringLiteral("Sessions")), QStringLiteral("Session"));
        ASSERT_EQ(sessions.size(), 4);
        EXPECT_EQ(sessions.at(2).text(), QStringLiteral("Session 2 - 9/27/13"));
        EXPECT_EQ(sessions.at(2).attribute(QStringLiteral("idx")), QStringLiteral("2"));
        // Only presence is checked, so an empty dtlFile, as S4 would have, still passes.
        EXPECT_TRUE(sessions.at(2).hasAttribute(QStringLiteral("dtlFile")));
    }
}

TEST_F(StudentSummaryTest, LabelsChooseTheIdentityColumns)
{
    load();
    struct Case
    {
        QString labels;
        QStringList headings;
    };
    // Empty labels, or labels naming no known column, turn every identity column off. "@nothing,
    // name" shows that a label without its '@' does not count.
    const QList<Case> cases = {
        {QString(), {}},
        {QStringLiteral("@STUDENTID"), {"Student ID"}},
        {QStringLiteral(" @remoteid ,@Name"), {"Name", "Clicker ID"}},
        {QStringLiteral("@nothing, name"), {}},
        {kAll, {"Name", "Student ID", "Clicker ID"}},
    };
    for (const Case &c : cases) {
        // A fresh builder for each case, so nothing from the previous labels carries over. Only
        // its clock is set again.
        summary.reset(new DLStudentSummary(&settings, nullptr, window.get()));
        summary->setCurrentDateTime(QDateTime(QDate(2015, 3, 4), QTime(9, 5, 7)));
        const QDomDocument dom = run(c.labels);
        QStringList headings;
        const QDomNodeList cols = dom.elementsByTagName(QStringLiteral("col"));
        for (int i = 0; i < cols.size(); ++i)
            headings << cols.at(i).toElement().attribute(QStringLiteral("n"));
        EXPECT_EQ(headings, c.headings) << c.labels.toStdString();
        const QDomElement adams = studentFor(dom, QStringLiteral("S1"));
        EXPECT_EQ(adams.hasAttribute(QStringLiteral("name")), c.headings.contains("Name")) << c.labels.toStdString();
        EXPECT_EQ(adams.hasAttribute(QStringLiteral("id")), c.headings.contains("Student ID")) << c.labels.toStdString();
        EXPECT_EQ(adams.hasAttribute(QStringLiteral("cid")), c.headings.contains("Clicker ID")) << c.labels.toStdString();
        // forCID and dtlFile are written whatever the labels, because they tie the row to its
        // pages.
        EXPECT_EQ(adams.attribute(QStringLiteral("forCID")), QStringLiteral("#1A2B3C4D, #5E6F7A8B"));
        EXPECT_EQ(adams.attribute(QStringLiteral("dtlFile")).count(QLatin1Char('|')), 1);
        // The page for Adams' first remote follows the Clicker ID label too, but keeps forSID in
        // every case.
        const QDomDocument detail = parse(detailPath(QStringLiteral("Student_Summary_Report_S1_1A2B3C4D.xml")));
        const QDomElement student = detail.documentElement().firstChildElement().firstChildElement(QStringLiteral("Student"));
        EXPECT_EQ(student.hasAttribute(QStringLiteral("cid")), c.headings.contains("Clicker ID"));
        EXPECT_EQ(student.attribute(QStringLiteral("forSID")), QStringLiteral("S1"));
    }
}

TEST_F(StudentSummaryTest, DetailFileOfAStudentRemote)
{
    load();
    run();
    const QDomDocument detail = parse(detailPath(QStringLiteral("Student_Summary_Report_S1_1A2B3C4D.xml")));
    const QDomElement course = detail.documentElement().firstChildElement(QStringLiteral("Course"));
    EXPECT_EQ(attributes(course), (QMap<QString, QString>{{"name", "Biology"}}));
    QStringList order;
    for (QDomElement e = course.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        order << e.tagName();
    // A detail page carries the same Report and OverallTotals as the course file, then a single
    // Student in place of the Students list.
    EXPECT_EQ(order, QStringList({"Report", "OverallTotals", "Student"}));
    // Three col headings, one for each identity column that kAll turns on.
    EXPECT_EQ(course.firstChildElement(QStringLiteral("Report")).elementsByTagName(QStringLiteral("col")).size(), 3);
    const QDomElement overall = course.firstChildElement(QStringLiteral("OverallTotals"));
    QStringList overallOrder;
    for (QDomElement e = overall.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        overallOrder << e.tagName();
    // The course-wide figures come first, then this student's own score and percentage.
    EXPECT_EQ(overallOrder, QStringList({"PP", "CAP", "CAPercent", "sScore", "sPercent"}));
    EXPECT_EQ(attributes(overall.firstChildElement(QStringLiteral("sScore"))),
              (QMap<QString, QString>{{"Total", "6.00"}, {"Perf", "3.00"}, {"Part", "3.00"}}));
    // Each percentage is the student's score over course PP: 6/16 = 37.5% shows 38%, 3/12 shows
    // 25%, 3/4 shows 75%.
    EXPECT_EQ(attributes(overall.firstChildElement(QStringLiteral("sPercent"))),
              (QMap<QString, QString>{{"Total", "38%"}, {"Perf", "25%"}, {"Part", "75%"}}));

    const QDomElement student = course.firstChildElement(QStringLiteral("Student"));
    // The page is for one remote, so cid shows only #1A2B3C4D although Adams has two.
    EXPECT_EQ(attributes(student), (QMap<QString, QString>{{"name", "Adams, Ann"}, {"id", "S1"}, {"cid", "#1A2B3C4D"},
                                                           {"forSID", "S1"}, {"forCID", "#1A2B3C4D"}}));
    const QList<QDomElement> sessions = children(student, QStringLiteral("Session"));
    ASSERT_EQ(sessions.size(), 4);
    EXPECT_EQ(sessions.at(0).firstChild().toText().data(), QStringLiteral("Week 3: Quiz #2 \u00e9 - 3/4/15"));
    // Student: sTotal 4.00 = sPerf 3.00 + sPart 1.00, out of ppTotal 7.00 = 6.00 + 1.00. Class:
    // avgPerf 1.50 + avgPart 1.00 = avgTotal 2.50, the session's Avg in the course file.
    EXPECT_EQ(attributes(sessions.at(0)),
              (QMap<QString, QString>{{"sTotal", "4.00"}, {"sPerf", "3.00"}, {"sPart", "1.00"}, {"ppTotal", "7.00"},
                                      {"ppPerf", "6.00"}, {"ppPart", "1.00"}, {"avgPerf", "1.50"}, {"avgPart", "1.00"},
                                      {"avgTotal", "2.50"}}));
    // The deleted question 2 has no record; the anonymous one is marked.
    struct Q
    {
        const char *n, *type, *typeDesc, *v, *c, *score, *pp, *cAvg;
    };
    // The lower-case vote "b" scores 1.00 against the answers B|C. The numeric 3.1415 scores 2.00
    // against 3.14|3.15. The anonymous question gets " (AP) " appended to its name, shows its vote
    // as -NA- and scores 0.00. The scores 1 + 2 + 0 give the page's sPerf of 3.00.
    const Q questions[] = {
        {"Question 1", "MC", "Multiple Choice", "b", "B|C", "1.00", "1.00", "0.50"},
        {"Question 3", "NU", "Numeric", "3.1415", "3.14|3.15", "2.00", "0.00", "1.00"},
        {"Question 4 (AP) ", "MC", "Multiple Choice", "-NA-", "A", "0.00", "1.00", "0.00"},
    };
    const QList<QDomElement> qs = children(sessions.at(0), QStringLiteral("Q"));
    ASSERT_EQ(qs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Q &q = questions[i];
        EXPECT_EQ(attributes(qs.at(i)),
                  (QMap<QString, QString>{{"n", q.n}, {"qTypeID", q.type}, {"qTypeDesc", q.typeDesc}, {"v", q.v},
                                          {"c", q.c}, {"score", q.score}, {"pp", q.pp}, {"cAvg", q.cAvg}}))
            << i;
    }
    // Absent from a session: no points, one "(AB)" per question.
    EXPECT_EQ(sessions.at(2).attribute(QStringLiteral("sTotal")), QStringLiteral("0.00"));
    // The class average is still given for a session the student missed: 3.00, Session 2's Avg in
    // the course file.
    EXPECT_EQ(sessions.at(2).attribute(QStringLiteral("avgTotal")), QStringLiteral("3.00"));
    const QList<QDomElement> absent = children(sessions.at(2), QStringLiteral("Q"));
    // That older session has a single question, recorded once with the absence marker.
    ASSERT_EQ(absent.size(), 1);
    EXPECT_EQ(absent.at(0).attribute(QStringLiteral("v")), QStringLiteral("(AB)"));
    EXPECT_EQ(absent.at(0).attribute(QStringLiteral("score")), QStringLiteral("0.00"));
}

TEST_F(StudentSummaryTest, LentRemoteCountsOnlyForItsBorrower)
{
    load();
    run();
    const QString folderPath = out + kDetailFolder;
    // Taken from the builder's in-memory document of the last run, and cloned deep so each export
    // gets its own copy.
    const QDomElement report = summary->getDocument().elementsByTagName(QStringLiteral("Report")).at(0).toElement();
    const QDomElement totals = summary->getDocument().elementsByTagName(QStringLiteral("OverallTotals")).at(0).toElement();
    struct Case
    {
        QString student;
        QString vote;
    };
    // Lent to "s3" in the first session: the borrower in any case counts, another student does not.
    const QList<Case> cases = {{QStringLiteral(" S3 "), QStringLiteral("B")}, {QStringLiteral("S2"), QStringLiteral("(AB)")}};
    for (const Case &c : cases) {
        // Returns the page's "./"-relative reference.
        const QString ref = summary->exportClickerInformation(c.student, QStringLiteral("12345678"), QString(),
                                                              report.cloneNode(true).toElement(),
                                                              totals.cloneNode(true).toElement(),
                                                              QStringLiteral("Biology"), folderPath);
        const QDomDocument detail = parse(out + ref.mid(2));
        const QList<QDomElement> sessions = children(
            detail.documentElement().firstChildElement().firstChildElement(QStringLiteral("Student")), QStringLiteral("Session"));
        ASSERT_EQ(sessions.size(), 4);
        // Index 3 is the oldest session, the one where the remote was lent. The borrower sees the
        // vote B; any other student is treated as absent there.
        EXPECT_EQ(children(sessions.at(3), QStringLiteral("Q")).value(0).attribute(QStringLiteral("v")), c.vote)
            << c.student.toStdString();
    }
}

TEST_F(StudentSummaryTest, DetailNamesFromTheExampleAndCaseCollisions)
{
    load();
    run();
    const QString folderPath = out + kDetailFolder;
    // No Report or OverallTotals elements are passed, so only the Student part of each page is
    // checked.
    auto write = [&](const QString &student, const QString &remote) {
        return summary->exportClickerInformation(student, remote, QStringLiteral("Smith, Jo"), QDomElement(),
                                                 QDomElement(), QStringLiteral("Biology"), folderPath);
    };
    const QString first = write(QStringLiteral("jsmith7"), QStringLiteral("1a2b3c4d"));
    // Both ids are upper-cased in the file name, and '#' is left out.
    EXPECT_EQ(first, detailRef(QStringLiteral("Student_Summary_Report_JSMITH7_1A2B3C4D.xml")));
    // Differs only in letter case: its own file, the first one kept.
    const QString second = write(QStringLiteral("JSMITH7"), QStringLiteral("1A2B3C4D"));
    // The name upper-cases to the same file as the first one, so it gets a "_2" suffix instead of
    // overwriting it.
    EXPECT_EQ(second, detailRef(QStringLiteral("Student_Summary_Report_JSMITH7_1A2B3C4D_2.xml")));
    // The same pair again rewrites its own file.
    EXPECT_EQ(write(QStringLiteral("jsmith7"), QStringLiteral("#1a2b3c4d")), first);

    // The page keeps both ids as given, with '#' added to the remote. The third call passed
    // "#1a2b3c4d" and still produced a single '#'.
    const QDomElement a = parse(out + first.mid(2)).elementsByTagName(QStringLiteral("Student")).at(0).toElement();
    EXPECT_EQ(a.attribute(QStringLiteral("forSID")), QStringLiteral("jsmith7"));
    EXPECT_EQ(a.attribute(QStringLiteral("forCID")), QStringLiteral("#1a2b3c4d"));
    const QDomElement b = parse(out + second.mid(2)).elementsByTagName(QStringLiteral("Student")).at(0).toElement();
    EXPECT_EQ(b.attribute(QStringLiteral("forSID")), QStringLiteral("JSMITH7"));
    EXPECT_EQ(b.attribute(QStringLiteral("forCID")), QStringLiteral("#1A2B3C4D"));
}

TEST_F(StudentSummaryTest, UnsafeIdsStayInsideTheDetailFolder)
{
    load();
    run();
    const QString folderPath = out + kDetailFolder;
    const QString ref = summary->exportClickerInformation(QStringLiteral("../../evil"), QStringLiteral("a/../../b"),
                                                          QString(), QDomElement(), QDomElement(),
                                                          QStringLiteral("Biology"), folderPath);
    // Each '.' and '/' becomes '_' and letters are upper-cased. After the separator, "../../evil"
    // gives six underscores and EVIL. "a/../../b" gives A, seven underscores and B. Both ids stay
    // within one file name in the detail folder.
    EXPECT_EQ(ref, detailRef(QStringLiteral("Student_Summary_Report_______EVIL_A_______B.xml")));
    EXPECT_TRUE(QFileInfo::exists(out + ref.mid(2)));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("evil"))));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("b")));
    const QDomElement student = parse(out + ref.mid(2)).elementsByTagName(QStringLiteral("Student")).at(0).toElement();
    // Inside the page the ids are kept exactly as passed, the remote with '#' added.
    EXPECT_EQ(student.attribute(QStringLiteral("forSID")), QStringLiteral("../../evil"));
    EXPECT_EQ(student.attribute(QStringLiteral("forCID")), QStringLiteral("#a/../../b"));
}

// Sessions of many questions, so that every detail file, which lists each
// question for its remote, is far larger than the course file, which lists
// one score per session.
void writeLongSessions(TempWorkingFolder &folder)
{
    // Six session files of 60 questions each, every one answered B by remote #1A2B3C4D. The day
    // fills one character of each name, so the six names differ.
    for (int day = 1; day <= 6; ++day) {
        QString questions;
        for (int q = 1; q <= 60; ++q)
            questions += QStringLiteral("<p idx=\"%1\" qType=\"MC\" qn=\"Question %1\" cans=\"B\" anspt=\"1\" "
                                        "anypt=\"0\" strt=\"10:00:00\" stp=\"10:01:00\">"
                                        "<v id=\"#1A2B3C4D\" ans=\"B\"/></p>")
                             .arg(q);
        // Session files are written where the course reads them, before load() builds the window.
        folder.writeFile(QStringLiteral("Classes/Biology/SessionData/L14010%1").arg(day) + QStringLiteral("1000.xml"),
                         (QStringLiteral("<ssn part=\"1\" minrep=\"1\">") + questions + QStringLiteral("</ssn>\n"))
                             .toUtf8());
    }
}

// Returns 0 for an empty folder.
qint64 largestFileIn(const QString &path)
{
    qint64 largest = 0;
    for (const QFileInfo &file : QDir(path).entryInfoList(QDir::Files))
        largest = qMax(largest, file.size());
    return largest;
}

// Returns -1 for an empty folder, since every real size is at least 0.
qint64 smallestFileIn(const QString &path)
{
    qint64 smallest = -1;
    for (const QFileInfo &file : QDir(path).entryInfoList(QDir::Files))
        smallest = smallest < 0 ? file.size() : qMin(smallest, file.size());
    return smallest;
}

using DestinationSnapshot = std::map<std::string, std::string>;

// Size plus SHA-256, so snapshots compare file contents without holding them, and a mismatch
// prints readably.
std::string contentSummary(const QByteArray &bytes)
{
    return QStringLiteral("%1 bytes, sha256 %2")
        .arg(bytes.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()))
        .toStdString();
}

// Every entry under root, hidden ones too, with what each file holds ("/"
// for a folder).
DestinationSnapshot destinationSnapshot(const QString &root)
{
    // Keys are paths relative to root. A folder maps to "/", so an empty folder is still compared.
    // Hidden and system entries are included, so stray temporary files left by a run also show up.
    DestinationSnapshot entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString name = QDir(root).relativeFilePath(entry.filePath());
        entries[name.toStdString()] = entry.isDir() ? std::string("/") : contentSummary(readBytes(entry.filePath()));
    }
    return entries;
}

// What an earlier run in the same second left: the course file, a page the
// new run writes again (its first) and a page it does not.
QString olderPageName()
{
    // The page for the cloud-id row, which every run of this course writes again.
    const QString cloud = GradebookCourse::cloudId();
    return QStringLiteral("Student_Summary_Report_") + cloud + QLatin1Char('_') + cloud + QStringLiteral(".xml");
}

// A page for a student and remote this course does not have, so a run never writes it and must
// leave it alone.
const QString kOtherOlderPage = QStringLiteral("Student_Summary_Report_S9_0000FFFF.xml");

// Plants a course file and both older pages with contents no run produces, so any replacement or
// restoration shows in a snapshot. ASSERT here returns only from this helper.
void writeOlderReport(const QString &target)
{
    const QString details = target + QLatin1Char('/') + kDetailFolder + QLatin1Char('/');
    QDir().mkpath(details);
    const QList<QPair<QString, QByteArray>> files = {
        {target + QStringLiteral("/Student_Summary_Report.xml"), "<older course/>\n"},
        {details + olderPageName(), "<older page/>\n"},
        {details + kOtherOlderPage, "<other older page/>\n"},
    };
    for (const auto &file : files) {
        QFile older(file.first);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly)) << file.first.toStdString();
        ASSERT_EQ(older.write(file.second), file.second.size());
    }
}

// What a successful run leaves in a folder that held an earlier run's
// report (writeOlderReport): what it leaves in a new folder, and the older
// page it does not write.
DestinationSnapshot afterRunOverOlderReport(const DestinationSnapshot &fresh)
{
    // A fresh run's output replaces the course file and the page it rewrites; only the untouched
    // older page remains on top.
    DestinationSnapshot expected = fresh;
    expected[(kDetailFolder + QLatin1Char('/') + kOtherOlderPage).toStdString()] =
        contentSummary("<other older page/>\n");
    return expected;
}

// A detail page that cannot be written fails the report as a summary that
// cannot be written does: the box, a nonzero result, no name and no course
// file. The destination is left as the run found it: a detail folder the
// run made goes again; in one that was there, the pages written before the
// failure go and the older pages they replaced come back.
TEST_F(StudentSummaryTest, DetailFileThatCannotBeWrittenFailsTheReport)
{
    // The long sessions make each page far larger than the course file, which lets free space be
    // chosen between the two sizes.
    writeLongSessions(folder);
    load();
    // Sizes of a run that has room: one detail file must not fit where the
    // course file does.
    run();
    const qint64 course = QFileInfo(out + QStringLiteral("Student_Summary_Report.xml")).size();
    const qint64 detail = smallestFileIn(out + kDetailFolder);
    // At least 16 KiB between the course file and the smallest page, so free space halfway between
    // them fits the course file but no page.
    ASSERT_GT(detail, course + 16 * 1024) << "course file " << course << ", smallest detail file " << detail;
    ASSERT_GT(largestFileIn(out + kDetailFolder), 0);

    enum class Obstacle { FolderInTheWay, ReadOnlyDetailFolder, NearlyFullDisk };
    struct Case
    {
        const char *what;
        Obstacle obstacle;
        QString failing;  // the detail file named in the box; empty: the first one
        bool olderReport; // an earlier run's files are there (writeOlderReport)
    } cases[] = {
        {"a folder where Adams' first detail file goes", Obstacle::FolderInTheWay,
         QStringLiteral("Student_Summary_Report_S1_1A2B3C4D.xml"), true},
        {"a read-only detail folder", Obstacle::ReadOnlyDetailFolder, QString(), false},
        {"a nearly full data folder", Obstacle::NearlyFullDisk, QString(), false},
        {"a nearly full data folder holding an earlier run's pages", Obstacle::NearlyFullDisk, olderPageName(), true},
    };
    for (const Case &c : cases) {
        warnings.clear();
        // A fresh NearlyFullFolder for each case; only the NearlyFullDisk cases write into it.
        NearlyFullFolder disk;
        ASSERT_TRUE(disk.isValid()) << c.what;
        const QString target = c.obstacle == Obstacle::NearlyFullDisk
                                   ? disk.path() + QLatin1Char('/')
                                   : folder.filePath(QStringLiteral("Reports-%1").arg(int(c.obstacle))) + QLatin1Char('/');
        const QString details = target + kDetailFolder;
        QDir().mkpath(target);
        std::unique_ptr<ReadOnlyFolder> locked;
        if (c.olderReport)
            writeOlderReport(target);
        if (c.obstacle == Obstacle::FolderInTheWay)
            QDir().mkpath(details + QLatin1Char('/') + c.failing);
        if (c.obstacle == Obstacle::ReadOnlyDetailFolder) {
            QDir().mkpath(details);
            locked = std::make_unique<ReadOnlyFolder>(details);
            ASSERT_TRUE(locked->isReadOnly()) << c.what;
        }
        if (c.obstacle == Obstacle::NearlyFullDisk)
            disk.leaveFree((course + detail) / 2);
        const DestinationSnapshot before = destinationSnapshot(target);

        // Preset so the test can see that a failed run leaves the caller's names as they were.
        QStringList names{QStringLiteral("kept")};
        EXPECT_NE(summary->generateStudentSummaryReport(&names, target, QStringLiteral("Biology"), kAll,
                                                        progress.get(), 1),
                  0)
            << c.what;
        EXPECT_EQ(names, QStringList{QStringLiteral("kept")}) << c.what;
        ASSERT_EQ(warnings.size(), 1) << c.what;
        // When no failing page is given, only the common prefix is checked, because any page may
        // be the first one that fails to fit.
        const QString named = details + QLatin1Char('/')
                              + (c.failing.isEmpty() ? QStringLiteral("Student_Summary_Report_") : c.failing);
        EXPECT_TRUE(warnings.first().startsWith(named)) << c.what << ": " << warnings.first().toStdString();
        EXPECT_TRUE(warnings.first().contains(QStringLiteral(".xml, Generate Student Summary Report = ")))
            << c.what << ": " << warnings.first().toStdString();
        // A failed detail page ends the message with ", 2"; a failed course file ends it with ",
        // 5".
        EXPECT_TRUE(warnings.first().endsWith(QStringLiteral(", 2\n"))) << c.what << ": " << warnings.first().toStdString();
        EXPECT_EQ(destinationSnapshot(target), before) << c.what;
        // The detail folder is there afterwards only where it was there before: made by the case
        // setup or by writeOlderReport. A folder the run made itself is gone.
        EXPECT_EQ(QFileInfo::exists(details), c.obstacle != Obstacle::NearlyFullDisk || c.olderReport) << c.what;
    }
}

// Every detail page fits but the course file that names them does not: the
// run fails and leaves the destination as it found it, whether it made the
// detail folder or found it holding an earlier run's pages.
TEST_F(StudentSummaryTest, CourseFileThatCannotBeWrittenLeavesTheDestinationAsItWas)
{
    writeLongSessions(folder);
    load();
    // Sizes of a run that has room, in the file system's pages.
    run();
    // Rounds up to whole 4096-byte blocks: 1 byte gives 4096, and 5000 gives 8192.
    const auto allocated = [](qint64 size) { return (size + 4095) / 4096 * 4096; };
    qint64 pages = 0;
    for (const QFileInfo &file : QDir(out + kDetailFolder).entryInfoList(QDir::Files))
        pages += allocated(file.size());
    const qint64 course = QFileInfo(out + QStringLiteral("Student_Summary_Report.xml")).size();
    // More than two blocks, so half of it, in blocks, still leaves the course file short of room.
    ASSERT_GT(course, 2 * 4096) << "too small a course file to leave room for all but it";

    for (const bool olderReport : {false, true}) {
        warnings.clear();
        NearlyFullFolder disk;
        ASSERT_TRUE(disk.isValid());
        // GTEST_SKIP leaves the whole test, not just this pass of the loop.
        if (!disk.usesTmpfs())
            GTEST_SKIP() << "this process may not mount a small file system (tmpfs) that fills up between files";
        const QString target = disk.filePath(QStringLiteral("Reports")) + QLatin1Char('/');
        QDir().mkpath(target);
        if (olderReport)
            writeOlderReport(target);
        const DestinationSnapshot before = destinationSnapshot(target);
        // Room for every page and half the course file, less the room of the
        // older page the run replaces: the course file must not fit even
        // where that room comes back as the page is replaced.
        disk.leaveFree(pages + allocated(course) / 2 - (olderReport ? 4096 : 0));

        QStringList names{QStringLiteral("kept")};
        EXPECT_NE(summary->generateStudentSummaryReport(&names, target, QStringLiteral(" Biology "), kAll,
                                                        progress.get(), 1),
                  0)
            << olderReport;
        // The space is freed before the snapshot below reads the destination.
        disk.release();
        EXPECT_EQ(names, QStringList{QStringLiteral("kept")}) << olderReport;
        ASSERT_EQ(warnings.size(), 1) << olderReport;
        EXPECT_TRUE(warnings.first().startsWith(
            target + QStringLiteral("/Student_Summary_Report.xml, Generate Student Summary Report = ")))
            << olderReport << ": " << warnings.first().toStdString();
        // ", 5" marks a course file that could not be written.
        EXPECT_TRUE(warnings.first().endsWith(QStringLiteral(", 5\n"))) << warnings.first().toStdString();
        EXPECT_EQ(destinationSnapshot(target), before) << olderReport;
    }
}

// A run that finds its detail folder already there (an earlier run in the
// same second) replaces the pages it writes, keeps the others and leaves
// nothing else behind.
TEST_F(StudentSummaryTest, RunIntoAnExistingDetailFolderReplacesItsOwnPagesOnly)
{
    load();
    run();
    const DestinationSnapshot fresh = destinationSnapshot(out);
    // Confirms the fresh run writes the page that writeOlderReport plants, so this run has exactly
    // one older page to replace.
    ASSERT_EQ(fresh.count((kDetailFolder + QLatin1Char('/') + olderPageName()).toStdString()), 1u);

    const QString target = folder.filePath(QStringLiteral("Again")) + QLatin1Char('/');
    writeOlderReport(target);
    const DestinationSnapshot expected = afterRunOverOlderReport(fresh);
    QStringList names;
    EXPECT_EQ(runInto(target, &names), 0);
    EXPECT_EQ(names, QStringList{QStringLiteral("Student_Summary_Report")});
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(destinationSnapshot(target), expected);
}

// Where no second link can be made (a file system without links, pages
// another user owns), the older page is copied to its second name: it is
// under its own name at every moment of the run, older or new, so a run cut
// off anywhere leaves it there. A successful run leaves what a run with
// links leaves; a failed one puts the older page back, a symbolic link as
// the link it was.
TEST_F(StudentSummaryTest, OlderPagesStayUnderTheirOwnNamesWhereNoLinkCanBeMade)
{
    writeLongSessions(folder);
    load();
    run();
    const DestinationSnapshot fresh = destinationSnapshot(out);
    const qint64 course = QFileInfo(out + QStringLiteral("Student_Summary_Report.xml")).size();
    const qint64 detail = smallestFileIn(out + kDetailFolder);
    int refused = 0;
    // Every second-link attempt fails with EPERM, as on a file system without links; refused
    // counts the attempts.
    summary->setPageLinker([&refused](const QByteArray &, const QByteArray &) {
        ++refused;
        return EPERM;
    });

    const QString again = folder.filePath(QStringLiteral("Again")) + QLatin1Char('/');
    writeOlderReport(again);
    const DestinationSnapshot expected = afterRunOverOlderReport(fresh);
    QStringList names;
    EXPECT_EQ(runInto(again, &names), 0);
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(destinationSnapshot(again), expected);
    // One attempt, for the one older page the run replaces.
    EXPECT_EQ(refused, 1);

    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "the older page is a symbolic link" : "the older page is a file");
        warnings.clear();
        NearlyFullFolder disk;
        ASSERT_TRUE(disk.isValid());
        const QString target = disk.filePath(QStringLiteral("Reports")) + QLatin1Char('/');
        QDir().mkpath(target);
        writeOlderReport(target);
        const QString page = target + kDetailFolder + QLatin1Char('/') + olderPageName();
        // Turns the older page into a relative symbolic link to a file beside it, to check that a
        // failed run restores the link itself rather than a copy.
        if (linked) {
            const QString pointed = target + kDetailFolder + QStringLiteral("/older-target.xml");
            ASSERT_TRUE(QFile::rename(page, pointed));
            ASSERT_TRUE(QFile::link(QStringLiteral("older-target.xml"), page));
        }
        // Room for the copy of the older page, not for its new page.
        disk.leaveFree((course + detail) / 2);
        const DestinationSnapshot before = destinationSnapshot(target);
        QByteArray pageInTheBox;
        // Records what the page holds when the box appears, proving the older content is back
        // under its name before the warning, not only after it.
        summary->setWarningShower([&](const QString &text) {
            warnings << text;
            pageInTheBox = QFileInfo::exists(page) ? readBytes(page) : QByteArray("(missing)");
        });

        QStringList kept{QStringLiteral("kept")};
        EXPECT_NE(runInto(target, &kept), 0);
        disk.release();
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings.first().startsWith(page)) << warnings.first().toStdString();
        EXPECT_EQ(pageInTheBox, QByteArray("<older page/>\n"));
        EXPECT_EQ(destinationSnapshot(target), before);
        // isSymLink does not follow the link, so it tells a restored link from a restored copy.
        EXPECT_EQ(QFileInfo(page).isSymLink(), linked);
    }
}

TEST_F(StudentSummaryTest, UnwritableDataFolderShowsTheBoxAndWritesNothing)
{
    load();
    // Never created, so the course file cannot be written there.
    const QString missing = folder.filePath(QStringLiteral("Gone")) + QLatin1Char('/');
    QStringList names{QStringLiteral("kept")};
    EXPECT_NE(summary->generateStudentSummaryReport(&names, missing, QStringLiteral("Biology"), kAll, progress.get(), 1), 0);
    EXPECT_EQ(names, QStringList{QStringLiteral("kept")});
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().startsWith(missing + QStringLiteral("/Student_Summary_Report.xml, Generate Student Summary Report = ")));
    EXPECT_TRUE(warnings.first().endsWith(QStringLiteral(", 5\n")));
    // The failed run creates nothing, not even the folder it was given.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Gone"))));
}

TEST_F(StudentSummaryTest, ProgressMovesAfterEachRow)
{
    load();
    // Sets the window to a range of 100, so 21 is within its reach.
    progress->displayProgressWindow(100);
    QStringList names;
    ASSERT_EQ(summary->generateStudentSummaryReport(&names, out, QStringLiteral("Biology"), kAll, progress.get(), 3), 0);
    // Seven student rows at a step of 3 give 21.
    EXPECT_EQ(progress->value(), 7 * 3);
}

TEST(StudentSummaryForms, CellsReadInTheirLocaleAndWrittenInUsForm)
{
    struct Case
    {
        QLocale locale;
        const char *cell, *written;
        double value;
    };
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Worked: German "1.234,50" reads as 1234.5 and is written "1,234.50". "73%" reads as 73 and
    // keeps its form. "Ab" and "" read as 0 and stay as they are. "12" stays "12", without
    // decimals added.
    const Case cases[] = {
        {german, "1,50", "1.50", 1.5},     {german, "1.234,50", "1,234.50", 1234.5}, {german, "73%", "73%", 73},
        {german, "Ab", "Ab", 0},           {us, "1,234.50", "1,234.50", 1234.5},     {us, "0.00", "0.00", 0},
        {us, "", "", 0},                   {german, "12", "12", 12},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(StudentSummaryForms::cellInUsForm(QString::fromUtf8(c.cell)), QString::fromUtf8(c.written)) << c.cell;
        EXPECT_DOUBLE_EQ(StudentSummaryForms::cellValue(QString::fromUtf8(c.cell)), c.value) << c.cell;
    }
    // Restores the default, since this plain test has no TearDown.
    QLocale::setDefault(us);
}

TEST_F(StudentSummaryTest, GermanInterfaceCellsAreWrittenInUsForm)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    load();
    // The table itself shows Adams' 6.00 total in German form, so the report must convert it.
    ASSERT_EQ(window->tableModel->item(GradebookWindow::numOfFixedRows + 3, 2)->text(), QStringLiteral("6,00"));
    const QDomDocument dom = run();
    const QDomElement adams = studentFor(dom, QStringLiteral("S1"));
    EXPECT_EQ(adams.attribute(QStringLiteral("total")), QStringLiteral("6.00"));
    EXPECT_EQ(adams.attribute(QStringLiteral("percent")), QStringLiteral("38%"));
    EXPECT_EQ(scores(adams), QStringList({"4.00", "1.00", "Ab", "1.00"}));
    const QDomDocument detail = parse(detailPath(QStringLiteral("Student_Summary_Report_S1_1A2B3C4D.xml")));
    EXPECT_EQ(attributes(detail.elementsByTagName(QStringLiteral("sScore")).at(0).toElement()),
              (QMap<QString, QString>{{"Total", "6.00"}, {"Perf", "3.00"}, {"Part", "3.00"}}));
}
TEST_F(StudentSummaryTest, BuilderLoadsItsOwnSessionsWhenTheWindowHasNone)
{
    window.reset(new GradebookWindow(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, GradebookWindowServices{}));
    // No load() and no table, so the window has no sessions of its own.
    ASSERT_EQ(window->lectures, nullptr);
    summary.reset(new DLStudentSummary(&settings, nullptr, window.get()));
    summary->setCurrentDateTime(QDateTime(QDate(2015, 3, 4), QTime(9, 5, 7)));
    out = folder.filePath(QStringLiteral("Reports")) + QLatin1Char('/');
    QDir().mkpath(out);
    const QDomDocument dom = run();
    // The builder read the session files itself.
    ASSERT_NE(summary->getLectures(), nullptr);
    // All four sessions are listed, but no student rows, because the window's table was never
    // loaded.
    EXPECT_EQ(dom.elementsByTagName(QStringLiteral("Sessions")).at(0).childNodes().size(), 4);
    EXPECT_TRUE(students(dom).isEmpty());
}

TEST_F(StudentSummaryTest, WriteToFileWritesUtf8OrReportsFailure)
{
    load();
    const QString path = folder.filePath(QStringLiteral("text.xml"));
    EXPECT_TRUE(summary->writeToFile(QStringLiteral("<a>\u00e9</a>"), path));
    // The accented letter is written as its two UTF-8 bytes.
    EXPECT_EQ(readBytes(path), QByteArray("<a>\xc3\xa9</a>"));
    // The missing parent folder is not created; the call returns false.
    EXPECT_FALSE(summary->writeToFile(QStringLiteral("<a/>"), folder.filePath(QStringLiteral("missing/text.xml"))));
}

TEST_F(StudentSummaryTest, ASecondRunOnTheSameBuilderWritesOneWholeDocument)
{
    load();
    run();
    const QDomDocument dom = run();
    // 39 comments and 7 students, the counts of one run, so the builder starts a new document each
    // time instead of appending to the last.
    EXPECT_EQ(comments(dom).size(), 39);
    EXPECT_EQ(students(dom).size(), 7);
}

} // namespace
