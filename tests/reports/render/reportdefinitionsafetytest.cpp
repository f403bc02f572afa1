// Report definitions are built from the text of session and data files; none
// of that text may steer where a report writes or which stylesheet it runs.
#include "reporttestbase.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "reports/data/dlsessionsummary.h"
#include "reports/render/myexcelreport.h"
#include "reports/render/myhtmlreport.h"
#include "settings/tallyosettings.h"
#include "support/gradebookcourse.h"
#include "support/testzip.h"

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <JlCompress.h>

#include <memory>

namespace {

// Written into the crafted session and used to find that session again after the course loads.
const QString kSessionName = QStringLiteral("Crafted");

// A stylesheet that is none of the report's templates; whatever it writes
// is the mark that it ran.
const QByteArray kForeignStylesheet =
    "<?xml version=\"1.0\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"text\"/>\n"
    "<xsl:template match=\"/\">foreign stylesheet ran</xsl:template>\n"
    "</xsl:stylesheet>\n";

// Only the first question's idx carries the crafted text. The second, idx 2, stays plain so the
// tests can check that it keeps its picture. The multi-argument arg() fills %1 and %2 in one pass,
// so text inside idx is not substituted again. Character references such as &#10; become real line
// breaks when the session XML is parsed.
QByteArray sessionWithIdx(const QString &idx)
{
    return QStringLiteral("<ssn ssnn=\"%1\" part=\"1\" minrep=\"1\">"
                          "<p idx=\"%2\" qType=\"MC\" cans=\"B\" anspt=\"1\" anypt=\"0\" strt=\"14:05:09\" stp=\"14:06:10\">"
                          "<v id=\"#1A2B3C4D\" ans=\"B\"/></p>"
                          "<p idx=\"2\" qType=\"MC\" cans=\"A\" anspt=\"1\" anypt=\"0\" strt=\"14:07:09\" stp=\"14:08:10\">"
                          "<v id=\"#1A2B3C4D\" ans=\"A\"/></p></ssn>\n")
        .arg(kSessionName, idx)
        .toUtf8();
}

// Every file below folder, relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden and system files are included so nothing written goes unseen; sorting makes before
    // and after lists comparable.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

bool anyFileHolds(const QString &folder, const QByteArray &text)
{
    // A file that cannot be opened is skipped rather than counted as holding the text.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

class CraftedSessionFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed locale keeps formatted numbers and times in the data and reports the same on
        // every machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // MyReport::App is class-level state; resetting it here and in TearDown keeps entries such
        // as ImagesPath or template archives from carrying over between tests.
        MyReport::App = MyReport::ApplicationValues();
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        QDir().mkpath(destination());
        settings.setLMS(1);
        course.writeStandardCourse();
        // The stylesheet sits inside the course, reachable by a relative path, so a crafted
        // definition line naming it could run it.
        folder.writeFile(QStringLiteral("Classes/Biology/Foreign/foreign.xsl"), kForeignStylesheet);
    }

    void TearDown() override
    {
        // progress was built with a pointer to the window, so it is destroyed first.
        progress.reset();
        window.reset();
        MyReport::App = MyReport::ApplicationValues();
    }

    QString destination() const { return folder.filePath(QStringLiteral("Classes/Biology/Reports")); }

