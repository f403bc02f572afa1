// The report data read alike in every interface language: titles, the
// generation line, the identifier headings, clock times and the name of an
// unnamed session; only dates follow the default locale.
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "gradebook/window/progress.h"
#include "reports/data/dloverallsummary.h"
#include "reports/data/dlsessionsummary.h"
#include "reports/data/dlstudentsummary.h"
#include "reports/data/reportdateforms.h"
#include "reports/render/myexcelreport.h"
#include "reports/render/myhtmlreport.h"
#include "settings/tallyosettings.h"
#include "support/gradebookcourse.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Selects all three identifier columns; the reports are expected to head them Name, Student ID and
// Clicker ID, in that order.
const QString kAll = QStringLiteral("@name, @StudentId, @RemoteId, ");

// A session written on 4 March 2015 at 14:05 that stores no name.
const QString kUnnamedSession = QStringLiteral(
    "<ssn part=\"1\" minrep=\"1\">"
    "<p idx=\"1\" qType=\"MC\" cans=\"B\" anspt=\"1\" anypt=\"0\" strt=\"14:05:09\" stp=\"16:32:00\">"
    "<v id=\"#1A2B3C4D\" ans=\"B\"/></p>"
    "</ssn>\n");

// kEnglish is the state every test returns to, because QLocale::setDefault is process-wide and a
// Portuguese default left behind would change the dates in later tests.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kPortuguese(QLocale::Portuguese, QLocale::Brazil);

// Runs the same checks twice, first in English with no catalogue and then with the Portuguese
// catalogue and locale, and expects identical strings both times. The second argument of
// twelveHourTime decides the seconds: "16:32:05" with true gives "04:32:05 PM", and "09:05:00"
// with false gives "09:05 AM". Text that is not a time, such as "late", gives an empty string.
TEST(ReportDateForms, TheClockFormsAreTheSameInEveryLanguage)
{
    QTranslator portuguese;
    // The load is asserted so that a missing catalogue stops the test instead of letting it pass
    // on English text alone.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    const QDateTime moment(QDate(2026, 12, 14), QTime(16, 32, 5));
    // The English pass runs first and installs nothing, so it sets the baseline that the
    // Portuguese pass must match.
    for (const bool inPortuguese : {false, true}) {
        if (inPortuguese)
            QCoreApplication::installTranslator(&portuguese);
        QLocale::setDefault(inPortuguese ? kPortuguese : kEnglish);
        // The language tag is streamed into each failure message, so a mismatch shows which pass
        // produced it.
        const char *language = inPortuguese ? "pt_BR" : "en_US";
        EXPECT_EQ(ReportDateForms::generated(moment), QStringLiteral("Generated: 12/14/2026 16:32:05")) << language;
        EXPECT_EQ(ReportDateForms::twelveHourTime(QStringLiteral("16:32:05"), true), QStringLiteral("04:32:05 PM"))
            << language;
        EXPECT_EQ(ReportDateForms::twelveHourTime(QStringLiteral("09:05:00"), false), QStringLiteral("09:05 AM"))
            << language;
        EXPECT_EQ(ReportDateForms::twelveHourTime(QStringLiteral("late"), true), QString()) << language;
    }
    // Installed translators and the default locale outlive the test, so both are put back by hand;
    // this test has no fixture TearDown to do it.
    QCoreApplication::removeTranslator(&portuguese);
    QLocale::setDefault(kEnglish);
}

