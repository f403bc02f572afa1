/*
 * Checks the overall summary report that is written as XML for a course. A fixture loads a
 * standard four-student course into a gradebook window, and each test writes the report for a list
 * of exported session files at a fixed date and time. The output is parsed by both libxml2 and
 * QDomDocument. The tests compare course figures, per-session values, the order of the leading
 * comments and the failure on a missing folder.
 */
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "gradebook/window/progress.h"
#include "reports/data/dloverallsummary.h"
#include "settings/tallyosettings.h"
#include "support/gradebookcourse.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLocale>

#include <libxml/parser.h>

#include <memory>

namespace {

class OverallSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed US English locale makes dates and decimals come out as 03/04/2015 and 0.67, as
        // the expected strings need.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        settings.setLMS(1);
        course.writeStandardCourse();
        window.reset(new GradebookWindow(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr, GradebookWindowServices{}));
        window->setLoadPollIntervalMs(1);
        // ASSERT stops the test during set-up if the course fails to load, so no test reads an
        // empty gradebook.
        ASSERT_TRUE(window->loadTableData(true));
        progress.reset(new Progress(&settings, nullptr, window.get()));
        path = folder.filePath(QStringLiteral("Overall_Summary_Report.xml"));
    }

    QDomDocument generate(const QList<Reports::ExportedReportFileNames> &logs, QByteArray *raw = nullptr)
    {
        DLOverallSummary summary(&settings, nullptr, window.get());
        // A fixed generation time keeps the genDT text the same on every run.
        summary.setCurrentDateTime(QDateTime(QDate(2015, 3, 4), QTime(14, 5, 7)));
        summary.setSessionReportFileLogs(logs);
        // Zero means the report was written; the course name is passed with blanks around it and
        // comes out trimmed.
        EXPECT_EQ(summary.generateXMLForCourse(path, QStringLiteral("  Biology  "), progress.get()), 0);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // libxml2, with network access turned off, gives a second, independent check that the
        // bytes are well-formed XML.
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), bytes.size(), "x.xml", nullptr, XML_PARSE_NONET);
        EXPECT_NE(doc, nullptr);
        xmlFreeDoc(doc);
        if (raw)
            *raw = bytes;
        QDomDocument dom;
        EXPECT_TRUE(dom.setContent(bytes));
        return dom;
    }

    // Declared before settings and course because members are built in declaration order and
    // course uses the folder's path. Likewise progress follows window, is built with it, and is
    // destroyed before it.
    TempWorkingFolder folder;
    TallyoSettings settings;
    GradebookCourse course{&settings, folder.filePath(QStringLiteral("Classes/Biology"))};
    std::unique_ptr<GradebookWindow> window;
    std::unique_ptr<Progress> progress;
    QString path;
};

