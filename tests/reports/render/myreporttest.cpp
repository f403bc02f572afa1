/*
 * Exercises MyReport's handling of definition files through a subclass whose hooks only log what
 * they receive. readReportDef turns a file into instruction lines, and performSteps hands each
 * line to processDefault, processCOPY_CMD or processNumberOfQuestions, which the subclass stores
 * as kind:line. Further tests cover the static appendError feeding what getLastError on an
 * instance reports, the ApplicationValues table with resolve, and renameRecursively on real files
 * in the fixture's temporary folder. The fixture's Progress is passed into every run, and its stop
 * flag lets a test end a run midway.
 */
#include "reporttestbase.h"

#include "reports/render/myreport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Records which operation each definition line reached.
class RecordingReport final : public MyReport
{
public:
    // The creation, setup and packaging hooks do nothing and return 0, so the only trace a run
    // leaves comes from the dispatch inside performSteps.
    int stepsRequiredToCreateReport(QString, QString, QString, QString, Progress *) override { return 0; }
    int createReport(QString, QString, QString, QString, QString, Progress *) override { return 0; }
    int setupWorkingArea(QString) override { return 0; }
    int createReportDefinitionFile(Progress *) override { return 0; }
    void processDefault(QString line, QString, Progress *progress) override { record(QStringLiteral("plain"), line, progress); }
    int processCOPY_CMD(QString line, Progress *progress) override
    {
        record(QStringLiteral("copy"), line, progress);
        return 0;
    }
    void zipFolder(QString) override {}
    void moveFolder(QString, QString) override {}
    void processNumberOfQuestions(QString line, QString, Progress *progress) override
    {
        record(QStringLiteral("question"), line, progress);
    }

    // Holds one entry per dispatched line, in dispatch order, such as "plain:last,line,here".
    QStringList calls;
    // At -1 this never equals a list size, so by default recording never stops a run.
    int stopAfter = -1;

private:
    // Setting stop once the count reaches stopAfter lets a test check that performSteps reads the
    // flag between lines; with stopAfter 3, the third record sets it.
    void record(const QString &kind, const QString &line, Progress *progress)
    {
        calls << kind + QLatin1Char(':') + line;
        if (calls.size() == stopAfter)
            progress->stop = true;
    }
};

class MyReportTest : public ReportTestBase
{
};

// Lines starting with "#" are dropped even after spaces or a tab, and so are blank lines with
// either line ending. Kept lines lose only their outer whitespace and keep their inner spaces. A
// missing file gives an empty list, and a file holding only comments dispatches nothing.
TEST_F(MyReportTest, ReadsOnlyInstructionLines)
{
    const QString path = m_folder.writeFile(QStringLiteral("def.txt"),
        "# comment\r\n\r\n   ## switched off, line\n  a.xsl,  d.xml,  out.xml  \n\t# indented comment\nlast,line,here");
    RecordingReport report;
    EXPECT_EQ((QList<QString>{QStringLiteral("a.xsl,  d.xml,  out.xml"), QStringLiteral("last,line,here")}),
              report.readReportDef(path));
    EXPECT_TRUE(report.readReportDef(m_folder.filePath(QStringLiteral("missing.txt"))).isEmpty());

    const QString comments = m_folder.writeFile(QStringLiteral("comments.txt"), "# a\n\n  # b\n");
    QList<QString> lines = report.readReportDef(comments);
    report.performSteps(lines, QString(), m_progress.get());
    EXPECT_TRUE(report.calls.isEmpty());
}

TEST_F(MyReportTest, DispatchesEachLineByKind)
{
    struct Case
    {
        const char *line;
        const char *kind;
    };
    // COPY_CMD is matched in any case and anywhere in the line but needs a blank after it.
    // NumberOfQuestions needs a count inside its parentheses and is matched in any case. COPY_CMD
    // wins when a line holds both, and every other line goes to processDefault.
    const Case cases[] = {
        {"COPY_CMD q1.  copy  (a.jpg)  to  (outrepaired/xl/media/a.jpg)", "copy"},
        {"x copy_cmd anywhere", "copy"},
        {"COPY_CMDnoblank (a) (b)", "plain"},
        {"s.xsl, d.xml, o%1.xml, param-QN-%1, beginwithsheet(2), NumberOfQuestions(3), QuestionList(q1.)", "question"},
        {"s.xsl, d.xml, o%1.xml, param-QN-%1, beginwithsheet(2), numberofquestions(12), QuestionList(q1.)", "question"},
        {"s.xsl, d.xml, o.xml, NumberOfQuestions()", "plain"},
        {"COPY_CMD both NumberOfQuestions(3)", "copy"},
        {"root_xl_workbook.xml.xsl,  Session_01data.xml,  outrepaired/xl/workbook.xml", "plain"},
    };
    QList<QString> lines;
    QStringList expected;
    for (const Case &c : cases) {
        lines << QString::fromLatin1(c.line);
        expected << QString::fromLatin1(c.kind) + QLatin1Char(':') + QString::fromLatin1(c.line);
    }
    RecordingReport report;
    report.performSteps(lines, QStringLiteral("base"), m_progress.get());
    EXPECT_EQ(expected, report.calls);
}

