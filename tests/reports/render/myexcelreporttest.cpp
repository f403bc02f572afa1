/*
 * Exercises the Excel workbook maker on the folder tree held by the test base's m_folder, both as
 * whole runs and as single steps. Whole runs go through the create helper into destination() with
 * the data set in SetUp. They check the return code, the shared MyReport::gErrorMsg and gErrorNo,
 * the progress counter, and the files left in Resources/Excel or delivered. Single steps such as
 * processNumberOfQuestions, processCOPY_CMD and zipFolder are called directly on a working area
 * built by hand or left by an earlier run. Tests that change MyReport::App reset it and put
 * ImagesPath back before later runs.
 */
#include "reporttestbase.h"

#include "reports/render/myexcelreport.h"
#include "support/nearlyfullfolder.h"
#include "support/readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <JlCompress.h>


namespace {

// Stylesheet that writes only "QN=" followed by its QN parameter, so each written file shows which
// number a definition line passed; with no parameter it writes the default Q0.
const char *const echoStylesheet = R"XSL(<?xml version="1.0"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:param name="QN" select="'Q0'"/>
  <xsl:template match="/">QN=<xsl:value-of select="$QN"/></xsl:template>
</xsl:stylesheet>
)XSL";

// One MyExcelReport is kept for the whole test, so later calls see the working area, package and
// error state that earlier calls left.
class MyExcelReportTest : public ReportTestBase
{
protected:
    // Runs a whole report into destination() with the current m_data, passing an empty fifth
    // argument and the shared progress object; returns 0 on success or the negative code the tests
    // compare.
    int create(const QString &name, const QString &output = QStringLiteral("sessionSummary.xlsx"))
    {
        return m_maker.createReport(name, destination(), m_data, output, QString(), m_progress.get());
    }
    // Path where a successful run with the same output name is expected to leave the workbook.
    QString delivered(const QString &output = QStringLiteral("sessionSummary.xlsx")) const
    {
        return destination() + QLatin1Char('/') + output;
    }
    void SetUp() override
    {
        ReportTestBase::SetUp();
        // Every test starts from the session data; tests for the student or overall reports
        // replace m_data before calling create.
        m_data = sessionData();
    }

    MyExcelReport m_maker;
    QString m_data;
};

