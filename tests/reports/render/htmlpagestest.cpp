// The HTML reports as a browser shows them: every page set is made by the
// real maker and templates and loaded into QtWebKit.
#include "reporttestbase.h"

#include "reports/render/myhtmlreport.h"
#include "support/waitfor.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QUrl>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>

namespace {

// Builds report page sets with m_maker into destination() and loads them into m_page, an
// off-screen QWebPage, so the tests read the DOM and computed styles as WebKit lays them out.
// destination(), m_progress and m_folder come from ReportTestBase.
class HtmlPagesTest : public ReportTestBase
{
protected:
    // Makes the page set and returns the top page's path.
    QString make(const QString &report, const QString &baseName, const QString &data)
    {
        // The report is named by its template; the top page is "<baseName>.htm", and the tests
        // below find its sheets in "<baseName>_files".
        const int result = m_maker.createReport(report, destination(), data, baseName + QStringLiteral(".htm"),
                                                baseName, m_progress.get());
        // A nonzero result is reported but not fatal, and the path is still returned; loading it
        // then fails if nothing was written.
        EXPECT_EQ(0, result) << MyReport::gErrorMsg.toStdString();
        return destination() + QLatin1Char('/') + baseName + QStringLiteral(".htm");
    }

    bool load(const QString &path)
    {
        // The spy is attached before load() starts so a loadFinished emitted early is still
        // counted.
        QSignalSpy finished(&m_page, &QWebPage::loadFinished);
        m_page.mainFrame()->load(QUrl::fromLocalFile(path));
        // True only if a loadFinished arrived within waitFor's limit and its first argument, the
        // success flag, is true. The && short-circuits, so finished.at(0) is read only when at
        // least one signal was caught.
        return waitFor([&finished] { return finished.count() > 0; }, 20000) && finished.at(0).at(0).toBool();
    }

    // Trimmed plain text per element, in document order; empty cells become empty strings, matched
    // by QString() in the expected lists.
    static QStringList texts(const QWebElementCollection &elements)
    {
        QStringList list;
        for (const QWebElement &e : elements)
            list << e.toPlainText().trimmed();
        return list;
    }

    // Reads computed style, so colour and weight set by classes or stylesheets count, not just
    // inline styles. Colour must serialize exactly as "rgb(255, 0, 0)". Weight passes as "bold" or
    // a number of at least 700: "700" gives true, "normal" gives toInt() 0 and false.
    static bool boldRed(const QWebElement &e)
    {
        const QString weight = e.styleProperty(QStringLiteral("font-weight"), QWebElement::ComputedStyle);
        return e.styleProperty(QStringLiteral("color"), QWebElement::ComputedStyle) == QLatin1String("rgb(255, 0, 0)")
               && (weight == QLatin1String("bold") || weight.toInt() >= 700);
    }

    // The cells of the table row whose first non-empty cell text is label.
    static QWebElementCollection row(const QWebFrame *frame, const QString &label)
    {
        // Rows are scanned in document order, and for each row only its first non-empty cell is
        // compared; the break skips the rest of the row. The first matching row wins, and all of
        // its cells are returned, leading empty ones included, so callers' indexes count from the
        // row's first cell.
        for (const QWebElement &tr : frame->findAllElements(QStringLiteral("tr"))) {
            for (const QWebElement &td : tr.findAll(QStringLiteral("td"))) {
                const QString text = td.toPlainText().trimmed();
                if (text.isEmpty())
                    continue;
                if (text == label)
                    return tr.findAll(QStringLiteral("td"));
                break;
            }
        }
        // No match gives an empty collection, so count() is 0, which
        // SessionWithoutStudentsOrPictures relies on.
        return QWebElementCollection();
    }

