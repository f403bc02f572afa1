/*
 * Exercises the HTML report maker, which delivers a top page baseName.htm and a companion folder
 * baseName_files into destination(). Tests run whole reports through create, swap in template
 * archives built by useArchive, or call setupWorkingArea and processCOPY_CMD directly. They then
 * compare the shared MyReport::gErrorMsg, gErrorNo and progress state with the files that filesIn
 * and delivered find. Across success, stop and failure they check two things: the Resources/Html
 * working folder is gone, and the destination holds either the whole new report or the earlier one
 * unchanged. The tmpfs tests do this with little room in the working area or in the destination.
 */
#include "reporttestbase.h"

#include "reports/render/myhtmlreport.h"
#include "support/nearlyfullfolder.h"
#include "support/readonlyfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <JlCompress.h>

namespace {

// Base name for the top page and its companion folder when a test passes no other.
const QString base = QStringLiteral("Session_Report_Lecture_1");

// Lists the direct entries of one folder, hidden ones and subfolders included, sorted by name in
// case-sensitive order so lists compare as they stand; it does not descend.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Every file of a delivered report (top page and companion folder) with its
// bytes, and the hidden names a delivery may leave behind.
QMap<QString, QByteArray> delivered(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Names are relative to the folder, such as Session_Report_Lecture_1_files/sheet1.htm.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        // Every .xml file is left out, which covers the data file kept in the destination and
        // filelist.xml, as is any file named .filler.
        if (name.endsWith(QLatin1String(".xml")) || name == QLatin1String(".filler"))
            continue;
        QFile file(path);
        // An unreadable file is recorded with a marker rather than dropped, so it still shows up
        // as a difference.
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// Builds 150 KiB whose bytes depend on the seed and stay below 251; seed 2 starts 2, 33, 64.
QByteArray bigPicture(int seed)
{
    QByteArray bytes(150 * 1024, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 31 + seed) % 251);
    return bytes;
}

// One MyHtmlReport is kept for the whole test, so later calls see what earlier calls left in the
// shared state.
class MyHtmlReportTest : public ReportTestBase
{
protected:
    void SetUp() override
    {
        ReportTestBase::SetUp();
        m_data = sessionData();
    }

    // The output is baseName + ".htm" and baseName is passed again as the last name; returns 0 on
    // success or the error code.
    int create(const QString &name = QStringLiteral("sessionSummary.htm"), const QString &baseName = base)
    {
        return m_maker.createReport(name, destination(), m_data, baseName + QStringLiteral(".htm"), baseName,
                                    m_progress.get());
    }
    QString top(const QString &baseName = base) const { return destination() + QLatin1Char('/') + baseName + ".htm"; }
    QString companion(const QString &baseName = base) const
    {
        return destination() + QLatin1Char('/') + baseName + "_files";
    }
    // Working folder that the tests check is gone after runs, whether they failed or not.
    QString htmlFolder() const { return m_folder.filePath(QStringLiteral("Resources/Html")); }

    // A template archive of our own: Report.xsl writes the given definition
    // lines; "page.xsl" writes "page for <filename>".
    void useArchive(const QString &key, const QString &definition)
    {
        const QString stage = m_folder.filePath(QStringLiteral("stage"));
        // Emptied first so files from an earlier call in the same test do not end up in the new
        // archive.
        QDir(stage).removeRecursively();
        // The definition is HTML-escaped before going inside xsl:text, so any < or & in a line
        // keeps the stylesheet well-formed; the text output writes the original characters back.
        m_folder.writeFile(QStringLiteral("stage/Report.xsl"),
                           QStringLiteral("<?xml version=\"1.0\"?>\n"
                                          "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                                          "<xsl:output method=\"text\"/>\n"
                                          "<xsl:template match=\"/\"><xsl:text>%1</xsl:text></xsl:template>\n"
                                          "</xsl:stylesheet>\n")
                               .arg(definition.toHtmlEscaped())
                               .toUtf8());
        m_folder.writeFile(QStringLiteral("stage/page.xsl"),
                           "<?xml version=\"1.0\"?>\n"
                           "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                           "<xsl:output method=\"text\"/><xsl:param name=\"filename\" select=\"'none'\"/>\n"
                           "<xsl:template match=\"/\">page for <xsl:value-of select=\"$filename\"/></xsl:template>\n"
                           "</xsl:stylesheet>\n");
        m_folder.writeFile(QStringLiteral("stage/extra.css"), "td {}");
        const QString archive = m_folder.filePath(QStringLiteral("custom.zip"));
        QFile::remove(archive);
        ASSERT_TRUE(JlCompress::compressDir(archive, stage));
        // The next create for this key uses this archive in place of the built-in one.
        MyReport::App.insert(key, archive);
    }