// Builds the reports from a standard course plus one unnamed session and parses what they write.
// Tests choose the language before load(), so the gradebook reads its data in that language. The
// report helpers pin the builder's clock to kNow, so the "Generated:" line can be compared
// exactly.
class ReportLanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.setLMS(1);
        course.writeStandardCourse();
        // The reports list this session first, as "Session 4" at index 0, ahead of the three
        // sessions of the standard course.
        folder.writeFile(QStringLiteral("Classes/Biology/SessionData/L1503041405.xml"), kUnnamedSession.toUtf8());
        // The trailing slash is needed because the helpers append file names straight onto out.
        out = folder.filePath(QStringLiteral("Reports")) + QLatin1Char('/');
        QDir().mkpath(out);
    }

    // Runs even after a failed assertion, so Portuguese never leaks into the next test.
    void TearDown() override { toEnglish(); }

    // As the language choice does: the catalogue and the default locale.
    void toPortuguese()
    {
        // On failure, ASSERT_TRUE returns only from this helper, not from the calling test.
        ASSERT_TRUE(m_translator.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
        QCoreApplication::installTranslator(&m_translator);
        QLocale::setDefault(kPortuguese);
    }

    void toEnglish()
    {
        // Tests that never switched to Portuguese reach this too; removing a translator that was
        // never installed returns false and changes nothing.
        QCoreApplication::removeTranslator(&m_translator);
        QLocale::setDefault(kEnglish);
    }

    void load()
    {
        // Only the settings are passed; every other collaborator is null and the services are
        // default-built.
        window.reset(new GradebookWindow(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, GradebookWindowServices{}));
        window->setLoadPollIntervalMs(1);
        ASSERT_TRUE(window->loadTableData(true));
        // Progress takes the window, so it can be made only once the window exists.
        progress.reset(new Progress(&settings, nullptr, window.get()));
    }

    // Failures are EXPECTs, not ASSERTs, so an unreadable file yields an empty document and the
    // caller's lookups then fail on missing elements.
    static QDomDocument parse(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QDomDocument dom;
        EXPECT_TRUE(dom.setContent(file.readAll()));
        return dom;
    }

    // The identifier headings of the "Hdr" under parent.
    static QStringList headings(const QDomElement &parent)
    {
        // Only the first "Hdr" child is read; if parent has none, the loop sees a null element and
        // returns an empty list.
        QStringList found;
        for (QDomElement col = parent.firstChildElement(QStringLiteral("Hdr")).firstChildElement(QStringLiteral("col"));
             !col.isNull(); col = col.nextSiblingElement(QStringLiteral("col")))
            found << col.attribute(QStringLiteral("n"));
        return found;
    }

    // elementsByTagName searches the whole document in document order, so a tag written once per
    // session yields one entry per session, e.g. nSSN gives {"Session 4", "Session 3"}.
    static QStringList texts(const QDomDocument &dom, const QString &tag)
    {
        QStringList found;
        const QDomNodeList nodes = dom.elementsByTagName(tag);
        for (int i = 0; i < nodes.size(); ++i)
            found << nodes.at(i).toElement().text();
        return found;
    }

    // Each entry the builder adds has the form "base|index"; the part before '|' is the XML file's
    // name without extension.
    QDomDocument sessionSummary(int index)
    {
        DLSessionSummary builder(window.get());
        builder.setCurrentDateTime(kNow);
        QStringList entries;
        EXPECT_EQ(builder.generateSessionSummaryXMLsForCourse(&entries, out, QStringLiteral("Biology"), {index}, kAll,
                                                              progress.get(), 5),
                  0);
        // If no entry was added, value(0) is empty and parse then fails to open out + ".xml",
        // which shows up as a failed expectation.
        return parse(out + entries.value(0).section(QLatin1Char('|'), 0, 0) + QStringLiteral(".xml"));
    }

    QDomDocument studentSummary()
    {
        // Unlike the session summary, this report has a fixed file name, so a second call
        // overwrites it.
        DLStudentSummary builder(&settings, nullptr, window.get());
        builder.setCurrentDateTime(kNow);
        QStringList names;
        EXPECT_EQ(builder.generateStudentSummaryReport(&names, out, QStringLiteral("Biology"), kAll, progress.get(), 1),
                  0);
        return parse(out + QStringLiteral("Student_Summary_Report.xml"));
    }

    QDomDocument overallSummary()
    {
        DLOverallSummary builder(&settings, nullptr, window.get());
        builder.setCurrentDateTime(kNow);
        // Gives logs for session indexes 0 and 1; the tests expect the overall report to list just
        // those two sessions.
        builder.setSessionReportFileLogs({{0, {}, {}}, {1, {}, {}}});
        const QString path = out + QStringLiteral("Overall_Summary_Report.xml");
        EXPECT_EQ(builder.generateXMLForCourse(path, QStringLiteral("Biology"), progress.get()), 0);
        return parse(path);
    }

    // Printed as "Generated: 03/04/2015 09:05:07", month first, in both languages.
    const QDateTime kNow{QDate(2015, 3, 4), QTime(9, 5, 7)};
    TempWorkingFolder folder;
    TallyoSettings settings;
    // Members are built in declaration order, so folder and settings already exist when this
    // initializer uses them.
    GradebookCourse course{&settings, folder.filePath(QStringLiteral("Classes/Biology"))};
    std::unique_ptr<GradebookWindow> window;
    // Declared after window, so it is destroyed before the window it was given.
    std::unique_ptr<Progress> progress;
    QString out;
    // Kept as a member so the installed translator stays alive until TearDown removes it.
    QTranslator m_translator;
};

