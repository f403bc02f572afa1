/*
 * Builds workbooks from fixture data with the Excel report maker and checks them in three ways.
 * Parameterised suites for the session, student and overall summaries run an external Python check
 * through runWorkbookCheck, each with arguments describing the data. One test works out, from the
 * scores themselves, the results the session summary's formula cells must store, and passes them
 * to the script's "stored" mode. Another test reads the definition file in the Excel resources
 * folder, runs each stylesheet named there alone through libxslt, and compares the result byte for
 * byte with the part the maker left in that folder. WorkbookTest::makeAndCheck is the shared path
 * through the maker and the script. Because it writes to the static MyReport::App, one session
 * case changes state that every maker reads.
 */
#include "reporttestbase.h"

#include "reports/render/myexcelreport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cmath>
#include <vector>

namespace {

class WorkbookTest : public ReportTestBase
{
protected:
    // Makes the workbook, then opens and checks it with the script.
    void makeAndCheck(const QString &reportName, const QString &data, const QString &output,
                      const QStringList &checkArguments)
    {
        MyExcelReport maker;
        // The base name is empty here, unlike in the language test. A nonzero return fails at
        // once, with the maker's message.
        ASSERT_EQ(0, maker.createReport(reportName, destination(), data, output, QString(), m_progress.get()))
            << MyReport::gErrorMsg.toStdString();
        const QString workbook = destination() + QLatin1Char('/') + output;
        ASSERT_TRUE(QFileInfo::exists(workbook));
        // Setting TALLYO_KEEP_WORKBOOKS to a folder keeps a copy of each workbook for inspection.
        // QFile::copy does not overwrite a file that is already there.
        if (!qEnvironmentVariableIsEmpty("TALLYO_KEEP_WORKBOOKS"))
            QFile::copy(workbook, qEnvironmentVariable("TALLYO_KEEP_WORKBOOKS") + QLatin1Char('/') + output);
        QString text;
        // The script gets the workbook path first, then the report kind and key=value
        // expectations. Its output is shown only when it exits with a nonzero code.
        EXPECT_EQ(0, runWorkbookCheck(QStringList{workbook} + checkArguments, &text)) << text.toStdString();
    }
};

struct SessionCase
{
    const char *name;
    int students;
    int questions;
    int headerColumns;
    bool pictures;
    int specialNames;   // 1: a 300-character first name, 2: every question named alike
    // Cases built with six values leave this true, so only picturesOutsideCourse sets it.
    bool copyAllowed = true;    // false: the pictures lie outside the course's Images folder
};

class SessionWorkbookTest : public WorkbookTest, public ::testing::WithParamInterface<SessionCase>
{
};

TEST_P(SessionWorkbookTest, MatchesTheData)
{
    const SessionCase c = GetParam();
    SessionFixture fixture;
    fixture.students = c.students;
    fixture.questions = c.questions;
    fixture.headerColumns = c.headerColumns;
    fixture.pictures = c.pictures;
    if (c.specialNames == 1)
        fixture.questionNames << QString(300, QLatin1Char('N'));
    if (c.specialNames == 2) {
        for (int p = 0; p < c.questions; ++p)
            fixture.questionNames << QStringLiteral("Same name");
    }
    if (!c.copyAllowed)
        MyReport::App.insert(QStringLiteral("ImagesPath"), m_folder.filePath(QStringLiteral("Classes/Other/Images")));
    makeAndCheck(QStringLiteral("sessionSummary.xlsx"), sessionData(fixture), QStringLiteral("Session_Report.xlsx"),
                 {QStringLiteral("session"), QStringLiteral("students=%1").arg(c.students),
                  QStringLiteral("questions=%1").arg(c.questions), QStringLiteral("hdr=%1").arg(c.headerColumns),
                  QStringLiteral("pictures=%1").arg(c.pictures && c.copyAllowed ? 1 : 0),
                  QStringLiteral("longname=%1").arg(c.specialNames == 1 ? 1 : 0),
                  QStringLiteral("duplicate=%1").arg(c.specialNames == 2 ? 1 : 0)});
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionWorkbookTest,
                         ::testing::Values(SessionCase{"three", 3, 3, 3, true, 0},
                                           SessionCase{"noStudents", 0, 2, 3, true, 0},
                                           SessionCase{"noQuestions", 3, 0, 3, true, 0},
                                           SessionCase{"oneQuestion", 3, 1, 3, true, 0},
                                           SessionCase{"twoColumns", 3, 2, 2, true, 0},
                                           SessionCase{"noColumns", 3, 2, 0, true, 0},
                                           SessionCase{"missingPictures", 3, 2, 3, false, 0},
                                           SessionCase{"longName", 3, 2, 3, true, 1},
                                           SessionCase{"sameNames", 3, 3, 3, true, 2},
                                           SessionCase{"picturesOutsideCourse", 3, 2, 3, true, 0, false}),
                         [](const ::testing::TestParamInfo<SessionCase> &info) {
                             // The case name becomes the test name's suffix, so every name must be
                             // unique and made of letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

double round2(double x)
{
    // Rounds half away from zero to two decimals, for example 2.5 / 3 = 0.8333 becomes 0.83.
    return std::round(x * 100.0) / 100.0;
}

// What a numeric cell holds of a data text; false for text such as "(NR)".
bool numberOf(const QString &text, double *value)
{
    bool ok = false;
    *value = QString(text).remove(QLatin1Char(',')).toDouble(&ok);
    return ok;
}

QString storedArgument(const QString &sheet, const QString &cell, double value)
{
    // Produces one script argument such as "stored:Session - Summary!D22=2004". Seventeen
    // significant digits let the script read back exactly the same double.
    return QStringLiteral("stored:%1!%2=%3").arg(sheet, cell, QString::number(value, 'g', 17));
}

// The session summary's formula cells hold, as stored results, the values the
// formulas give, computed here from the scores themselves: a reader that does
// not recalculate shows the numbers one that does.
TEST_F(WorkbookTest, SessionSummaryStoresWhatItsFormulasGive)
{
    SessionFixture fixture;
    fixture.questions = 4;
    // The possible points include a thousands separator and a zero, which exercise both the comma
    // handling and the divide-by-zero branch below.
    fixture.possiblePoints = QStringList{QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("2,000.00"),
                              QStringLiteral("0.00")};
    fixture.scores = {
        {QStringLiteral("1.00"), QStringLiteral("2.00"), QStringLiteral("0.00"), QStringLiteral("(NR)")},
        {QStringLiteral("(NR)"), QStringLiteral("2.00"), QStringLiteral("2,000.00"), QStringLiteral("(NR)")},
        {QStringLiteral("0.50"), QStringLiteral("1.00"), QStringLiteral("1,500.00"), QStringLiteral("(NR)")},
        {QStringLiteral("1.00"), QStringLiteral("(NR)"), QStringLiteral("0.33"), QStringLiteral("(NR)")},
    };
    fixture.participation = QStringList{QStringLiteral("1.00"), QStringLiteral("0.00"), QStringLiteral("0.50"),
                             QStringLiteral("1.00")};
    fixture.students = fixture.scores.size();
    fixture.perf = QStringLiteral("2,003.00");
    fixture.part = QStringLiteral("1.00");
    fixture.avgPerf = QStringLiteral("3.00");
    fixture.avgPart = QStringLiteral("0.67");

    const QString summary = QStringLiteral("Session - Summary");
    QStringList expected;
    // The total possible points are the data's perf (2,003.00) plus part (1.00), which gives 2004.
    const double possibleTotal = 2003.0 + 1.0;
    // The average total is avgPerf plus avgPart: 3.00 + 0.67 = 3.67.
    const double averageTotal = round2(3.0 + 0.67);
    expected << storedArgument(summary, QStringLiteral("D22"), possibleTotal)
             << storedArgument(summary, QStringLiteral("D23"), averageTotal)
             << storedArgument(summary, QStringLiteral("D24"), averageTotal / possibleTotal)
             << storedArgument(summary, QStringLiteral("E24"), 3.0 / 2003.0)
             << storedArgument(summary, QStringLiteral("F24"), 0.67 / 1.0);
    for (int s = 0; s < fixture.students; ++s) {
        double performance = 0.0;
        for (const QString &text : fixture.scores.at(s)) {
            double value = 0.0;
            if (numberOf(text, &value))
                performance += value;
        }
        double participation = 0.0;
        numberOf(fixture.participation.at(s), &participation);
        // Student rows start at row 26. D holds performance plus participation and E holds
        // performance alone. For the first student that is 1 + 2 + 0 = 3, so D26 = 4 and E26 = 3.
        const int row = 26 + s;
        expected << storedArgument(summary, QStringLiteral("D%1").arg(row), performance + participation)
                 << storedArgument(summary, QStringLiteral("E%1").arg(row), performance);
    }
    for (int p = 0; p < fixture.questions; ++p) {
        double sum = 0.0;
        int count = 0;
        for (const QStringList &row : fixture.scores) {
            double value = 0.0;
            if (numberOf(row.at(p), &value)) {
                sum += value;
                ++count;
            }
        }
        // Only numeric scores count. Question 1 has 1.00, 0.50 and 1.00, which gives 2.5 / 3 =
        // 0.83. Question 4 is all "(NR)", so the sum is zero and the average is 0 rather than 0/0.
        const double average = sum == 0.0 ? 0.0 : round2(sum / count);
        double possible = 0.0;
        numberOf(fixture.possiblePoints.at(p), &possible);
        // Questions fill columns from G onward as single letters, which holds only while 'G' + p
        // stays at or below 'Z'.
        const QString column = QString(QLatin1Char('G' + p));
        expected << storedArgument(summary, column + QStringLiteral("23"), average)
                 << storedArgument(summary, column + QStringLiteral("24"), possible == 0.0 ? 0.0 : average / possible)
                 // Each question sheet's "Average %" from the data's average points (1.50).
                 << storedArgument(QStringLiteral("Question %1").arg(p + 1), QStringLiteral("B10"),
                                   possible == 0.0 ? 0.0 : 1.5 / possible);
    }
    makeAndCheck(QStringLiteral("sessionSummary.xlsx"), sessionData(fixture), QStringLiteral("Session_Report.xlsx"),
                 QStringList{QStringLiteral("stored")} + expected);
}

// What one stylesheet gives when libxslt runs it alone over the whole data
// file, as a command-line processor would; empty when the run fails.
QByteArray plainRun(const QString &stylesheet, const QString &data, const QByteArray &questionNumber)
{
    // The temporary UTF-8 array lives until the end of this full expression, so the pointer stays
    // valid for the call.
    xsltStylesheetPtr style = xsltParseStylesheetFile(reinterpret_cast<const xmlChar *>(stylesheet.toUtf8().constData()));
    // XML_PARSE_NONET keeps the parser from fetching anything over the network while it reads the
    // data.
    xmlDocPtr doc = xmlReadFile(data.toUtf8().constData(), nullptr, XML_PARSE_NONET);
    QByteArray out;
    if (style && doc) {
        // libxslt reads parameter values as XPath expressions, so the number is wrapped in quotes
        // to pass it as a string literal.
        const QByteArray value = '"' + questionNumber + '"';
        const char *params[] = {"QN", value.constData(), nullptr};
        // With an empty question number no parameters are passed, which is how the stylesheets
        // that run once are applied.
        xmlDocPtr result = xsltApplyStylesheet(style, doc, questionNumber.isEmpty() ? nullptr : params);
        xmlChar *bytes = nullptr;
        int length = 0;
        // The result is serialised through xsltSaveResultToString, so the stylesheet's own output
        // settings decide the bytes that are compared.
        if (result && xsltSaveResultToString(&bytes, &length, result, style) == 0 && bytes)
            out = QByteArray(reinterpret_cast<const char *>(bytes), length);
        xmlFree(bytes);
        xmlFreeDoc(result);
    }
    xmlFreeDoc(doc);
    if (style)
        xsltFreeStylesheet(style);
    return out;
}

struct PartsCase
{
    const char *name;
    int students;
    int questions;
    bool sameNames;
    bool pictures;
};

class SessionPartsTest : public WorkbookTest, public ::testing::WithParamInterface<PartsCase>
{
};

// Every part a stylesheet writes into the session workbook is, byte for byte,
// what that stylesheet gives run on its own over the whole data file: however
// the maker shares work between its runs, the workbook's content stays that.
TEST_P(SessionPartsTest, EveryPartIsWhatItsStylesheetGivesAlone)
{
    const PartsCase c = GetParam();
    SessionFixture fixture;
    fixture.students = c.students;
    fixture.questions = c.questions;
    fixture.pictures = c.pictures;
    for (int p = 0; c.sameNames && p < c.questions; ++p)
        fixture.questionNames << QStringLiteral("Same name");
    // Answers of every kind: none, a wrong one, a right one.
    for (int s = 0; s < c.students; ++s) {
        QStringList row;
        // Every third slot, counting by s + p, is "(NR)", and the rest alternate between "1.00"
        // and "0.00". For example s = 0 gives "(NR)", "1.00", "0.00" for the first three
        // questions.
        for (int p = 0; p < c.questions; ++p)
            row << ((s + p) % 3 == 0 ? QStringLiteral("(NR)") : QStringLiteral("%1.00").arg((s + p) % 2));
        fixture.scores << row;
    }
    const QString data = sessionData(fixture);
    MyExcelReport maker;
    ASSERT_EQ(0, maker.createReport(QStringLiteral("sessionSummary.xlsx"), destination(), data,
                                    QStringLiteral("Session_Report.xlsx"), QString(), m_progress.get()))
        << MyReport::gErrorMsg.toStdString();

    // Each line of the definition file names a stylesheet in field 0 and an output part in field
    // 2. Lines with at least seven fields stand for one run per listed question.
    QFile definition(excelFolder() + QStringLiteral("/report__.def.txt"));
    ASSERT_TRUE(definition.open(QIODevice::ReadOnly));
    const QRegularExpression listRx(QStringLiteral("QuestionList\\((.*)\\)"));
    const QRegularExpression beginRx(QStringLiteral("beginwithsheet\\((\\d+)\\)"));
    int compared = 0;
    for (const QString &raw : QString::fromUtf8(definition.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Blank lines, comment lines and COPY_CMD lines are skipped, so none of them is counted as
        // a stylesheet run.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("COPY_CMD")))
            continue;
        // Fields are split on commas, and any spaces around a comma are absorbed.
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s*,\\s*")));
        ASSERT_GE(fields.size(), 3) << line.toStdString();
        const QString stylesheet = excelFolder() + QLatin1Char('/') + fields.at(0);
        // (output, question number) of every run the line stands for.
        QList<QPair<QString, QByteArray>> runs;
        if (fields.size() < 7) {
            runs << qMakePair(fields.at(2), QByteArray());
        } else {
            const bool byPosition = fields.at(0).contains(QLatin1String("sheetN.xml.rels"));
            // For each run, the "%1" in the output name becomes a sheet number counted up from
            // beginwithsheet(n). For n = 2 and three listed questions, the parts are sheets 2, 3
            // and 4.
            const int first = beginRx.match(fields.at(4)).captured(1).toInt();
            int k = 0;
            // List items are separated by dots and empty items are skipped. Each item's first
            // character is dropped and the rest is read as a number, so an item "x3" gives 3.
            for (const QString &item : listRx.match(fields.at(6)).captured(1).split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
                const int n = item.mid(1).toInt();
                runs << qMakePair(QString(fields.at(2)).replace(QLatin1String("%1"), QString::number(first + k)),
                                  QByteArray::number(byPosition ? k + 1 : n));
                ++k;
            }
        }
        for (const auto &run : runs) {
            QFile part(excelFolder() + QLatin1Char('/') + run.first);
            ASSERT_TRUE(part.open(QIODevice::ReadOnly)) << run.first.toStdString();
            const QByteArray expected = plainRun(stylesheet, data, run.second);
            // An empty plainRun result means libxslt could not parse or apply the stylesheet,
            // which would make the comparison meaningless.
            ASSERT_FALSE(expected.isEmpty()) << run.first.toStdString();
            // The comparison is made on std::string, so a mismatch prints both texts in full.
            EXPECT_EQ(expected.toStdString(), part.readAll().toStdString()) << run.first.toStdString();
            ++compared;
        }
    }
    // The fixed parts, then four per question.
    EXPECT_EQ(5 + 4 * c.questions, compared);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionPartsTest,
                         ::testing::Values(PartsCase{"three", 3, 3, false, true},
                                           PartsCase{"sameNames", 5, 4, true, true},
                                           PartsCase{"missingPictures", 4, 2, false, false},
                                           PartsCase{"noStudents", 0, 2, false, true},
                                           PartsCase{"noQuestions", 3, 0, false, true}),
                         [](const ::testing::TestParamInfo<PartsCase> &info) {
                             return std::string(info.param.name);
                         });

struct StudentCase
{
    const char *name;
    int students;
    int sessions;
    int headerColumns;
};

class StudentWorkbookTest : public WorkbookTest, public ::testing::WithParamInterface<StudentCase>
{
};

TEST_P(StudentWorkbookTest, MatchesTheData)
{
    const StudentCase c = GetParam();
    StudentFixture fixture;
    fixture.students = c.students;
    fixture.sessions = c.sessions;
    fixture.headerColumns = c.headerColumns;
    // The student data is written into the destination folder under the report's name, and that
    // path is what the maker reads.
    const QString data = ReportFixtures::writeStudentSummary(dataFile(QStringLiteral("Student_Summary_Report.xml")), fixture);
    makeAndCheck(QStringLiteral("studentSummary.xlsx"), data, QStringLiteral("Student_Summary_Report.xlsx"),
                 {QStringLiteral("student"), QStringLiteral("students=%1").arg(c.students),
                  QStringLiteral("sessions=%1").arg(c.sessions), QStringLiteral("hdr=%1").arg(c.headerColumns)});
}

INSTANTIATE_TEST_SUITE_P(Cases, StudentWorkbookTest,
                         ::testing::Values(StudentCase{"threeColumns", 3, 2, 3},
                                           StudentCase{"twoColumns", 3, 2, 2},
                                           StudentCase{"noColumns", 3, 2, 0},
                                           StudentCase{"oneSession", 2, 1, 3},
                                           StudentCase{"noSessions", 2, 0, 3},
                                           StudentCase{"noStudents", 0, 2, 3}),
                         [](const ::testing::TestParamInfo<StudentCase> &info) {
                             return std::string(info.param.name);
                         });

struct OverallCase
{
    const char *name;
    int sessions;
    const char *quotedName;
};

class OverallWorkbookTest : public WorkbookTest, public ::testing::WithParamInterface<OverallCase>
{
};

TEST_P(OverallWorkbookTest, MatchesTheData)
{
    const OverallCase c = GetParam();
    OverallFixture fixture;
    fixture.sessions = c.sessions;
    fixture.quotedName = QString::fromUtf8(c.quotedName);
    const QString data = ReportFixtures::writeOverallSummary(dataFile(QStringLiteral("Overall_Summary_Report.xml")), fixture);
    QStringList arguments{QStringLiteral("overall"), QStringLiteral("sessions=%1").arg(c.sessions)};
    // An empty name sends no quoted= argument, so the script checks the quoted name only in the
    // case that has one.
    if (!fixture.quotedName.isEmpty())
        arguments << QStringLiteral("quoted=") + fixture.quotedName;
    // Here the template name and the output name are the same.
    makeAndCheck(QStringLiteral("Overall_Summary_Report.xlsx"), data, QStringLiteral("Overall_Summary_Report.xlsx"),
                 arguments);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverallWorkbookTest,
                         ::testing::Values(OverallCase{"twoSessions", 2, ""},
                                           OverallCase{"oneSession", 1, ""},
                                           OverallCase{"noSessions", 0, ""},
                                           // The name would end the formula's string early.
                                           OverallCase{"quoteInName", 2, "Quiz \",\"evil\")+HYPERLINK(\"x"}),
                         [](const ::testing::TestParamInfo<OverallCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