    // Both live for the whole test, so a second make() into the same folder followed by load()
    // shows the new pages.
    MyHtmlReport m_maker;
    QWebPage m_page;
};

// Four questions but only one name, so the rest take "Question N" titles. The name holds markup
// and an ampersand; every expected text repeats it literally, showing it is displayed as text
// rather than parsed.
TEST_F(HtmlPagesTest, SessionSummaryFramesetTabsAndSheet)
{
    SessionFixture fixture;
    fixture.questions = 4;
    fixture.questionNames = QStringList{QStringLiteral("<b>Q1 & co</b>")};
    const QString topPage = make(QStringLiteral("sessionSummary.htm"), QStringLiteral("Session_Report_Lecture_1"),
                                 sessionData(fixture));
    ASSERT_TRUE(load(topPage));
    const QList<QWebFrame *> frames = m_page.mainFrame()->childFrames();
    ASSERT_EQ(2, frames.size());
    EXPECT_EQ(QStringLiteral("frSheet"), frames.at(0)->frameName());
    EXPECT_EQ(QStringLiteral("frTabs"), frames.at(1)->frameName());
    QWebFrame *sheet = frames.at(0);
    QWebFrame *tabs = frames.at(1);
    // The child frames' content is polled instead of assumed present once load() returns for the
    // frameset.
    ASSERT_TRUE(waitFor([sheet, tabs] {
        return !sheet->findFirstElement(QStringLiteral("td.title")).isNull()
               && !tabs->findFirstElement(QStringLiteral("a")).isNull();
    }, 20000));
    EXPECT_TRUE(sheet->baseUrl().toString().endsWith(QStringLiteral("Session_Report_Lecture_1_files/sheet1.htm")))
        << sheet->baseUrl().toString().toStdString();

    // The tab strip: the summary first, then one tab per question by position.
    const QWebElementCollection links = tabs->findAllElements(QStringLiteral("a"));
    // Summary tab first, then questions by position: five tabs for four questions.
    EXPECT_EQ((QStringList{QStringLiteral("Session - Summary"), QStringLiteral("<b>Q1 & co</b>"),
                           QStringLiteral("Question 2"), QStringLiteral("Question 3"), QStringLiteral("Question 4")}),
              texts(links));
    // Tab i opens sheet i+1 in the frSheet frame, so the tab strip stays in place; for example tab
    // 0 opens sheet1.htm, the summary.
    for (int i = 0; i < links.count(); ++i) {
        EXPECT_EQ(QStringLiteral("sheet%1.htm").arg(i + 1), links.at(i).attribute(QStringLiteral("href")));
        EXPECT_EQ(QStringLiteral("frSheet"), links.at(i).attribute(QStringLiteral("target")));
    }

    // The summary sheet.
    EXPECT_EQ(QStringLiteral("Lecture 1- Summary"), sheet->findFirstElement(QStringLiteral("td.title")).toPlainText());
    // Label in cell 0, value in cell 1, and the legend heading in cell 3 of the same row.
    EXPECT_EQ(QStringLiteral("5"), row(sheet, QStringLiteral("Number of Students in Course")).at(1).toPlainText());
    EXPECT_EQ(QStringLiteral("Legend"), row(sheet, QStringLiteral("Number of Students in Course")).at(3).toPlainText());
    const QWebElementCollection possible = row(sheet, QStringLiteral("Possible Points"));
    // Two empty cells first, so the label falls in the third column and values start under Total.
    // The totals agree: 1,240.00 performance plus 10.00 participation is 1,250.00.
    EXPECT_EQ((QStringList{QString(), QString(), QStringLiteral("Possible Points"), QStringLiteral("1,250.00"),
                           QStringLiteral("1,240.00"), QStringLiteral("10.00"), QStringLiteral("1,000.00"),
                           QStringLiteral("2.00"), QStringLiteral("2.00"), QStringLiteral("2.00")}),
              texts(possible));
    // Cell 3, under Total, shows "-"; cell 6 shows the first question's start time.
    EXPECT_EQ(QStringLiteral("-"), row(sheet, QStringLiteral("Start Time")).at(3).toPlainText());
    EXPECT_EQ(QStringLiteral("11:02:10 AM"), row(sheet, QStringLiteral("Start Time")).at(6).toPlainText());
    const QWebElementCollection heading = row(sheet, QStringLiteral("Name"));
    EXPECT_EQ((QStringList{QStringLiteral("Name"), QStringLiteral("Student ID"), QStringLiteral("Remote ID"),
                           QStringLiteral("Total"), QStringLiteral("Perform"), QStringLiteral("Partic"),
                           QStringLiteral("<b>Q1 & co</b>"), QStringLiteral("Question 2"), QStringLiteral("Question 3"),
                           QStringLiteral("Question 4")}),
              texts(heading));
    // Question headings at cells 6 to 9 link to sheets 2 to 5 at the RANGE!A1 anchor, which
    // SessionSummaryQuestionPages checks exists on each question sheet.
    EXPECT_EQ(QStringLiteral("sheet2.htm#RANGE!A1"), heading.at(6).findFirst(QStringLiteral("a")).attribute("href"));
    EXPECT_EQ(QStringLiteral("sheet5.htm#RANGE!A1"), heading.at(9).findFirst(QStringLiteral("a")).attribute("href"));

    const QWebElementCollection students = sheet->findAllElements(QStringLiteral("tr.student"));
    ASSERT_EQ(3, students.count());
    // Student 1's total matches its parts: 1,000.00 plus 1.00 is 1,001.00.
    EXPECT_EQ((QStringList{QStringLiteral("Student 1"), QStringLiteral("s1"), QStringLiteral("#A00001"),
                           QStringLiteral("1,001.00"), QStringLiteral("1,000.00"), QStringLiteral("1.00"),
                           QStringLiteral("(NR)"), QStringLiteral("(NR)"), QStringLiteral("(NR)"), QStringLiteral("(NR)")}),
              texts(students.at(0).findAll(QStringLiteral("td"))));
    // Question 2 has no correct answer: nothing of it is red, "(NR)" included.
    for (int s = 0; s < 3; ++s) {
        const QWebElementCollection cells = students.at(s).findAll(QStringLiteral("td"));
        for (int q = 0; q < 4; ++q) {
            // Red for the first two students in every question column except index 1, Question 2;
            // the third student is never red.
            const bool expectRed = s < 2 && q != 1;
            EXPECT_EQ(expectRed, boldRed(cells.at(6 + q))) << "student " << s << " question " << q;
        }
    }
}

// Sheets are loaded directly from the companion folder, not through the frameset.
TEST_F(HtmlPagesTest, SessionSummaryQuestionPages)
{
    SessionFixture fixture;
    fixture.headerColumns = 1;
    const QString topPage = make(QStringLiteral("sessionSummary.htm"), QStringLiteral("Session_Report_Lecture_1"),
                                 sessionData(fixture));
    const QString folder = destination() + QStringLiteral("/Session_Report_Lecture_1_files/");

    // With only the name listed, two empty identifier columns follow it.
    ASSERT_TRUE(load(folder + QStringLiteral("sheet1.htm")));
    // Only the first four cells are compared: Name, the two blank identifier columns, then Total.
    EXPECT_EQ((QStringList{QStringLiteral("Name"), QString(), QString(), QStringLiteral("Total")}),
              texts(row(m_page.mainFrame(), QStringLiteral("Name"))).mid(0, 4));
    EXPECT_EQ((QStringList{QStringLiteral("Student 2"), QString(), QString(), QStringLiteral("1,001.00")}),
              texts(m_page.mainFrame()->findAllElements(QStringLiteral("tr.student")).at(1).findAll("td")).mid(0, 4));

    // Question q is on sheet q+1, since sheet1 is the summary.
    for (int q = 1; q <= 3; ++q) {
        ASSERT_TRUE(load(folder + QStringLiteral("sheet%1.htm").arg(q + 1)));
        QWebFrame *frame = m_page.mainFrame();
        EXPECT_EQ(QStringLiteral("Lecture 1 - Question %1").arg(q), frame->findFirstElement("td.title").toPlainText());
        EXPECT_FALSE(frame->findFirstElement(QStringLiteral("a[name=\"RANGE!A1\"]")).isNull());
        // The fourth cell of the sheet, index 3, holds the question type.
        EXPECT_EQ(QStringLiteral("Multiple Choice"), frame->findAllElements("td").at(3).toPlainText());
        // Both pictures, from the companion folder, loaded at their sizes.
        const QWebElementCollection images = frame->findAllElements(QStringLiteral("img"));
        ASSERT_EQ(2, images.count());
        // Sources are bare file names, so they resolve against the sheet's own folder; for q = 2
        // they are L1309231102_Q2.jpg and L1309231102_C2.jpg.
        EXPECT_EQ(QStringLiteral("L1309231102_Q%1.jpg").arg(q), images.at(0).attribute(QStringLiteral("src")));
        EXPECT_EQ(QStringLiteral("L1309231102_C%1.jpg").arg(q), images.at(1).attribute(QStringLiteral("src")));
        EXPECT_EQ(QStringLiteral("526"), images.at(0).attribute(QStringLiteral("width")));
        EXPECT_EQ(QStringLiteral("369"), images.at(1).attribute(QStringLiteral("width")));
        // Counts images that finished loading with a nonzero natural width, so a wrong path fails
        // even though both img tags exist.
        EXPECT_EQ(2, frame->evaluateJavaScript(QStringLiteral(
                         "var n = 0; for (var i = 0; i < document.images.length; ++i) "
                         "if (document.images[i].complete && document.images[i].naturalWidth > 0) ++n; n")).toInt());

        const QWebElementCollection responses = frame->findAllElements(QStringLiteral("tr.student"));
        ASSERT_EQ(3, responses.count());
        // Each response row has two cells: the student's name and that student's answer.
        EXPECT_EQ((QStringList{QStringLiteral("Student 1"), QStringLiteral("(NR)")}),
                  texts(responses.at(0).findAll(QStringLiteral("td"))));
        EXPECT_EQ((QStringList{QStringLiteral("Student 2"), QStringLiteral("C")}),
                  texts(responses.at(1).findAll(QStringLiteral("td"))));
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(s < 2 && q != 2, boldRed(responses.at(s).findAll(QStringLiteral("td")).at(1))) << s << " " << q;
    }
    // The top page is written even though this test never loads it.
    EXPECT_TRUE(QFileInfo(topPage).isFile());
}

// With no columns listed, all three identifier columns appear; this heading reads "Clicker ID"
// where the first test's reads "Remote ID".
TEST_F(HtmlPagesTest, SessionWithoutListedColumnsShowsAllThree)
{
    SessionFixture fixture;
    fixture.headerColumns = 0;
    make(QStringLiteral("sessionSummary.htm"), QStringLiteral("Session_Report_NoHdr"), sessionData(fixture));
    ASSERT_TRUE(load(destination() + QStringLiteral("/Session_Report_NoHdr_files/sheet1.htm")));
    EXPECT_EQ((QStringList{QStringLiteral("Name"), QStringLiteral("Student ID"), QStringLiteral("Clicker ID")}),
              texts(row(m_page.mainFrame(), QStringLiteral("Name"))).mid(0, 3));
    EXPECT_EQ((QStringList{QStringLiteral("Student 3"), QStringLiteral("s3"), QStringLiteral("#A00003")}),
              texts(m_page.mainFrame()->findAllElements(QStringLiteral("tr.student")).at(2).findAll("td")).mid(0, 3));
}

// With no students and no pictures the pages still build: the summary keeps its statistics rows,
// and question sheets lose only the image, student and Name heading rows.
TEST_F(HtmlPagesTest, SessionWithoutStudentsOrPictures)
{
    SessionFixture fixture;
    fixture.students = 0;
    fixture.pictures = false;
    make(QStringLiteral("sessionSummary.htm"), QStringLiteral("Session_Report_Empty"), sessionData(fixture));
    const QString folder = destination() + QStringLiteral("/Session_Report_Empty_files/");
    ASSERT_TRUE(load(folder + QStringLiteral("sheet1.htm")));
    EXPECT_EQ(0, m_page.mainFrame()->findAllElements(QStringLiteral("tr.student")).count());
    // This row has 9 cells, one fewer than the 10 headings, yet the 75% still sits at index 6.
    EXPECT_EQ(9, row(m_page.mainFrame(), QStringLiteral("Average %")).count());
    EXPECT_EQ(QStringLiteral("75%"), row(m_page.mainFrame(), QStringLiteral("Average %")).at(6).toPlainText());
    ASSERT_TRUE(load(folder + QStringLiteral("sheet2.htm")));
    EXPECT_EQ(0, m_page.mainFrame()->findAllElements(QStringLiteral("img")).count());
    EXPECT_EQ(0, m_page.mainFrame()->findAllElements(QStringLiteral("tr.student")).count());
    EXPECT_EQ(0, row(m_page.mainFrame(), QStringLiteral("Name")).count());
}

// The page set finds its frames whatever signs a session's file names keep:
// "[", "]" and "^" from the session's name, or letters of other languages.
TEST_F(HtmlPagesTest, SessionNamedWithSignsOrAccentsLoadsItsFrames)
{
    // The data file is written once and reused; each base name gets its own page set.
    SessionFixture fixture;
    const QString data = sessionData(fixture);
    for (const QString &base : {QStringLiteral("Session_Report_Week_[3]^_12.14.26"),
                                QStringLiteral("Session_Report_Cinem\u00e1tica_12.14.26")}) {
        // The top page path from make() goes straight to load(); a failure message names the base.
        ASSERT_TRUE(load(make(QStringLiteral("sessionSummary.htm"), base, data))) << base.toStdString();
        const QList<QWebFrame *> frames = m_page.mainFrame()->childFrames();
        ASSERT_EQ(2, frames.size());
        QWebFrame *sheet = frames.at(0);
        EXPECT_TRUE(waitFor([sheet] { return !sheet->findFirstElement(QStringLiteral("td.title")).isNull(); }, 20000))
            << base.toStdString();
        // toLocalFile() gives the decoded file path, so it can be compared with the raw base name
        // containing "[", "]", "^" or "á" instead of the URL's encoded form.
        EXPECT_TRUE(sheet->baseUrl().toLocalFile().endsWith(base + QStringLiteral("_files/sheet1.htm")))
            << sheet->baseUrl().toString().toStdString();
    }
}

TEST_F(HtmlPagesTest, StudentSummaryMarksAbsences)
{
    // Three sessions; with the default header columns each student row shows name, ID and clicker
    // ID before the scores.
    StudentFixture fixture;
    fixture.sessions = 3;
    const QString topPage = make(QStringLiteral("studentSummary.htm"), QStringLiteral("Student_Summary_Report"),
                                 ReportFixtures::writeStudentSummary(dataFile("Student_Summary_Report.xml"), fixture));
    ASSERT_TRUE(load(topPage));
    QWebFrame *frame = m_page.mainFrame();
    EXPECT_EQ(QStringLiteral("Student Summary Report"), frame->findFirstElement("td.title").toPlainText());
    EXPECT_EQ(QStringLiteral("3"), row(frame, QStringLiteral("Number of Sessions")).at(1).toPlainText());
    // Points and percentage share one cell, written as "625.00 (50%)".
    EXPECT_EQ(QStringLiteral("625.00 (50%)"), row(frame, QStringLiteral("Class Average Points:")).at(1).toPlainText());
    const QWebElementCollection students = frame->findAllElements(QStringLiteral("tr.student"));
    ASSERT_EQ(3, students.count());
    const QWebElementCollection first = students.at(0).findAll(QStringLiteral("td"));
    // Index 7 is an absent session ("Ab"), index 8 a scored one; only the absence is bold red.
    EXPECT_EQ((QStringList{QStringLiteral("Student 1"), QStringLiteral("s1"), QStringLiteral("#A00001"),
                           QStringLiteral("80%"), QStringLiteral("1,001.00"), QStringLiteral("1,000.00"),
                           QStringLiteral("1.00"), QStringLiteral("Ab"), QStringLiteral("2.50"), QStringLiteral("2.50")}),
              texts(first));
    EXPECT_TRUE(boldRed(first.at(7)));
    EXPECT_FALSE(boldRed(first.at(8)));
    // Three closing rows after the students; the first holds possible points and shows an en dash
    // (U+2013) in its fourth cell, index 3.
    const QWebElementCollection closing = frame->findAllElements(QStringLiteral("tr.closing"));
    ASSERT_EQ(3, closing.count());
    const QWebElementCollection possible = closing.at(0).findAll(QStringLiteral("td"));
    EXPECT_EQ((QStringList{QString(), QString(), QStringLiteral("Possible Points"), QStringLiteral("\u2013"),
                           QStringLiteral("1,250.00"), QStringLiteral("1,200.00"), QStringLiteral("50.00"),
                           QStringLiteral("1,000.00"), QStringLiteral("1,000.00"), QStringLiteral("Ab")}),
              texts(possible));
    // An "Ab" in the closing row is styled like a student's absence, while the numbers beside it
    // are not.
    EXPECT_TRUE(boldRed(possible.at(9)));
    EXPECT_FALSE(boldRed(possible.at(8)));

    // One listed column: the closing labels sit in it.
    fixture.headerColumns = 1;
    make(QStringLiteral("studentSummary.htm"), QStringLiteral("Student_Summary_Report"),
         ReportFixtures::writeStudentSummary(dataFile("Student_Summary_Report.xml"), fixture));
    ASSERT_TRUE(load(topPage));
    EXPECT_EQ(QStringLiteral("Average Points"),
              m_page.mainFrame()->findAllElements("tr.closing").at(1).findFirst("td").toPlainText());
    EXPECT_EQ(QStringLiteral("Student 1"),
              m_page.mainFrame()->findAllElements("tr.student").at(0).findFirst("td").toPlainText());
}

// The session name carries quotes and a script tag; the page must contain no script element and
// must show the name as plain text. As the test name says, only sessions whose report was made get
// a link: sessions 1 and 3 link to their .xlsx files, and session 2 has no anchor.
TEST_F(HtmlPagesTest, OverallSummaryLinksOnlyMadeReports)
{
    OverallFixture fixture;
    fixture.sessions = 3;
    fixture.quotedName = QStringLiteral("Quiz \"<script>alert(1)</script>\"");
    const QString data = ReportFixtures::writeOverallSummary(dataFile("Overall_Summary_Report.xml"), fixture);
    const QString topPage = make(QStringLiteral("Overall_Summary_Report.htm"), QStringLiteral("Overall_Summary_Report"), data);
    ASSERT_TRUE(load(topPage));
    QWebFrame *frame = m_page.mainFrame();
    EXPECT_TRUE(frame->findAllElements(QStringLiteral("script")).count() == 0);
    const QWebElementCollection sessions = frame->findAllElements(QStringLiteral("tr.session"));
    ASSERT_EQ(3, sessions.count());
    EXPECT_EQ(fixture.quotedName, sessions.at(0).findFirst("td").toPlainText());
    EXPECT_EQ(QStringLiteral("Session_Report_1.xlsx"), sessions.at(0).findFirst("a").attribute("href"));
    EXPECT_TRUE(sessions.at(1).findFirst("a").isNull());
    EXPECT_EQ(QStringLiteral("Session_Report_3.xlsx"), sessions.at(2).findFirst("a").attribute("href"));
    // Both rows start with an empty cell and then the label; the totals row shows "-" where the
    // averages row has a number.
    EXPECT_EQ((QStringList{QString(), QStringLiteral("Course Total"), QStringLiteral("-"), QStringLiteral("1,200"),
                           QStringLiteral("2,400.00"), QStringLiteral("-")}),
              texts(row(frame, QStringLiteral("Course Total"))));
    EXPECT_EQ((QStringList{QString(), QStringLiteral("Course Average"), QStringLiteral("35"), QStringLiteral("600"),
                           QStringLiteral("1,200.00"), QStringLiteral("75%")}),
              texts(row(frame, QStringLiteral("Course Average"))));
    EXPECT_EQ(QStringLiteral("40"), row(frame, QStringLiteral("Number of Students in Class")).at(1).toPlainText());
}

// Rewrites the fixture's two link targets, one into a javascript: URL and one into a relative path
// that leaves the report folder, and stores the result under m_folder. The page built afterwards
// must contain no anchor elements at all, so both targets end up as text.
TEST_F(HtmlPagesTest, OverallLinkOutsideTheFolderIsText)
{
    OverallFixture fixture;
    const QString data = ReportFixtures::writeOverallSummary(dataFile("Overall_Summary_Report.xml"), fixture);
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // QByteArray::replace changes every occurrence, so each link target in the fixture file is
    // rewritten.
    bytes.replace("Session_Report_1.xlsx", "javascript:alert(1)");
    bytes.replace("Session_Report_3.xlsx", "../../secret.htm");
    m_folder.writeFile(QStringLiteral("Classes/Physics/Reports/Overall_Summary_Report.xml"), bytes);
    fixture.sessions = 2;
    const QString topPage = make(QStringLiteral("Overall_Summary_Report.htm"), QStringLiteral("Overall_Summary_Report"), data);
    ASSERT_TRUE(load(topPage));
    EXPECT_EQ(0, m_page.mainFrame()->findAllElements(QStringLiteral("a")).count());
}

} // namespace