// Names are matched ignoring case and surrounding words, so "my Overall_Summary_Report.xlsx copy"
// gives overallSummary.xlsx. "StudentSummary.xlsx" comes back unchanged, which is why it fails as
// an unknown report in the next test.
TEST_F(MyExcelReportTest, NormalisesReportNames)
{
    const char *const cases[][2] = {
        {"sessionSummary.xlsx", "sessionSummary.xlsx"},
        {"SESSIONSUMMARY.XLSX", "sessionSummary.xlsx"},
        {"my Overall_Summary_Report.xlsx copy", "overallSummary.xlsx"},
        {"overall_summary_report.XLSX", "overallSummary.xlsx"},
        {"studentSummary.xlsx", "studentSummary.xlsx"},
        {"StudentSummary.xlsx", "StudentSummary.xlsx"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromLatin1(c[1]), MyExcelReport::normaliseReportName(QString::fromLatin1(c[0])));
}

TEST_F(MyExcelReportTest, ErrorCodesAndTexts)
{
    // Written before the failures so the end of the test can show that failed runs leave other
    // files in Resources/Excel alone.
    m_folder.writeFile(QStringLiteral("Resources/Excel/keep.txt"), "kept");
    struct Case
    {
        const char *name;
        int code;
        const char *text;
    };
    const Case cases[] = {
        {"noSuchReport.xlsx", -1, "Error: setupWorkingArea = -1\n"},
        {"StudentSummary.xlsx", -1, "Error: setupWorkingArea = -1\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.code, create(QString::fromLatin1(c.name)));
        int code = 0;
        EXPECT_EQ(QString::fromLatin1(c.text), m_maker.getLastError(&code));
        EXPECT_EQ(c.code, code);
        // A name that cannot be set up leaves no archive copy behind in Resources.
        EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("Resources/ExcelReport_xyz"))));
    }

    // Pointing the report's App entry at a resource path that is not there makes setup fail with
    // -21 instead of -1.
    MyReport::App.insert(QStringLiteral("sessionSummary.xlsx"), QStringLiteral(":/Reports/Excel/missing.zip"));
    EXPECT_EQ(-21, create(QStringLiteral("sessionSummary.xlsx")));
    EXPECT_EQ(QStringLiteral("Error: setupWorkingArea = -21\n"), MyReport::gErrorMsg);
    // Resetting App clears every entry, so ImagesPath is put back for the later runs that copy
    // pictures.
    MyReport::App = MyReport::ApplicationValues();
    MyReport::App.insert(QStringLiteral("ImagesPath"), imagesFolder());

    // The archive copy cannot be written where a folder stands.
    QDir().mkpath(m_folder.filePath(QStringLiteral("Resources/ExcelReport_xyz")));
    EXPECT_EQ(-20, create(QStringLiteral("sessionSummary.xlsx")));
    // The message begins with the QFile error text and ends with the step and code, so both ends
    // are checked rather than the whole text.
    EXPECT_TRUE(MyReport::gErrorMsg.startsWith(QLatin1String("QFile ")));
    EXPECT_TRUE(MyReport::gErrorMsg.endsWith(QLatin1String("Error: setupWorkingArea = -20\n")));
    EXPECT_EQ(-20, MyReport::gErrorNo);
    QDir(m_folder.filePath(QStringLiteral("Resources/ExcelReport_xyz"))).removeRecursively();

    // A definition run that fails stops the report before anything is delivered.
    MyReport::App.insert(QStringLiteral("ReportDef"), QStringLiteral("Missing.xsl"));
    // With ReportDef set to Missing.xsl the run stops at createReportDefinitionFile with -1.
    EXPECT_EQ(-1, create(QStringLiteral("sessionSummary.xlsx")));
    EXPECT_EQ(QStringLiteral("Error: createReportDefinitionFile = -1\n"), MyReport::gErrorMsg);
    EXPECT_FALSE(QFileInfo::exists(delivered()));
    EXPECT_EQ(QByteArray("kept"), m_folder.readFile(QStringLiteral("Resources/Excel/keep.txt")));
}

TEST_F(MyExcelReportTest, EveryRunStartsFromAFreshWorkbookTree)
{
    ASSERT_EQ(0, create(QStringLiteral("sessionSummary.xlsx")));
    m_folder.writeFile(QStringLiteral("Resources/Excel/outrepaired/stale.xml"), "<old/>");
    m_folder.writeFile(QStringLiteral("Resources/Excel/stray.xsl"), "stray");
    ASSERT_EQ(0, create(QStringLiteral("studentSummary.xlsx")));
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("Resources/Excel/outrepaired/stale.xml"))));
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("Resources/Excel/outrepaired/xl/drawings/drawing1.xml"))));
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath(QStringLiteral("Resources/Excel/stray.xsl"))));
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath(QStringLiteral("Resources/Excel/outrepaired/xl/styles.xml"))));
}

TEST_F(MyExcelReportTest, ProgressStepsOfASessionReport)
{
    // Three questions: 2 + 5 plain lines + 4 per-question lines x 3 + 2 copies x 3.
    const qint64 before = m_progress->value();
    ASSERT_EQ(0, create(QStringLiteral("sessionSummary.xlsx")));
    // With three questions the run counts 2 + 5 + 12 + 6 = 25 steps. The estimate below counts
    // each of the 15 definition lines once, plus 2, giving 17.
    EXPECT_EQ(before + 2 + 5 + 4 * 3 + 2 * 3, m_progress->value());
    // The definition holds 5 plain, 4 per-question and 6 copy lines.
    EXPECT_EQ(15 + 2, m_maker.stepsRequiredToCreateReport(QStringLiteral("sessionSummary.xlsx"), destination(), m_data,
                                                          QString(), m_progress.get()));
}