TEST_F(OverallSummaryTest, EmptyListGivesZeroFigures)
{
    QByteArray raw;
    const QDomDocument dom = generate({}, &raw);
    EXPECT_TRUE(raw.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const QDomElement courseElement = dom.documentElement().firstChildElement(QStringLiteral("Course"));
    // With no sessions, counts are 0, averages 0.00 or 0%, and totals with nothing to sum show a
    // dash; nStud is 4, the students of the standard course.
    const QMap<QString, QString> expected = {{"name", "Biology"}, {"nStud", "4"}, {"sAvg", "0"}, {"qTotal", "0"},
                                             {"qAvg", "0"}, {"ppTotal", "0.00"}, {"ppAvg", "0.00"},
                                             {"sAvgAvg", "0.00"}, {"sAvgAvgPercent", "0%"}, {"sAvgTotal", "-"},
                                             {"sTotal", "-"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(courseElement.attribute(it.key()), it.value()) << it.key().toStdString();
    const QDomElement sessions = courseElement.firstChildElement(QStringLiteral("Sessions"));
    EXPECT_EQ(sessions.attribute(QStringLiteral("nSSN")), QStringLiteral("0"));
    EXPECT_TRUE(sessions.firstChild().isNull());
    // The Report element comes before Sessions as the Course element's first child element.
    const QDomElement report = courseElement.firstChildElement();
    EXPECT_EQ(report.tagName(), QStringLiteral("Report"));
    EXPECT_EQ(report.firstChildElement(QStringLiteral("Title")).text(), QStringLiteral("Overall Summary Report"));
    EXPECT_EQ(report.firstChildElement(QStringLiteral("genDT")).text(), QStringLiteral("Generated: 03/04/2015 14:05:07"));
}

TEST_F(OverallSummaryTest, CommentsComeFirstInOrder)
{
    const QDomDocument dom = generate({});
    QStringList comments;
    for (QDomNode node = dom.firstChild(); !node.isNull(); node = node.nextSibling())
        if (node.isComment())
            comments << node.toComment().data();
    // There are 28 comments at the top level of the document, each naming an element or attribute
    // and what it holds.
    ASSERT_EQ(comments.size(), 28);
    EXPECT_EQ(comments.first(), QStringLiteral("Root : Root Node"));
    EXPECT_EQ(comments.at(8), QStringLiteral("nSSN : Total number of sessions exported"));
    EXPECT_EQ(comments.at(10), QStringLiteral("nSSN : Session Name"));
    EXPECT_EQ(comments.last(), QStringLiteral("sAvgAvgPercent : Session Average Average for course in percentage format"));
}

TEST_F(OverallSummaryTest, SessionsAndSums)
{
    // Each log names a session by index, with optional Excel and XML file names. Index 0 comes out
    // as Session 3 and index 2 as Session 1, and an empty name leaves fExcel or fXml empty.
    const QDomDocument dom = generate({{0, QStringLiteral("a.xlsx"), QStringLiteral("a.xml")}, {2, {}, {}}});
    const QDomElement courseElement = dom.documentElement().firstChildElement(QStringLiteral("Course"));
    const QDomNodeList sessions = dom.elementsByTagName(QStringLiteral("Session"));
    ASSERT_EQ(sessions.size(), 2);
    QStringList children;
    for (QDomElement c = sessions.at(0).firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        children << c.tagName();
    EXPECT_EQ(children, QStringList({"nSSN", "cDT", "nStud", "nQst", "avg", "avgPercent", "pp", "fExcel", "fXml"}));
    const QDomElement first = sessions.at(0).toElement();
    const QDomElement second = sessions.at(1).toElement();
    struct Row
    {
        const char *child, *first, *second;
    };
    // Session 3 (newest): two voters, one right; Session 1: seven voters, five right.
    const Row rows[] = {{"nSSN", "Session 3", "Session 1"}, {"cDT", "9/30/13", "9/23/13"}, {"nStud", "2", "7"},
                        {"nQst", "1", "1"},  {"avg", "0.67", "0.81"}, {"avgPercent", "67%", "81%"},
                        {"pp", "3.00", "3.00"}, {"fExcel", "a.xlsx", ""}, {"fXml", "a.xml", ""}};
    for (const Row &row : rows) {
        EXPECT_EQ(first.firstChildElement(row.child).text(), QString::fromLatin1(row.first)) << row.child;
        EXPECT_EQ(second.firstChildElement(row.child).text(), QString::fromLatin1(row.second)) << row.child;
    }
    // Course figures from the two sessions: qTotal 2 is 1 + 1, and ppTotal 6.00 is 3.00 + 3.00,
    // with ppAvg 3.00. sAvgAvg 0.74 is the mean of 0.67 and 0.81. sAvg is 4 for 2 and 7 students,
    // a whole number even though their mean is 4.5.
    const QMap<QString, QString> expected = {{"sAvg", "4"}, {"qTotal", "2"}, {"qAvg", "1"}, {"ppTotal", "6.00"},
                                             {"ppAvg", "3.00"}, {"sAvgAvg", "0.74"}, {"sAvgAvgPercent", "74%"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(courseElement.attribute(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(dom.elementsByTagName(QStringLiteral("Sessions")).at(0).toElement().attribute(QStringLiteral("nSSN")),
              QStringLiteral("2"));
}

TEST_F(OverallSummaryTest, MissingFolderWritesNothing)
{
    DLOverallSummary summary(&settings, nullptr, window.get());
    const QString missing = folder.filePath(QStringLiteral("nowhere/Overall_Summary_Report.xml"));
    // The result -1 signals the failure, and no file is created in the folder that does not exist.
    EXPECT_EQ(summary.generateXMLForCourse(missing, QStringLiteral("Biology"), progress.get()), -1);
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
