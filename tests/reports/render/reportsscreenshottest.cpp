// The Report Settings dialog, in English and in Portuguese, shows its texts
// whole and inside the window; an HTML session summary opens in a web view
// with its session and questions. Pictures for a person to look at are written
// only when TALLYO_REPORT_SCREENSHOTS names a folder.
#include "reporttestbase.h"

#include "reports/render/myhtmlreport.h"
#include "reports/render/reports.h"
#include "support/waitfor.h"
#include "support/windowcheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QSignalSpy>
#include <QTranslator>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

class ReportsScreenshot : public ReportTestBase
{
protected:
    void SetUp() override
    {
        m_target = qEnvironmentVariable("TALLYO_REPORT_SCREENSHOTS");
        ReportTestBase::SetUp();
    }

    bool show(QWebView *view, const QString &path)
    {
        QSignalSpy finished(view, &QWebView::loadFinished);
        view->load(QUrl::fromLocalFile(path));
        return waitFor([&finished] { return finished.count() > 0; }, 20000);
    }

    void check(QWidget *window, const QString &name, const QStringList &expected = {})
    {
        EXPECT_TRUE(WindowCheck::shownRight(window, expected, m_target, name));
    }

    void checkDialog(const QString &suffix)
    {
        const auto text = [](const char *source) { return QCoreApplication::translate("Reports", source); };
        Reports dialog(nullptr, nullptr, nullptr, nullptr);
        dialog.setDefaultSettingsOnOpeningUI();
        check(&dialog, QStringLiteral("report-settings") + suffix,
              {text("Select the reports to be generated."), text("Overall Summary"), text("Student Summary"),
               text("Select the format"), text("Next")});
        dialog.form()->selectAll->click();
        dialog.form()->htmlRadioButton->setChecked(true);
        check(&dialog, QStringLiteral("report-settings-all") + suffix, {text("Deselect")});
    }

    QString m_target;
};

TEST_F(ReportsScreenshot, Dialog)
{
    checkDialog(QString());
}

TEST_F(ReportsScreenshot, DialogInPortuguese)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    checkDialog(QStringLiteral("-pt"));
    QCoreApplication::removeTranslator(&portuguese);
}

TEST_F(ReportsScreenshot, HtmlSessionSummary)
{
    SessionFixture fixture;
    fixture.students = 8;
    fixture.questions = 5;
    MyHtmlReport maker;
    ASSERT_EQ(0, maker.createReport(QStringLiteral("sessionSummary.htm"), destination(), sessionData(fixture),
                                    QStringLiteral("Session_Report_Lecture_1.htm"), QStringLiteral("Session_Report_Lecture_1"),
                                    m_progress.get()));
    QWebView view;
    view.resize(1400, 900);
    view.show();
    const QString folder = destination() + QStringLiteral("/Session_Report_Lecture_1");
    // The page is the report's own HTML: what can be checked is that it
    // loaded into a view with room and holds the session's texts.
    ASSERT_TRUE(show(&view, folder + QStringLiteral(".htm")));
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(view.size().isEmpty());
    EXPECT_TRUE(WindowCheck::saveIfAsked(&view, m_target, QStringLiteral("html-session-top")));
    ASSERT_TRUE(show(&view, folder + QStringLiteral("_files/sheet2.htm")));
    const QString page = view.page()->mainFrame()->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Lecture 1"))) << page.left(400).toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Question 1"))) << page.left(400).toStdString();
    EXPECT_TRUE(WindowCheck::saveIfAsked(&view, m_target, QStringLiteral("html-session-question")));
}

} // namespace