    // Writes the crafted session, loads the course and writes its report
    // data; returns the data file's base name.
    QString writeData(const QString &idx)
    {
        // Each call overwrites the same session file, so every case starts from a single crafted
        // session.
        folder.writeFile(QStringLiteral("Classes/Biology/SessionData/L1503041405.xml"), sessionWithIdx(idx));
        // Only question 2, the plain one, gets a picture; the Excel check later expects it in the
        // workbook's media folder.
        ReportFixtures::writePicture(course.coursePath() + QStringLiteral("/Images/L1503041405_Q2.jpg"));
        // The old progress goes before its window, for the same reason as in TearDown.
        progress.reset();
        window.reset(new GradebookWindow(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, GradebookWindowServices{}));
        window->setLoadPollIntervalMs(1);
        EXPECT_TRUE(window->loadTableData(true));
        progress.reset(new Progress(&settings, nullptr, window.get()));
        // An hour-long delay keeps the progress window from appearing during the test.
        progress->setShowDelayMs(3600 * 1000);
        progress->displayProgressWindow(100000);
        int index = -1;
        // Keeps the last session whose trimmed name matches; if none matches, index stays -1 and
        // the check below reports it.
        for (int i = 0; i < window->lectures->sessions.size(); ++i)
            if (window->lectures->sessions.at(i)->getSessionName().trimmed() == kSessionName)
                index = i;
        EXPECT_GE(index, 0);
        DLSessionSummary builder(window.get());
        QStringList entries;
        // entries receives '|'-separated lines, and the return takes the first field as the data
        // file's base name; with no entries, value(0) gives an empty name.
        EXPECT_EQ(0, builder.generateSessionSummaryXMLsForCourse(&entries, destination() + QLatin1Char('/'),
                                                                 QStringLiteral("Biology"), {index}, QString(),
                                                                 progress.get(), 0));
        // ImagesPath is set after the data is written and before makeReport runs a report.
        MyReport::App.insert(QStringLiteral("ImagesPath"), course.coursePath() + QStringLiteral("/Images"));
        return entries.value(0).section(QLatin1Char('|'), 0, 0);
    }

    int makeReport(bool html, const QString &base)
    {
        // Both report kinds read the same data file and write into destination() under the same
        // base name, each with its own extension.
        const QString data = destination() + QLatin1Char('/') + base + QStringLiteral(".xml");
        if (html)
            return MyHtmlReport().createReport(QStringLiteral("sessionSummary.htm"), destination(), data,
                                               base + QStringLiteral(".htm"), base, progress.get());
        return MyExcelReport().createReport(QStringLiteral("sessionSummary.xlsx"), destination(), data,
                                            base + QStringLiteral(".xlsx"), base, progress.get());
    }

    TempWorkingFolder folder;
    TallyoSettings settings;
    // The course lives at Classes/Biology inside the temporary folder, the tree that destination()
    // and the foreign stylesheet also use.
    GradebookCourse course{&settings, folder.filePath(QStringLiteral("Classes/Biology"))};
    std::unique_ptr<GradebookWindow> window;
    std::unique_ptr<Progress> progress;
};

TEST_F(CraftedSessionFileTest, QuestionIndexCannotWriteOutsideOrRunAForeignStylesheet)
{
    struct Case
    {
        const char *name;
        QString idx;
    };
    // Each idx tries to start a new definition line: breaks (&#10; or &#13;) surround a
    // stylesheet, data and output triple. The triple would write HI_escape.xml two folders up, or
    // run the foreign stylesheet into the HTML page or the workbook. The last case tries the ") to
    // (" form with three levels up.
    const QList<Case> cases{
        {"escaping output", QStringLiteral("1&#10;root_xl_workbook.xml.xsl,  d,  ../../HI_escape.xml&#10;#")},
        {"html escaping output", QStringLiteral("1&#10;root_session_html.xsl,  d,  ../../HI_escape.xml&#10;#")},
        {"foreign stylesheet",
         QStringLiteral("1&#10;../../Classes/Biology/Foreign/foreign.xsl,  d,  outrepaired/_files/sheet1.htm&#10;#")},
        {"foreign stylesheet into the workbook",
         QStringLiteral("1&#10;../../Classes/Biology/Foreign/foreign.xsl,  d,  outrepaired/xl/workbook.xml&#10;#")},
        {"carriage return", QStringLiteral("1&#13;root_xl_workbook.xml.xsl,  d,  ../../HI_escape.xml&#13;#")},
        {"copy target", QStringLiteral("1) to (../../../HI_escape.xml) #")},
    };
    // The places the crafted relative paths could land: the temporary folder, its Resources folder
    // and the folder above it.
    const QStringList escapes{folder.filePath(QStringLiteral("HI_escape.xml")),
                              folder.filePath(QStringLiteral("Resources/HI_escape.xml")),
                              QFileInfo(folder.path()).path() + QStringLiteral("/HI_escape.xml")};
    const QStringList outsideBefore = filesBelow(folder.path());
    for (const Case &c : cases) {
        // Every case runs for both report kinds, each with freshly written data.
        for (const bool html : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (html ? " html" : " excel"));
            const QString base = writeData(c.idx);
            const int result = makeReport(html, base);
            // The report must still succeed, because crafted text is kept out of the definition
            // rather than failing the run.
            EXPECT_EQ(0, result) << MyReport::gErrorMsg.toStdString();
            for (const QString &escaped : escapes) {
                EXPECT_FALSE(QFileInfo::exists(escaped)) << escaped.toStdString();
                // Removing a stray file keeps one failure from repeating across later cases.
                QFile::remove(escaped);
            }
            EXPECT_FALSE(anyFileHolds(destination(), "foreign stylesheet ran"));
            if (html) {
                // The HTML report's own first page must still exist, not be replaced by foreign
                // output.
                EXPECT_TRUE(QFileInfo(destination() + QLatin1Char('/') + base + QStringLiteral("_files/sheet1.htm")).isFile());
            } else {
                const QString unpacked = folder.filePath(QStringLiteral("unpacked"));
                QDir(unpacked).removeRecursively();
                // The workbook is unpacked because its deflated parts would hide the marker text
                // from a plain byte search of the .xlsx.
                JlCompress::extractDir(destination() + QLatin1Char('/') + base + QStringLiteral(".xlsx"), unpacked);
                EXPECT_FALSE(anyFileHolds(unpacked, "foreign stylesheet ran"));
                // The plain question's picture still reaches the workbook despite the crafted
                // first question.
                EXPECT_TRUE(QFileInfo(unpacked + QStringLiteral("/xl/media/L1503041405_Q2.jpg")).isFile());
                QDir(unpacked).removeRecursively();
            }
        }
    }
    // Nothing appeared beside the course, the reports and the working area.
    QStringList outsideAfter;
    // Files under the course and Resources may change; every other file must match the listing
    // taken before the first case.
    for (const QString &file : filesBelow(folder.path()))
        if (!file.startsWith(QLatin1String("Classes/Biology/")) && !file.startsWith(QLatin1String("Resources/")))
            outsideAfter << file;
    QStringList expected;
    for (const QString &file : outsideBefore)
        if (!file.startsWith(QLatin1String("Classes/Biology/")) && !file.startsWith(QLatin1String("Resources/")))
            expected << file;
    EXPECT_EQ(expected, outsideAfter);
}