// Stop is set by the third of ten lines, so exactly three calls are recorded and no error is left
// behind.
TEST_F(MyReportTest, StopEndsTheLinesWithoutAnError)
{
    QList<QString> lines;
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("t%1.xsl, d.xml, o.xml").arg(i);
    RecordingReport report;
    report.resetLastError();
    report.stopAfter = 3;
    report.performSteps(lines, QString(), m_progress.get());
    EXPECT_EQ(3, report.calls.size());
    // Seeded with 99, so reading 0 afterwards proves getLastError wrote the code.
    int code = 99;
    EXPECT_TRUE(report.getLastError(&code).isEmpty());
    EXPECT_EQ(0, code);

    // m_progress still carries the stop set by the first run, so this second report dispatches
    // none of the lines.
    RecordingReport stopped;
    stopped.performSteps(lines, QString(), m_progress.get());
    EXPECT_TRUE(stopped.calls.isEmpty());
}

// Texts join in call order, while the code returned is the last one appended: -3, not -21.
TEST_F(MyReportTest, ErrorTextsAccumulateUntilReset)
{
    RecordingReport report;
    report.resetLastError();
    MyReport::appendError(-21, QStringLiteral("Error: setupWorkingArea = -21\n"));
    MyReport::appendError(-3, QStringLiteral("Error: createReportDefinitionFile = -3\n"));
    int code = 0;
    EXPECT_EQ(QStringLiteral("Error: setupWorkingArea = -21\nError: createReportDefinitionFile = -3\n"),
              report.getLastError(&code));
    EXPECT_EQ(-3, code);
    report.resetLastError();
    EXPECT_TRUE(report.getLastError(&code).isEmpty());
    EXPECT_EQ(0, code);
}

TEST_F(MyReportTest, ApplicationValues)
{
    const QMap<QString, QString> values = MyReport::ApplicationValues();
    EXPECT_EQ(QStringLiteral("./Resources/Excel"), values.value(QStringLiteral("ReportPath")));
    EXPECT_EQ(QStringLiteral("report__.def.txt"), values.value(QStringLiteral("ReportDefOutFile")));
    EXPECT_EQ(QStringLiteral(":/Reports/Excel/rpt_StudentSummary_xslt.zip"), values.value(QStringLiteral("studentSummary.xlsx")));
    EXPECT_EQ(QStringLiteral("tbd"), values.value(QStringLiteral("tbd01")));
    // The expected result is the relative path joined onto the fixture folder.
    EXPECT_EQ(m_folder.filePath(QStringLiteral("Resources/Excel")), MyReport::resolve(QStringLiteral("./Resources/Excel")));
}

TEST_F(MyReportTest, RenameRecursively)
{
    m_folder.writeFile(QStringLiteral("a.txt"), "a");
    m_folder.writeFile(QStringLiteral("b.txt"), "b");
    // An existing target file makes the rename fail, and both files keep their contents.
    EXPECT_FALSE(MyReport::renameRecursively(m_folder.filePath(QStringLiteral("a.txt")), m_folder.filePath(QStringLiteral("b.txt"))));
    EXPECT_EQ(QByteArray("a"), m_folder.readFile(QStringLiteral("a.txt")));
    EXPECT_EQ(QByteArray("b"), m_folder.readFile(QStringLiteral("b.txt")));

    m_folder.writeFile(QStringLiteral("tree/one.txt"), "1");
    m_folder.writeFile(QStringLiteral("tree/sub/two.txt"), "2");
    m_folder.writeFile(QStringLiteral("tree/sub/.hidden"), "h");
    // A whole tree moves, hidden files included. The emptied source folders stay in place and are
    // not deleted.
    ASSERT_TRUE(MyReport::renameRecursively(m_folder.filePath(QStringLiteral("tree")), m_folder.filePath(QStringLiteral("moved"))));
    EXPECT_EQ(QByteArray("1"), m_folder.readFile(QStringLiteral("moved/one.txt")));
    EXPECT_EQ(QByteArray("2"), m_folder.readFile(QStringLiteral("moved/sub/two.txt")));
    EXPECT_EQ(QByteArray("h"), m_folder.readFile(QStringLiteral("moved/sub/.hidden")));
    EXPECT_TRUE(QFileInfo(m_folder.filePath(QStringLiteral("tree/sub"))).isDir());
    EXPECT_TRUE(QDir(m_folder.filePath(QStringLiteral("tree/sub"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    m_folder.writeFile(QStringLiteral("other/x.txt"), "x");
    // A target whose parent folders do not exist fails, and the source file stays where it was.
    EXPECT_FALSE(MyReport::renameRecursively(m_folder.filePath(QStringLiteral("other")), m_folder.filePath(QStringLiteral("no/such/place"))));
    EXPECT_EQ(QByteArray("x"), m_folder.readFile(QStringLiteral("other/x.txt")));
}

} // namespace