TEST_F(MyExcelReportTest, DefinitionsOfTheThreeWorkbooks)
{
    ASSERT_EQ(0, create(QStringLiteral("sessionSummary.xlsx")));
    // The definition file stays in the working area after a successful run, so its lines can be
    // read back and counted.
    const QList<QString> lines = m_maker.readReportDef(excelFolder() + QStringLiteral("/report__.def.txt"));
    int perQuestion = 0;
    int copies = 0;
    for (const QString &line : lines) {
        perQuestion += line.contains(QLatin1String("NumberOfQuestions(3)")) ? 1 : 0;
        copies += line.startsWith(QLatin1String("COPY_CMD q")) ? 1 : 0;
    }
    // Four lines repeat over three questions and six copy lines are listed, 15 lines in all.
    EXPECT_EQ(4, perQuestion);
    EXPECT_EQ(6, copies);
    EXPECT_EQ(5 + 4 + 6, lines.size());
    const QString tree = excelFolder() + QStringLiteral("/outrepaired/xl/");
    // Question n gets worksheet n + 1 and drawing n. For three questions that is sheets 2 to 4 and
    // drawings 1 to 3, with no sheet5 and no calcChain.xml.
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(QFileInfo::exists(tree + QStringLiteral("worksheets/sheet%1.xml").arg(n + 1)));
        EXPECT_TRUE(QFileInfo::exists(tree + QStringLiteral("worksheets/_rels/sheet%1.xml.rels").arg(n + 1)));
        EXPECT_TRUE(QFileInfo::exists(tree + QStringLiteral("drawings/drawing%1.xml").arg(n)));
        EXPECT_TRUE(QFileInfo::exists(tree + QStringLiteral("drawings/_rels/drawing%1.xml.rels").arg(n)));
    }
    EXPECT_FALSE(QFileInfo::exists(tree + QStringLiteral("worksheets/sheet5.xml")));
    EXPECT_FALSE(QFileInfo::exists(tree + QStringLiteral("calcChain.xml")));

    // The student run writes student.xlsx, so the session workbook in destination() is not
    // replaced.
    StudentFixture students;
    m_data = ReportFixtures::writeStudentSummary(dataFile(QStringLiteral("Student_Summary_Report.xml")), students);
    ASSERT_EQ(0, create(QStringLiteral("studentSummary.xlsx"), QStringLiteral("student.xlsx")));
    const QList<QString> studentLines = m_maker.readReportDef(excelFolder() + QStringLiteral("/report__.def.txt"));
    EXPECT_EQ(5, studentLines.size());
    EXPECT_TRUE(studentLines.first().startsWith(QLatin1String("root_[Content_Types].xml.xsl")));

    m_data = ReportFixtures::writeOverallSummary(dataFile(QStringLiteral("Overall_Summary_Report.xml")), OverallFixture());
    // The long form of the name is mapped by normaliseReportName to overallSummary.xlsx.
    ASSERT_EQ(0, create(QStringLiteral("Overall_Summary_Report.xlsx"), QStringLiteral("overall.xlsx")));
    const QList<QString> overallLines = m_maker.readReportDef(excelFolder() + QStringLiteral("/report__.def.txt"));
    // Only the sheet: every other part, the workbook part with its sheet
    // name included, is the skeleton's.
    ASSERT_EQ(1, overallLines.size());
    EXPECT_TRUE(overallLines.first().startsWith(QLatin1String("root_xl_worksheet_sheet1.xsl")));
}