TEST_F(CraftedSessionFileTest, ImagePathsPointOnlyIntoTheCoursesImagesFolder)
{
    // The crafted idx would make a path built from it climb out of Images into SessionData.
    const QString base = writeData(QStringLiteral("1&#10;x/../../../SessionData/L1503041405.xml&#10;#"));
    QFile file(destination() + QLatin1Char('/') + base + QStringLiteral(".xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument data;
    ASSERT_TRUE(data.setContent(&file));
    const QDomNodeList questions = data.elementsByTagName(QStringLiteral("question"));
    // Two questions, the crafted one first, in the order sessionWithIdx writes them.
    ASSERT_EQ(2, questions.size());
    const QString images = course.coursePath() + QStringLiteral("/Images/");
    // The crafted question gets no picture paths; the plain one keeps its own.
    for (const char *attribute : {"desktopImage", "chartImage"}) {
        EXPECT_EQ(QString(), questions.at(0).toElement().attribute(QLatin1String(attribute))) << attribute;
        EXPECT_TRUE(questions.at(1).toElement().attribute(QLatin1String(attribute)).startsWith(images)) << attribute;
    }
    // The plain question's picture resolves to the exact file written for Q2.
    EXPECT_EQ(images + QStringLiteral("L1503041405_Q2.jpg"), questions.at(1).toElement().attribute(QStringLiteral("desktopImage")));
}

class TemplateArchiveTest : public ReportTestBase
{
protected:
    // Target of the symbolic links in the crafted archives; it must stay empty.
    QString outside() const { return m_folder.filePath(QStringLiteral("outside")); }

    // Makes the session summary of data (by default the fixture's).
    int make(bool html, QString data = QString())
    {
        // With no data given, the fixture's session data is used; the result is createReport's
        // return value.
        if (data.isEmpty())
            data = sessionData();
        const QString base = QStringLiteral("Session_Report_Lecture_1");
        if (html)
            return MyHtmlReport().createReport(QStringLiteral("sessionSummary.htm"), destination(), data,
                                               base + QStringLiteral(".htm"), base, m_progress.get());
        return MyExcelReport().createReport(QStringLiteral("sessionSummary.xlsx"), destination(), data,
                                            base + QStringLiteral(".xlsx"), base, m_progress.get());
    }
};

TEST_F(TemplateArchiveTest, LinkEntriesAreRefusedAndNothingIsWrittenOutside)
{
    QDir().mkpath(outside());
    // The definition yields one line naming page.xsl, so the run could only reach it if unpacking
    // had succeeded.
    const QByteArray definition =
        "<?xml version=\"1.0\"?>\n"
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
        "<xsl:output method=\"text\"/>\n"
        "<xsl:template match=\"/\">page.xsl, d.xml, outrepaired/top.htm</xsl:template>\n"
        "</xsl:stylesheet>\n";
    // The "escape" entry is a symbolic link to outside(), followed by a file beneath it.
    // Extraction that followed the link would put planted.txt into outside().
    const QList<TestZip::Entry> withLink{
        {QStringLiteral("Report.xsl"), definition},
        {QStringLiteral("page.xsl"), definition},
        {QStringLiteral("escape"), outside().toUtf8(), TestZip::symbolicLink},
        {QStringLiteral("escape/planted.txt"), "planted"},
    };
    const QString skeleton = m_folder.filePath(QStringLiteral("skeleton.zip"));
    // Here the skeleton's xl folder itself is the link. The skeleton is nested into the template
    // archive as Archive.zip.xlsx, so extraction of the workbook skeleton is covered too.
    ASSERT_TRUE(TestZip::write(skeleton, {{QStringLiteral("xl"), outside().toUtf8(), TestZip::symbolicLink},
                                          {QStringLiteral("xl/planted.xml"), "planted"}}));
    QFile skeletonFile(skeleton);
    ASSERT_TRUE(skeletonFile.open(QIODevice::ReadOnly));
    const QList<TestZip::Entry> withLinkInSkeleton{
        {QStringLiteral("Report.xsl"), definition},
        {QStringLiteral("Archive.zip.xlsx"), skeletonFile.readAll()},
    };
    struct Case
    {
        const char *name;
        bool html;
        QList<TestZip::Entry> entries;
    };
    const QList<Case> cases{
        {"html templates", true, withLink},
        {"excel templates", false, withLink},
        {"excel workbook skeleton", false, withLinkInSkeleton},
    };
    for (const Case &c : cases) {
        const QString archive = m_folder.filePath(QStringLiteral("templates.zip"));
        ASSERT_TRUE(TestZip::write(archive, c.entries)) << c.name;
        // App maps the report's template name to this archive in place of the built-in templates.
        MyReport::App.insert(c.html ? QStringLiteral("sessionSummary.htm") : QStringLiteral("sessionSummary.xlsx"),
                             archive);
        // Unpacking must be refused with ErrorUnpacking, both as the return value and in gErrorNo,
        // and the message must end with the setupWorkingArea code shown.
        EXPECT_EQ(MyReport::ErrorUnpacking, make(c.html)) << c.name;
        EXPECT_EQ(MyReport::ErrorUnpacking, MyReport::gErrorNo) << c.name;
        EXPECT_TRUE(MyReport::gErrorMsg.endsWith(QStringLiteral("Error: setupWorkingArea = -22\n")))
            << MyReport::gErrorMsg.toStdString();
        // Nothing lands in outside(), and destination keeps only the data file, so no partial
        // report remains.
        EXPECT_EQ(QStringList(), QDir(outside()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << c.name;
        EXPECT_EQ(QStringList{QStringLiteral("Session_Report_Lecture_1.xml")},
                  QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            << c.name;
    }
}

TEST_F(TemplateArchiveTest, DataFileTextNeverFormsADefinitionLine)
{
    const QString escaped = m_folder.filePath(QStringLiteral("HI_escape.xml"));
    for (const bool html : {false, true}) {
        // A data file whose picture path and file name carry line breaks.
        const QString dataPath = sessionData();
        QFile data(dataPath);
        ASSERT_TRUE(data.open(QIODevice::ReadOnly));
        QByteArray bytes = data.readAll();
        data.close();
        // The injected text ends the picture name with a line break and adds a triple writing two
        // levels up. It finishes with CR LF, a comment mark and the ") to (" form.
        const QByteArray injected = "&#10;root_xl_workbook.xml.xsl,  d,  ../../HI_escape.xml&#13;&#10;# ) to (../x";
        // Both the question picture name and the chart file name carry the text. The ASSERT
        // confirms a replacement took place, so the test cannot pass on unchanged data.
        bytes.replace("L1309231102_Q1.jpg\"", "L1309231102_Q1.jpg" + injected + "\"");
        bytes.replace("cFile=\"L1309231102_C1.jpg\"", "cFile=\"L1309231102_C1.jpg" + injected + "\"");
        ASSERT_TRUE(bytes.contains(injected));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
        data.write(bytes);
        data.close();

        // Were the line formed, the maker would refuse it and fail the report.
        EXPECT_EQ(0, make(html, dataPath)) << MyReport::gErrorMsg.toStdString();
        EXPECT_FALSE(QFileInfo::exists(escaped));
        if (!html) {
            // The Excel definition left in the working folder is read back, and none of its lines
            // may begin with the injected triple.
            const QList<QString> lines = MyExcelReport().readReportDef(excelFolder() + QStringLiteral("/report__.def.txt"));
            for (const QString &line : lines)
                EXPECT_FALSE(line.startsWith(QLatin1String("root_xl_workbook.xml.xsl,  d"))) << line.toStdString();
        }
    }
}

TEST_F(TemplateArchiveTest, DefinitionLineLeavingTheWorkbookFailsTheExcelReport)
{
    // A first good run leaves a workbook whose bytes are kept, to show that a later failed run
    // leaves it untouched.
    ASSERT_EQ(0, make(false));
    const QByteArray earlier = m_folder.readFile(QStringLiteral("Classes/Physics/Reports/Session_Report_Lecture_1.xlsx"));
    // The report's own templates, with a definition that adds one line.
    const QString unpacked = m_folder.filePath(QStringLiteral("own"));
    // A Qt resource path holding the built-in Excel templates; only Report.xsl is changed before
    // repacking.
    JlCompress::extractDir(QStringLiteral(":/Reports/Excel/rpt_SessionSummary_xslt.zip"), unpacked);
    QList<TestZip::Entry> entries;
    for (const QString &name : QDir(unpacked).entryList(QDir::Files)) {
        QFile file(unpacked + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray content = file.readAll();
        if (name == QLatin1String("Report.xsl"))
            content.replace("# pictures of each question", "root_xl_workbook.xml.xsl,  d,  ../../HI_escape.xml");
        entries.append({name, content});
    }
    const QString archive = m_folder.filePath(QStringLiteral("templates.zip"));
    ASSERT_TRUE(TestZip::write(archive, entries));
    MyReport::App.insert(QStringLiteral("sessionSummary.xlsx"), archive);
    // The runner must refuse the line with ErrorRefusedLine and name the offending path in its
    // message.
    EXPECT_EQ(MyReport::ErrorRefusedLine, make(false));
    EXPECT_TRUE(MyReport::gErrorMsg.contains(QStringLiteral("../../HI_escape.xml"))) << MyReport::gErrorMsg.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("HI_escape.xml"))));
    // The earlier workbook must be unchanged, byte for byte.
    EXPECT_EQ(earlier, m_folder.readFile(QStringLiteral("Classes/Physics/Reports/Session_Report_Lecture_1.xlsx")));
}

TEST_F(TemplateArchiveTest, DefinitionFileThatCouldNotBeWrittenFailsTheReport)
{
    for (const bool html : {false, true}) {
        // The working area for each report kind, under Resources.
        const QString working = m_folder.filePath(html ? QStringLiteral("Resources/Html") : QStringLiteral("Resources/Excel"));
        // The runner cannot write the definition where a folder stands.
        ASSERT_TRUE(QDir().mkpath(working + QStringLiteral("/report__.def.txt/x")));
        // The report fails with ErrorMissingOutput, its message names the definition file, and
        // destination holds only the data.
        EXPECT_EQ(MyReport::ErrorMissingOutput, make(html)) << MyReport::gErrorMsg.toStdString();
        EXPECT_TRUE(MyReport::gErrorMsg.contains(QStringLiteral("report__.def.txt"))) << MyReport::gErrorMsg.toStdString();
        EXPECT_EQ(QStringList{QStringLiteral("Session_Report_Lecture_1.xml")},
                  QDir(destination()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
        // Removed so the next report kind gets an ordinary working area.
        QDir(working).removeRecursively();
    }
}

} // namespace