    MyHtmlReport m_maker;
    QString m_data;
};

// Unlike the Excel names, "studentsummary.htm" becomes studentSummary.htm. When two known names
// appear, sessionSummary.htm is returned. Unknown names pass unchanged.
TEST_F(MyHtmlReportTest, NormalisesReportNames)
{
    const char *const cases[][2] = {
        {"sessionSummary.htm", "sessionSummary.htm"},
        {"SESSIONSUMMARY.HTM", "sessionSummary.htm"},
        {"OVERALL_SUMMARY_REPORT.HTM", "overallSummary.htm"},
        {"x Overall_Summary_Report.htm", "overallSummary.htm"},
        {"studentsummary.htm", "studentSummary.htm"},
        {"sessionSummary.htm studentSummary.htm", "sessionSummary.htm"},
        {"other.htm", "other.htm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QString::fromLatin1(c[1]), MyHtmlReport::normaliseReportName(QString::fromLatin1(c[0]))) << c[0];
}

TEST_F(MyHtmlReportTest, ErrorCodesAndTexts)
{
    // weekly.htm is not a known report, so setup fails with -1.
    EXPECT_EQ(-1, create(QStringLiteral("weekly.htm")));
    EXPECT_EQ(QStringLiteral("Error: setupWorkingArea = -1\n"), MyReport::gErrorMsg);
    EXPECT_EQ(-1, MyReport::gErrorNo);

    MyReport::App.insert(QStringLiteral("sessionSummary.htm"), QStringLiteral(":/Reports/Html/none.zip"));
    EXPECT_EQ(-21, create());
    EXPECT_EQ(QStringLiteral("Error: setupWorkingArea = -21\n"), MyReport::gErrorMsg);
    // Resetting App clears ImagesPath as well, so it is put back for the picture copies.
    MyReport::App = MyReport::ApplicationValues();
    MyReport::App.insert(QStringLiteral("ImagesPath"), imagesFolder());

    // A folder where the archive copy goes.
    QDir().mkpath(m_folder.filePath(QStringLiteral("Resources/HtmlReport_xyz/x")));
    // A folder stands where the archive copy goes, so the copy fails with -20 and a message that
    // opens with the QFile text.
    EXPECT_EQ(-20, create());
    EXPECT_TRUE(MyReport::gErrorMsg.startsWith(QStringLiteral("QFile "))) << MyReport::gErrorMsg.toStdString();
    EXPECT_TRUE(MyReport::gErrorMsg.endsWith(QStringLiteral("Error: setupWorkingArea = -20\n")));
    EXPECT_EQ(-20, MyReport::gErrorNo);
    QDir(m_folder.filePath(QStringLiteral("Resources/HtmlReport_xyz"))).removeRecursively();

    // Data that is not XML: the definition run fails.
    m_data = m_folder.writeFile(QStringLiteral("bad.xml"), "not xml");
    // The failing code is not fixed here, so the message is checked against whatever code came
    // back; no top page and no working folder may remain.
    const int failed = create();
    EXPECT_NE(0, failed);
    EXPECT_EQ(QStringLiteral("Error: createReportDefinitionFile = %1\n").arg(failed), MyReport::gErrorMsg);
    EXPECT_FALSE(QFileInfo::exists(top()));
    EXPECT_FALSE(QFileInfo::exists(htmlFolder()));
}

TEST_F(MyHtmlReportTest, SessionSummaryPageSet)
{
    ASSERT_EQ(0, create()) << MyReport::gErrorMsg.toStdString();
    EXPECT_TRUE(MyReport::gErrorMsg.isEmpty());
    EXPECT_EQ(destination(), MyReport::App.value(QStringLiteral("ReportDestination")));
    // Three questions give a C and a Q picture each, sheet1 plus one sheet per question, the
    // stylesheet, the tab strip and filelist.xml, in name order.
    const QStringList expected{QStringLiteral("L1309231102_C1.jpg"), QStringLiteral("L1309231102_C2.jpg"),
                               QStringLiteral("L1309231102_C3.jpg"), QStringLiteral("L1309231102_Q1.jpg"),
                               QStringLiteral("L1309231102_Q2.jpg"), QStringLiteral("L1309231102_Q3.jpg"),
                               QStringLiteral("filelist.xml"),       QStringLiteral("sheet1.htm"),
                               QStringLiteral("sheet2.htm"),         QStringLiteral("sheet3.htm"),
                               QStringLiteral("sheet4.htm"),         QStringLiteral("stylesheet.css"),
                               QStringLiteral("tabstrip.htm")};
    EXPECT_EQ(expected, filesIn(companion()));
    const QString topPage = QString::fromUtf8(m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm"));
    EXPECT_TRUE(topPage.contains(base + "_files/sheet1.htm")) << topPage.toStdString();
    EXPECT_TRUE(topPage.contains(base + "_files/tabstrip.htm"));
    // The delivered top page must hold no script element.
    EXPECT_FALSE(topPage.contains(QStringLiteral("<script"), Qt::CaseInsensitive));

    // The file list names exactly what the folder holds.
    const QString list = QString::fromUtf8(m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base
                                                             + "_files/filelist.xml"));
    EXPECT_TRUE(list.contains(QStringLiteral("HRef=\"../%1.htm\"").arg(base))) << list.toStdString();
    for (const QString &name : expected)
        EXPECT_TRUE(list.contains(QStringLiteral("HRef=\"%1\"").arg(name))) << name.toStdString();
    // 13 files plus the link back to the top page make 14 HRef entries.
    EXPECT_EQ(expected.size() + 1, list.count(QStringLiteral("HRef=")));

    // The working folder is gone; the archive copy stays.
    EXPECT_FALSE(QFileInfo::exists(htmlFolder()));
    // The working folder is removed while the archive copy stays in Resources as a file.
    EXPECT_TRUE(QFileInfo(m_folder.filePath(QStringLiteral("Resources/HtmlReport_xyz"))).isFile());
    EXPECT_TRUE(filesIn(destination()).filter(QStringLiteral(".new")).isEmpty());
    EXPECT_TRUE(filesIn(destination()).filter(QStringLiteral(".old")).isEmpty());
}

TEST_F(MyHtmlReportTest, StudentAndOverallMakeOnlyTheTopPage)
{
    struct Case {
        const char *report;
        const char *base;
    };
    // For each report the data fixture is written to a file named after the base. The run must
    // leave the top page and an empty companion folder.
    for (const Case &c : {Case{"studentSummary.htm", "Student_Summary_Report"},
                          Case{"Overall_Summary_Report.htm", "Overall_Summary_Report"}}) {
        const QString baseName = QString::fromLatin1(c.base);
        m_data = QString::fromLatin1(c.report).startsWith(QLatin1String("student"))
                     ? ReportFixtures::writeStudentSummary(dataFile(baseName + ".xml"), StudentFixture())
                     : ReportFixtures::writeOverallSummary(dataFile(baseName + ".xml"), OverallFixture());
        ASSERT_EQ(0, create(QString::fromLatin1(c.report), baseName)) << MyReport::gErrorMsg.toStdString();
        EXPECT_TRUE(QFileInfo(top(baseName)).isFile());
        EXPECT_TRUE(QFileInfo(companion(baseName)).isDir());
        EXPECT_TRUE(filesIn(companion(baseName)).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(htmlFolder()));
    }
}

TEST_F(MyHtmlReportTest, SecondRunReplacesTopPageAndWholeFolder)
{
    ASSERT_EQ(0, create());
    m_folder.writeFile(QStringLiteral("Classes/Physics/Reports/") + base + "_files/only-first.txt", "old");
    m_folder.writeFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm", "old top page");
    SessionFixture fewer;
    // With one question the second run makes only sheet1 and sheet2. sheet3 and only-first.txt
    // must vanish, so the folder is replaced whole rather than merged, and the hand-written top
    // page is overwritten.
    fewer.questions = 1;
    m_data = sessionData(fewer);
    ASSERT_EQ(0, create());
    const QStringList files = filesIn(companion());
    EXPECT_FALSE(files.contains(QStringLiteral("only-first.txt")));
    EXPECT_FALSE(files.contains(QStringLiteral("sheet3.htm")));
    EXPECT_TRUE(files.contains(QStringLiteral("sheet2.htm")));
    EXPECT_NE(QByteArray("old top page"), m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm"));
}

TEST_F(MyHtmlReportTest, StopDuringTheStepsKeepsTheExistingReport)
{
    ASSERT_EQ(0, create());
    const QByteArray earlierTop = m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm");
    const QStringList earlierFiles = filesIn(companion());
    m_folder.writeFile(QStringLiteral("Classes/Physics/Reports/") + base + "_files/mine.txt", "kept");

    const qint64 start = m_progress->value();
    QTimer stopper;
    stopper.setInterval(0);
    // A zero-interval timer fires only while the event loop runs; it sets stop once four steps
    // have been counted.
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (m_progress->value() >= start + 4)
            m_progress->stop = true;
    });
    stopper.start();
    EXPECT_EQ(-1, create());
    stopper.stop();
    EXPECT_TRUE(m_progress->stop);
    // A stop is not reported as an error: gErrorMsg stays empty though the run returns -1.
    EXPECT_TRUE(MyReport::gErrorMsg.isEmpty());
    EXPECT_EQ(earlierTop, m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm"));
    // The earlier folder plus the hand-made mine.txt must be as it was; sorted to match filesIn's
    // order.
    QStringList withMine = earlierFiles + QStringList{QStringLiteral("mine.txt")};
    withMine.sort();
    EXPECT_EQ(withMine, filesIn(companion()));
    EXPECT_FALSE(QFileInfo::exists(htmlFolder()));

    // A stop before the definition run.
    EXPECT_EQ(-1, create());
    // stop is still set from the first run, so this run fails before its definition step and still
    // removes the working folder.
    EXPECT_EQ(QStringLiteral("Error: createReportDefinitionFile = -1\n"), MyReport::gErrorMsg);
    EXPECT_FALSE(QFileInfo::exists(htmlFolder()));
}

TEST_F(MyHtmlReportTest, UndeliverableReportIsAFailureAndKeepsTheOldOne)
{
    // The destination folder does not exist.
    const int missing = m_maker.createReport(QStringLiteral("sessionSummary.htm"), m_folder.filePath("nowhere"), m_data,
                                             base + ".htm", base, m_progress.get());
    // A missing destination fails at moveFolder with -31 and still removes the working folder.
    EXPECT_EQ(MyHtmlReport::ErrorDelivery, missing);
    EXPECT_TRUE(MyReport::gErrorMsg.endsWith(QStringLiteral("Error: moveFolder = -31\n")));
    EXPECT_FALSE(QFileInfo::exists(htmlFolder()));

    // A destination that cannot be written.
    ASSERT_EQ(0, create());
    const QByteArray earlier = m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm");
    const QStringList earlierFiles = filesIn(companion());
    {
        ReadOnlyFolder locked(destination());
        ASSERT_TRUE(locked.isReadOnly());
        // A read-only destination gives ErrorDelivery both as the result and in gErrorNo.
        EXPECT_EQ(MyHtmlReport::ErrorDelivery, create());
        EXPECT_EQ(MyHtmlReport::ErrorDelivery, MyReport::gErrorNo);
    }
    EXPECT_EQ(earlier, m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm"));
    EXPECT_EQ(earlierFiles, filesIn(companion()));
    // Only the earlier top page, the data file and the companion folder remain, so the failed
    // delivery left nothing staged beside them.
    EXPECT_EQ((QStringList{base + ".htm", QStringLiteral("Session_Report_Lecture_1.xml"), base + "_files"}),
              filesIn(destination()));
    EXPECT_FALSE(QFileInfo::exists(htmlFolder()));
}

TEST_F(MyHtmlReportTest, DefinitionLinesAndCopies)
{
    const QString outside = m_folder.writeFile(QStringLiteral("private/secret.txt"), "secret");
    ReportFixtures::writePicture(imagesFolder() + QStringLiteral("/pic.jpg"));
    // The # line is skipped, and the two-field page line is a failed step that still lets the
    // report succeed. The copy from outside the images folder and the copy without a target yield
    // nothing, so the companion holds only extra.css, pic.jpg and sheet1.htm.
    useArchive(QStringLiteral("sessionSummary.htm"),
               QStringLiteral("# comment\n"
                              "page.xsl, d.xml, outrepaired/top.htm\n"
                              "page.xsl, d.xml, outrepaired/_files/sheet1.htm\n"
                              "page.xsl, d.xml\n"
                              "COPY_CMD .  copy  (extra.css)  to  (outrepaired/_files/extra.css)\n"
                              "COPY_CMD .  copy  (%1/pic.jpg)  to  (outrepaired/_files/pic.jpg)\n"
                              "COPY_CMD .  copy  (%2)  to  (outrepaired/_files/secret.txt)\n"
                              "COPY_CMD .  copy  (Report.xsl)\n")
                   .arg(imagesFolder(), outside));
    ASSERT_EQ(0, create()) << MyReport::gErrorMsg.toStdString();
    // outrepaired/top.htm becomes the delivered top page, and its filename parameter carries the
    // base name.
    EXPECT_EQ(QByteArray("page for ") + base.toUtf8(),
              m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm"));
    EXPECT_EQ((QStringList{QStringLiteral("extra.css"), QStringLiteral("pic.jpg"), QStringLiteral("sheet1.htm")}),
              filesIn(companion()));
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("Resources/escaped.css"))));
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("escaped.css"))));

    // Copy results, one by one.
    ASSERT_EQ(0, m_maker.setupWorkingArea(QStringLiteral("sessionSummary.htm")));
    // Without the COPY_CMD marker the line is not a copy: -1.
    EXPECT_EQ(-1, m_maker.processCOPY_CMD(QStringLiteral("copy (a) to (b)"), m_progress.get()));
    EXPECT_EQ(0, m_maker.processCOPY_CMD(QStringLiteral("COPY_CMD . copy (extra.css) to (outrepaired/_files/x.css)"),
                                         m_progress.get()));
    // A copy never overwrites.
    EXPECT_EQ(-2, m_maker.processCOPY_CMD(QStringLiteral("COPY_CMD . copy (page.xsl) to (outrepaired/_files/x.css)"),
                                          m_progress.get()));
    // The lowercase marker is still recognised, since the missing source gives -2 rather than -1.
    EXPECT_EQ(-2, m_maker.processCOPY_CMD(QStringLiteral("copy_cmd . copy (missing.css) to (outrepaired/_files/y.css)"),
                                          m_progress.get()));
    // With stop set, a copy that would otherwise succeed gives -3.
    m_progress->stop = true;
    EXPECT_EQ(-3, m_maker.processCOPY_CMD(QStringLiteral("COPY_CMD . copy (extra.css) to (outrepaired/_files/z.css)"),
                                          m_progress.get()));
}