// Calls processNumberOfQuestions directly. The only working area is Resources/Excel with the two
// echo stylesheets and an out folder.
TEST_F(MyExcelReportTest, QuestionLinesNumberTheirOutputs)
{
    m_folder.writeFile(QStringLiteral("Resources/Excel/echo.xsl"), echoStylesheet);
    m_folder.writeFile(QStringLiteral("Resources/Excel/root_xl_worksheets__rels_sheetN.xml.rels.xsl"), echoStylesheet);
    QDir().mkpath(excelFolder() + QStringLiteral("/out"));
    // Set by hand because the step runs outside createReport here.
    MyReport::App.insert(QStringLiteral("DataXmlPath"), m_data);
    // Of the list, q1, q2 and q4 run, while Q3, x and q0 are passed over, so every line below
    // produces three runs.
    const QString list = QStringLiteral("NumberOfQuestions(5),  QuestionList(q1.q2.Q3.x.q0.q4.)");
    struct Case
    {
        QString line;
        QStringList outputs;    // file: expected text
    };
    // With beginwithsheet(2) the %1 in the file name counts 2, 3, 4 while QN gets the listed
    // numbers 1, 2, 4. The sheetN rels stylesheet gets QN 1, 2, 3 instead. With startwith(2) the
    // files are numbered 0, 1, 2. An output name without %1 is overwritten each time and keeps the
    // last value, QN=4.
    const Case cases[] = {
        {QStringLiteral("echo.xsl, d.xml, out/a%1.txt, param-QN-%1, beginwithsheet(2), ") + list,
         {QStringLiteral("a2.txt:QN=1"), QStringLiteral("a3.txt:QN=2"), QStringLiteral("a4.txt:QN=4")}},
        {QStringLiteral("root_xl_worksheets__rels_sheetN.xml.rels.xsl, d.xml, out/r%1.txt, param-QN-%1, beginwithsheet(2), ") + list,
         {QStringLiteral("r2.txt:QN=1"), QStringLiteral("r3.txt:QN=2"), QStringLiteral("r4.txt:QN=3")}},
        {QStringLiteral("echo.xsl, d.xml, out/n%1.txt, param-QN-%1, startwith(2), ") + list,
         {QStringLiteral("n0.txt:QN=1"), QStringLiteral("n1.txt:QN=2"), QStringLiteral("n2.txt:QN=4")}},
        {QStringLiteral("echo.xsl, d.xml, out/same.txt, param-QN-%1, beginwithsheet(1), ") + list,
         {QStringLiteral("same.txt:QN=4")}},
    };
    for (const Case &c : cases) {
        const qint64 before = m_progress->value();
        m_maker.processNumberOfQuestions(c.line, QString(), m_progress.get());
        // Each line advances progress by three, one step for each question entry that ran.
        EXPECT_EQ(before + 3, m_progress->value()) << c.line.toStdString();
        for (const QString &expected : c.outputs) {
            const QString file = expected.section(QLatin1Char(':'), 0, 0);
            EXPECT_EQ(expected.section(QLatin1Char(':'), 1),
                      QString::fromUtf8(m_folder.readFile(QStringLiteral("Resources/Excel/out/") + file)))
                << file.toStdString();
        }
    }
    // Lines with too few fields are failed steps: nothing runs.
    const qint64 before = m_progress->value();
    m_maker.processNumberOfQuestions(QStringLiteral("echo.xsl, d.xml, out/f%1.txt, NumberOfQuestions(2)"), QString(),
                                     m_progress.get());
    m_maker.processDefault(QStringLiteral("echo.xsl, d.xml"), QString(), m_progress.get());
    EXPECT_EQ(before, m_progress->value());
    EXPECT_FALSE(QFileInfo::exists(excelFolder() + QStringLiteral("/out/f0.txt")));
}