// What the templates show as the data give it stays English: the title
// block, the identifier headings and the 12-hour clock; the date is the
// Portuguese locale's.
TEST_F(ReportLanguageTest, PortugueseSessionSummaryDataKeepTheirEnglishForms)
{
    toPortuguese();
    load();
    const QDomDocument dom = sessionSummary(0);
    const QDomElement title = dom.documentElement().firstChildElement(QStringLiteral("SESSION"))
                                  .firstChildElement(QStringLiteral("TITLE"));
    EXPECT_EQ(title.attribute(QStringLiteral("NAME")), QStringLiteral("Session 4"));
    EXPECT_EQ(title.firstChildElement(QStringLiteral("sdate")).text(), QStringLiteral("Generated: 03/04/2015 09:05:07"));
    // The date follows the Portuguese locale, day first (04/03/2015), while the clock stays
    // 12-hour English; the expected moment is the one the comment on kUnnamedSession gives.
    EXPECT_EQ(title.firstChildElement(QStringLiteral("DATE")).text(), QStringLiteral("04/03/2015 02:05 PM"));
    EXPECT_EQ(headings(title), QStringList({"Name", "Student ID", "Clicker ID"}));
    const QDomElement question = dom.elementsByTagName(QStringLiteral("question")).at(0).toElement();
    // The question's strt "14:05:09" and stp "16:32:00" come out in the same English 12-hour form
    // as in the English reports.
    EXPECT_EQ(question.attribute(QStringLiteral("strtTime")), QStringLiteral("02:05:09 PM"));
    EXPECT_EQ(question.attribute(QStringLiteral("stopTime")), QStringLiteral("04:32:00 PM"));
    // A blank stored name is filled in with the name every language shares.
    EXPECT_TRUE(folder.readFile(QStringLiteral("Classes/Biology/SessionData/L1309301102.xml"))
                    .contains(QStringLiteral("ssnn=\"Session 3\"").toUtf8()));
    // The file written in SetUp is left without any stored name; only the standard course's blank
    // name is filled.
    EXPECT_FALSE(folder.readFile(QStringLiteral("Classes/Biology/SessionData/L1503041405.xml")).contains("ssnn"));
}

TEST_F(ReportLanguageTest, PortugueseStudentAndOverallSummaryDataKeepTheirEnglishForms)
{
    toPortuguese();
    load();
    const QDomDocument students = studentSummary();
    EXPECT_EQ(texts(students, QStringLiteral("Title")), QStringList{QStringLiteral("Student Summary")});
    EXPECT_EQ(texts(students, QStringLiteral("genDt")), QStringList{QStringLiteral("Generated: 03/04/2015 09:05:07")});
    const QDomElement course = students.documentElement().firstChildElement(QStringLiteral("Course"));
    EXPECT_EQ(headings(course.firstChildElement(QStringLiteral("Report"))),
              QStringList({"Name", "Student ID", "Clicker ID"}));
    QStringList labels;
    for (QDomElement s = course.firstChildElement(QStringLiteral("Sessions")).firstChildElement(QStringLiteral("Session"));
         !s.isNull(); s = s.nextSiblingElement(QStringLiteral("Session")))
        labels << s.text();
    // Each label is "name - date", newest session first, with the date in the Portuguese day-first
    // form.
    EXPECT_EQ(labels, QStringList({"Session 4 - 04/03/2015", "Session 3 - 30/09/2013", "Session 2 - 27/09/2013",
                                   "Session 1 - 23/09/2013"}));

    const QDomDocument overall = overallSummary();
    EXPECT_EQ(texts(overall, QStringLiteral("Title")), QStringList{QStringLiteral("Overall Summary Report")});
    EXPECT_EQ(texts(overall, QStringLiteral("genDT")), QStringList{QStringLiteral("Generated: 03/04/2015 09:05:07")});
    EXPECT_EQ(texts(overall, QStringLiteral("nSSN")), QStringList({"Session 4", "Session 3"}));
    // Short dates follow the Portuguese locale here (dd/MM/yyyy); compare the English "3/4/15"
    // after a switch.
    EXPECT_EQ(texts(overall, QStringLiteral("cDT")), QStringList({"04/03/2015", "30/09/2013"}));
}