TEST_F(MyHtmlReportTest, LineLeavingItsFolderOrNamingAForeignStylesheetFailsTheReport)
{
    ASSERT_EQ(0, create());
    const QByteArray earlier = m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm");
    const QStringList earlierFiles = filesIn(companion());
    // A stylesheet placed beside the reports folder, outside the working area.
    const QString foreign = m_folder.writeFile(QStringLiteral("Classes/Physics/foreign.xsl"),
                                               m_folder.readFile(QStringLiteral("stage/page.xsl")));
    // Places the climbing outputs could reach; none may exist after any run.
    const QStringList escapes{m_folder.filePath(QStringLiteral("escaped.htm")),
                              m_folder.filePath(QStringLiteral("Resources/escaped.htm")),
                              m_folder.filePath(QStringLiteral("Resources/Html/escaped.htm"))};
    // The lines cover outputs and copy targets that climb out of the working folder, on plain
    // lines and on question lines. They also cover foreign.xsl named by absolute or climbing path,
    // and the definition file report__.def.txt used as a stylesheet.
    const QStringList lines{
        QStringLiteral("page.xsl, d.xml, ../../escaped.htm"),
        QStringLiteral("page.xsl, d.xml, outrepaired/../escaped.htm"),
        QStringLiteral("page.xsl, d.xml, outrepaired/_files/../../../../escaped.htm"),
        QStringLiteral("page.xsl, d.xml, ../../escaped%1.htm, param-QN-%1, beginwithsheet(2), NumberOfQuestions(1), QuestionList(q1.)"),
        QStringLiteral("COPY_CMD .  copy  (extra.css)  to  (../../escaped.htm)"),
        QStringLiteral("COPY_CMD .  copy  (extra.css)  to  (outrepaired/../escaped.htm)"),
        QStringLiteral("%1, d.xml, outrepaired/_files/sheet1.htm").arg(foreign),
        QStringLiteral("../../Classes/Physics/foreign.xsl, d.xml, outrepaired/_files/sheet1.htm"),
        QStringLiteral("../../Classes/Physics/foreign.xsl, d.xml, outrepaired/_files/sheet%1.htm, param-QN-%1, "
                       "beginwithsheet(2), NumberOfQuestions(1), QuestionList(q1.)"),
        QStringLiteral("report__.def.txt, d.xml, outrepaired/_files/sheet1.htm"),
    };
    for (const QString &line : lines) {
        // The refused line comes after lines that would make a whole report.
        useArchive(QStringLiteral("sessionSummary.htm"),
                   QStringLiteral("page.xsl, d.xml, outrepaired/top.htm\n%1\n").arg(line));
        // Each such line makes processDefs fail with -32. The earlier delivered page and folder
        // must stay exactly as they were.
        EXPECT_EQ(MyReport::ErrorRefusedLine, create()) << line.toStdString();
        EXPECT_EQ(MyReport::ErrorRefusedLine, MyReport::gErrorNo);
        EXPECT_TRUE(MyReport::gErrorMsg.endsWith(QStringLiteral("Error: processDefs = -32\n")))
            << MyReport::gErrorMsg.toStdString();
        for (const QString &escaped : escapes)
            EXPECT_FALSE(QFileInfo::exists(escaped)) << line.toStdString();
        EXPECT_EQ(earlier, m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm"));
        EXPECT_EQ(earlierFiles, filesIn(companion()));
        EXPECT_FALSE(QFileInfo::exists(htmlFolder()));
    }
}

TEST_F(MyHtmlReportTest, DeliveryOntoASmallOtherFileSystemIsWholeOrKeepsTheEarlierReport)
{
    NearlyFullFolder other;
    ASSERT_TRUE(other.isValid());
    if (!other.usesTmpfs())
        GTEST_SKIP() << "this process may not mount a second, small file system (tmpfs) for the destination";
    // The whole new report, as it arrives on the course's own file system.
    ASSERT_EQ(0, create());
    // The reference report, delivered to the ordinary destination, has more than ten files.
    const QMap<QString, QByteArray> whole = delivered(destination());
    ASSERT_GT(whole.size(), 10);

    SessionFixture earlierFixture;
    earlierFixture.questions = 1;
    earlierFixture.imagesFolder = imagesFolder();
    // A one-question report with its own pictures, delivered afresh to the tmpfs target at the
    // start of each round, is what a failed delivery must leave behind.
    const QString earlierData = ReportFixtures::writeSessionSummary(dataFile(QStringLiteral("earlier.xml")), earlierFixture);
    const QString target = other.filePath(QStringLiteral("Reports"));
    QDir().mkpath(target);
    const auto make = [&](const QString &data) {
        return m_maker.createReport(QStringLiteral("sessionSummary.htm"), target, data, base + ".htm", base,
                                    m_progress.get());
    };
    QList<int> failures;
    // Seven amounts of free room from 8 KiB to 1 MiB, each limiting only the delivery of the full
    // report.
    for (const qint64 free : {8 * 1024, 32 * 1024, 64 * 1024, 96 * 1024, 128 * 1024, 192 * 1024, 1024 * 1024}) {
        ASSERT_EQ(0, make(earlierData)) << MyReport::gErrorMsg.toStdString();
        const QMap<QString, QByteArray> earlier = delivered(target);
        other.leaveFree(free);
        const int result = make(m_data);
        other.release();
        if (result == 0) {
            EXPECT_EQ(whole, delivered(target)) << free << " bytes free";
        } else {
            failures << result;
            EXPECT_EQ(MyHtmlReport::ErrorDelivery, result) << free << " bytes free";
            EXPECT_EQ(earlier, delivered(target)) << free << " bytes free";
            // The failure message names the target folder.
            EXPECT_TRUE(MyReport::gErrorMsg.contains(target)) << MyReport::gErrorMsg.toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(htmlFolder()));
    }
    // Too little room fails; enough room delivers.
    EXPECT_FALSE(failures.isEmpty());
    // Fewer than seven failures means at least one amount of room was enough.
    EXPECT_LT(failures.size(), 7);
}

TEST_F(MyHtmlReportTest, NearlyFullWorkingAreaNeverDeliversAPartialReport)
{
    NearlyFullFolder area;
    ASSERT_TRUE(area.isValid());
    if (!area.usesTmpfs())
        GTEST_SKIP() << "this process may not mount a second, small file system (tmpfs) for the working area";
    // The working area lives on the small file system; the pages and the
    // pictures are big.
    SessionFixture fixture;
    fixture.students = 300;
    m_data = sessionData(fixture);
    QDir(m_folder.filePath(QStringLiteral("Resources"))).removeRecursively();
    ASSERT_TRUE(QFile::link(area.path(), m_folder.filePath(QStringLiteral("Resources"))));
    for (int q = 1; q <= 3; ++q) {
        for (const char *kind : {"Q", "C"}) {
            QFile picture(imagesFolder() + QStringLiteral("/L1309231102_%1%2.jpg").arg(QLatin1String(kind)).arg(q));
            ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
            // Seeds run from 2 to 7 (Q1 2, C1 3, Q2 4, C2 5, Q3 6, C3 7), so all six pictures
            // differ.
            picture.write(bigPicture(q * 2 + (kind[0] == 'C')));
        }
    }
    ASSERT_EQ(0, create()) << MyReport::gErrorMsg.toStdString();
    const QMap<QString, QByteArray> whole = delivered(destination());
    QList<int> failures;
    // free takes 16 KiB and steps by 8 KiB up to 256 KiB, then by 128 KiB from 384 to 1792 KiB, 31
    // + 12 = 43 runs.
    for (qint64 free = 16 * 1024; free <= 1792 * 1024; free += free < 256 * 1024 ? 8192 : 128 * 1024) {
        area.leaveFree(free);
        const int result = create();
        area.release();
        // Whatever failed, the destination holds one whole report.
        EXPECT_EQ(whole, delivered(destination())) << free << " bytes free, result " << result;
        // Failure codes are collected to show both kinds of running out occur.
        if (result != 0)
            failures << result;
    }
    // At least one run must fail at a picture copy and at least one at a page that ran out of
    // room.
    EXPECT_TRUE(failures.contains(MyReport::ErrorCopy)) << "no picture copy ran out of room";
    EXPECT_TRUE(failures.contains(MyReport::ErrorMissingOutput)) << "no page ran out of room";
}

TEST_F(MyHtmlReportTest, MissingTopPageIsNotDelivered)
{
    ASSERT_EQ(0, create());
    const QByteArray earlier = m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm");
    // The archive makes only a companion page and no outrepaired/top.htm.
    useArchive(QStringLiteral("sessionSummary.htm"), QStringLiteral("page.xsl, d.xml, outrepaired/_files/sheet1.htm\n"));
    // With no top page made, delivery fails and the earlier top page stays.
    EXPECT_EQ(MyHtmlReport::ErrorDelivery, create());
    EXPECT_EQ(earlier, m_folder.readFile(QStringLiteral("Classes/Physics/Reports/") + base + ".htm"));
    // The earlier companion folder is untouched: tabstrip.htm from the first run is still there.
    EXPECT_TRUE(filesIn(companion()).contains(QStringLiteral("tabstrip.htm")));
}

} // namespace