// Calls processCOPY_CMD directly. Only the media folder of the tree is made. One picture lies
// inside the images folder and one outside it.
TEST_F(MyExcelReportTest, CopiesOnlyCoursePicturesIntoTheWorkbookTree)
{
    QDir().mkpath(excelFolder() + QStringLiteral("/outrepaired/xl/media"));
    ReportFixtures::writePicture(imagesFolder() + QStringLiteral("/pic.jpg"));
    ReportFixtures::writePicture(m_folder.filePath(QStringLiteral("elsewhere/secret.jpg")));
    const QString images = imagesFolder();
    struct Case
    {
        QString line;
        int result;
    };
    // The first copy succeeds, and repeating it gives -2 because the target now exists. A source
    // climbing out of the images folder, a target climbing out of outrepaired, a target that names
    // a folder, a source holding ')' and a line with no target also give -2. A line without the
    // marker gives -1.
    const Case cases[] = {
        {QStringLiteral("COPY_CMD q1.  copy  (%1/pic.jpg)  to  (outrepaired/xl/media/pic.jpg)").arg(images), 0},
        {QStringLiteral("COPY_CMD q1.  copy  (%1/pic.jpg)  to  (outrepaired/xl/media/pic.jpg)").arg(images), -2},
        {QStringLiteral("COPY_CMD q2.  copy  (%1/../../../elsewhere/secret.jpg)  to  (outrepaired/xl/media/s.jpg)").arg(images), -2},
        {QStringLiteral("COPY_CMD q3.  copy  (%1/pic.jpg)  to  (outrepaired/../../escaped.jpg)").arg(images), -2},
        {QStringLiteral("COPY_CMD q4.  copy  (%1/pic.jpg)  to  (outrepaired/xl/media/)").arg(images), -2},
        {QStringLiteral("COPY_CMD q5.  copy  (%1/a)b.jpg)  to  (outrepaired/xl/media/b.jpg)").arg(images), -2},
        {QStringLiteral("COPY_CMD q6.  copy  (%1/pic.jpg)").arg(images), -2},
        {QStringLiteral("no marker (a) (b)"), -1},
    };
    for (const Case &c : cases) {
        const qint64 before = m_progress->value();
        EXPECT_EQ(c.result, m_maker.processCOPY_CMD(c.line, m_progress.get())) << c.line.toStdString();
        // Only the -1 case takes no progress step; refused copies still count one.
        EXPECT_EQ(before + (c.result == -1 ? 0 : 1), m_progress->value());
    }
    EXPECT_TRUE(QFileInfo::exists(excelFolder() + QStringLiteral("/outrepaired/xl/media/pic.jpg")));
    EXPECT_FALSE(QFileInfo::exists(excelFolder() + QStringLiteral("/outrepaired/xl/media/s.jpg")));
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("Resources/escaped.jpg"))));
    // With stop set, even the line that succeeded before gives -3.
    m_progress->stop = true;
    EXPECT_EQ(-3, m_maker.processCOPY_CMD(cases[0].line, m_progress.get()));
}

TEST_F(MyExcelReportTest, FailedPackingDeliversNoOldPackage)
{
    // An earlier report's package that cannot be replaced is never delivered.
    ASSERT_EQ(0, create(QStringLiteral("sessionSummary.xlsx"), QStringLiteral("earlier.xlsx")));
    // The first run leaves sessionSummary.zip.xlsx in the working area. It wrote earlier.xlsx, so
    // delivered() names a file it never made.
    ASSERT_TRUE(QFileInfo::exists(excelFolder() + QStringLiteral("/sessionSummary.zip.xlsx")));
    // zipFolder is called on its own, so the destination it delivers to is put into App by hand.
    MyReport::App.insert(QStringLiteral("ReportDestination"), destination());
    {
        ReadOnlyFolder readOnly(excelFolder());
        ASSERT_TRUE(readOnly.isReadOnly());
        // Cleared before each call so gErrorNo and gErrorMsg show only what that zipFolder did.
        m_maker.resetLastError();
        m_maker.zipFolder(QStringLiteral("sessionSummary.xlsx"));
    }
    EXPECT_EQ(MyExcelReport::ErrorPacking, MyReport::gErrorNo);
    EXPECT_TRUE(MyReport::gErrorMsg.contains(QLatin1String("Error: zipFolder = -30")));
    EXPECT_FALSE(QFileInfo::exists(delivered()));

    // Nor is one when the walk fails: here the package name is taken by a folder.
    QFile::remove(excelFolder() + QStringLiteral("/sessionSummary.zip.xlsx"));
    QDir().mkpath(excelFolder() + QStringLiteral("/sessionSummary.zip.xlsx"));
    m_maker.resetLastError();
    m_maker.zipFolder(QStringLiteral("sessionSummary.xlsx"));
    EXPECT_EQ(MyExcelReport::ErrorPacking, MyReport::gErrorNo);
    EXPECT_FALSE(QFileInfo::exists(delivered()));
    QDir(excelFolder() + QStringLiteral("/sessionSummary.zip.xlsx")).removeRecursively();

    // Without the workbook tree there is nothing to pack, which again ends in ErrorPacking and no
    // delivery.
    QDir(excelFolder() + QStringLiteral("/outrepaired")).removeRecursively();
    m_maker.resetLastError();
    m_maker.zipFolder(QStringLiteral("sessionSummary.xlsx"));
    EXPECT_EQ(MyExcelReport::ErrorPacking, MyReport::gErrorNo);
    EXPECT_FALSE(QFileInfo::exists(delivered()));
}