TEST_F(ReportLanguageTest, ALanguageSwitchAfterTheLoadIsFollowedByTheNextReport)
{
    toPortuguese();
    load();
    // Switching back after the load shows that dates are formed when each report is built, not
    // when the gradebook was read.
    toEnglish();
    const QDomDocument overall = overallSummary();
    EXPECT_EQ(texts(overall, QStringLiteral("Title")), QStringList{QStringLiteral("Overall Summary Report")});
    EXPECT_EQ(texts(overall, QStringLiteral("genDT")), QStringList{QStringLiteral("Generated: 03/04/2015 09:05:07")});
    // Unnamed sessions are named alike whatever the language was when the
    // gradebook first read them.
    EXPECT_EQ(texts(overall, QStringLiteral("nSSN")), QStringList({"Session 4", "Session 3"}));
    // The same sessions as in Portuguese, now in the English short form: month first with a
    // two-digit year.
    EXPECT_EQ(texts(overall, QStringLiteral("cDT")), QStringList({"3/4/15", "9/30/13"}));
    const QDomDocument session = sessionSummary(0);
    const QDomElement question = session.elementsByTagName(QStringLiteral("question")).at(0).toElement();
    EXPECT_EQ(question.attribute(QStringLiteral("strtTime")), QStringLiteral("02:05:09 PM"));
    // The session summary's DATE also switches to the English short date while its clock keeps the
    // same 12-hour form.
    EXPECT_EQ(texts(session, QStringLiteral("DATE")), QStringList{QStringLiteral("3/4/15 02:05 PM")});
}

// Reports of both formats made in Portuguese from the builders' data, for a
// person to look at. Runs only when TALLYO_REPORT_SCREENSHOTS names a folder.
TEST_F(ReportLanguageTest, PortugueseReportsForAPersonToLookAt)
{
    const QString target = qEnvironmentVariable("TALLYO_REPORT_SCREENSHOTS");
    // qEnvironmentVariable returns an empty string when the variable is unset, which skips the
    // test.
    if (target.isEmpty())
        GTEST_SKIP() << "TALLYO_REPORT_SCREENSHOTS is not set";
    QDir().mkpath(target);
    toPortuguese();
    load();
    DLSessionSummary sessions(window.get());
    sessions.setCurrentDateTime(kNow);
    QStringList entries;
    // The course name here is only the text placed in the reports, so the Portuguese name does not
    // change which sessions are built.
    ASSERT_EQ(sessions.generateSessionSummaryXMLsForCourse(&entries, out, QStringLiteral("Biologia"), {0, 1}, kAll,
                                                           progress.get(), 5),
              0);
    // Called for the files they leave under out; the parsed documents they return are not needed.
    studentSummary();
    overallSummary();
    // One rendering job: the template name, the path of the data XML, and the base name of the
    // output files.
    struct Made
    {
        QString report;
        QString data;
        QString base;
    };
    QList<Made> made;
    for (const QString &entry : entries) {
        const QString base = entry.section(QLatin1Char('|'), 0, 0);
        made.append({QStringLiteral("sessionSummary"), out + base + QStringLiteral(".xml"), base});
    }
    made.append({QStringLiteral("studentSummary"), out + QStringLiteral("Student_Summary_Report.xml"),
                 QStringLiteral("Student_Summary_Report")});
    made.append({QStringLiteral("overallSummary"), out + QStringLiteral("Overall_Summary_Report.xml"),
                 QStringLiteral("Overall_Summary_Report")});
    for (const Made &m : made) {
        MyExcelReport excel;
        // Each data file is rendered once as a workbook and once as a web page into target, and
        // each call is expected to return 0.
        EXPECT_EQ(0, excel.createReport(m.report + QStringLiteral(".xlsx"), target, m.data, m.base + QStringLiteral(".xlsx"),
                                        m.base, progress.get()));
        MyHtmlReport html;
        EXPECT_EQ(0, html.createReport(m.report + QStringLiteral(".htm"), target, m.data, m.base + QStringLiteral(".htm"),
                                       m.base, progress.get()));
    }
}

} // namespace