TEST_F(MyExcelReportTest, FailedDeliveryKeepsTheOldWorkbook)
{
    m_folder.writeFile(QStringLiteral("Classes/Physics/Reports/sessionSummary.xlsx"), "the earlier report");
    {
        ReadOnlyFolder readOnly(destination());
        ASSERT_TRUE(readOnly.isReadOnly());
        // The packed workbook cannot be placed in the read-only destination, which is reported as
        // zipFolder = -31; the earlier file's bytes must stay as they were.
        EXPECT_EQ(MyExcelReport::ErrorDelivery, create(QStringLiteral("sessionSummary.xlsx")));
        EXPECT_TRUE(MyReport::gErrorMsg.contains(QLatin1String("Error: zipFolder = -31")));
    }
    EXPECT_EQ(QByteArray("the earlier report"), m_folder.readFile(QStringLiteral("Classes/Physics/Reports/sessionSummary.xlsx")));

    // A destination that does not exist gets nothing, and says so.
    const int result = m_maker.createReport(QStringLiteral("sessionSummary.xlsx"), m_folder.filePath(QStringLiteral("nowhere")),
                                            m_data, QStringLiteral("x.xlsx"), QString(), m_progress.get());
    // The destination "nowhere" does not exist; the run still ends in ErrorDelivery and writes no
    // file there.
    EXPECT_EQ(MyExcelReport::ErrorDelivery, result);
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("nowhere/x.xlsx"))));
}

TEST_F(MyExcelReportTest, StopDuringTheLinesDeliversNothing)
{
    m_folder.writeFile(QStringLiteral("Classes/Physics/Reports/sessionSummary.xlsx"), "the earlier report");
    const qint64 start = m_progress->value();
    // A zero-interval timer fires only while the event loop runs, so the stop can land only if the
    // run processes events between its steps. It sets stop once four steps have been counted.
    QTimer stopper;
    stopper.setInterval(0);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (m_progress->value() >= start + 4)
            m_progress->stop = true;
    });
    stopper.start();
    EXPECT_EQ(-1, create(QStringLiteral("sessionSummary.xlsx")));
    stopper.stop();
    // A whole run counts 25 steps, so a lower count shows the run ended early; the earlier
    // workbook must be unchanged.
    EXPECT_LT(m_progress->value(), start + 25);
    EXPECT_EQ(QByteArray("the earlier report"), m_folder.readFile(QStringLiteral("Classes/Physics/Reports/sessionSummary.xlsx")));

    // A stop before the definition run.
    EXPECT_EQ(-1, create(QStringLiteral("sessionSummary.xlsx")));
    // stop is still set from the first run, so this run fails before its definition step.
    EXPECT_EQ(QStringLiteral("Error: createReportDefinitionFile = -1\n"), MyReport::gErrorMsg);
}

TEST_F(MyExcelReportTest, NearlyFullWorkingAreaNeverDeliversAPartialWorkbook)
{
    NearlyFullFolder area;
    ASSERT_TRUE(area.isValid());
    // The working area is put on a small tmpfs, linked in place of Resources, and the session
    // report is run again with more and more room.
    if (!area.usesTmpfs())
        GTEST_SKIP() << "this process may not mount a second, small file system (tmpfs) for the working area";
    QDir(m_folder.filePath(QStringLiteral("Resources"))).removeRecursively();
    ASSERT_TRUE(QFile::link(area.path(), m_folder.filePath(QStringLiteral("Resources"))));
    SessionFixture fixture;
    // 300 students and six pictures of just over 100 KiB make the parts and copies big enough to
    // run out of room at several points.
    fixture.students = 300;
    m_data = sessionData(fixture);
    QStringList pictures;
    for (int q = 1; q <= 3; ++q) {
        for (const char *kind : {"Q", "C"}) {
            const QString name = QStringLiteral("L1309231102_%1%2.jpg").arg(QLatin1String(kind)).arg(q);
            QFile picture(imagesFolder() + QLatin1Char('/') + name);
            ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
            // Each picture gets q extra bytes and its kind as fill byte, so Q2 is 102402 bytes of
            // 'Q'.
            picture.write(QByteArray(100 * 1024 + q, kind[0]));
            pictures << QStringLiteral("xl/media/") + name;
        }
    }
    ASSERT_EQ(0, create(QStringLiteral("sessionSummary.xlsx"))) << MyReport::gErrorMsg.toStdString();
    // The file list of the unhindered run; every later success must give the same list.
    const QStringList whole = JlCompress::getFileList(delivered());
    for (const QString &picture : pictures)
        ASSERT_TRUE(whole.contains(picture)) << picture.toStdString();

    QList<int> failures;
    // free takes 16, 32 and so on up to 256 KiB, then steps by 128 KiB from 384 to 1792 KiB, 16 +
    // 12 = 28 runs.
    for (qint64 free = 16 * 1024; free <= 1792 * 1024; free += free < 256 * 1024 ? 16384 : 128 * 1024) {
        const QByteArray before = m_folder.readFile(QStringLiteral("Classes/Physics/Reports/sessionSummary.xlsx"));
        // The earlier run's working area would otherwise give its room back.
        QDir(excelFolder()).removeRecursively();
        // Room is limited only around create and released at once, so the checks and the next
        // removal have room.
        area.leaveFree(free);
        const int result = create(QStringLiteral("sessionSummary.xlsx"));
        area.release();
        // Either the whole workbook arrives or the earlier one stays byte for byte.
        if (result == 0) {
            EXPECT_EQ(whole, JlCompress::getFileList(delivered())) << free << " bytes free";
        } else {
            failures << result;
            EXPECT_EQ(before, m_folder.readFile(QStringLiteral("Classes/Physics/Reports/sessionSummary.xlsx")))
                << free << " bytes free, result " << result;
        }
    }
    // Over the range, both kinds of failure must occur: a picture copy and a workbook part that
    // ran out of room.
    EXPECT_TRUE(failures.contains(MyReport::ErrorCopy)) << "no picture copy ran out of room";
    EXPECT_TRUE(failures.contains(MyReport::ErrorMissingOutput)) << "no workbook part ran out of room";
}

TEST_F(MyExcelReportTest, WorkingAreaFollowsTheWorkingFolder)
{
    // The process's current folder plays no part.
    const QString elsewhere = m_folder.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    const QString previous = QDir::currentPath();
    // The current folder is set back right after the call and before any check, so a failed check
    // cannot leave later tests in elsewhere.
    QDir::setCurrent(elsewhere);
    const int result = create(QStringLiteral("sessionSummary.xlsx"));
    QDir::setCurrent(previous);
    EXPECT_EQ(0, result);
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath(QStringLiteral("Resources/Excel/report__.def.txt"))));
    // The definition file lands under m_folder's Resources, and no Resources folder appears under
    // the current folder.
    EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/Resources")));
}

} // namespace
