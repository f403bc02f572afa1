// Pictures of the Report Settings dialog and of an HTML session summary, for
// a person to look at. Runs only when TALLYO_REPORT_SCREENSHOTS names a folder.
#include "reporttestbase.h"

#include "reports/render/myhtmlreport.h"
#include "reports/render/reports.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QSignalSpy>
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
        if (m_target.isEmpty())
            GTEST_SKIP() << "TALLYO_REPORT_SCREENSHOTS is not set";
        QDir().mkpath(m_target);
        ReportTestBase::SetUp();
    }

    bool show(QWebView *view, const QString &path)
    {
        QSignalSpy finished(view, &QWebView::loadFinished);
        view->load(QUrl::fromLocalFile(path));
        return waitFor([&finished] { return finished.count() > 0; }, 20000);
    }

    QString m_target;
};

TEST_F(ReportsScreenshot, Dialog)
{
    Reports dialog(nullptr, nullptr, nullptr, nullptr);
    dialog.setDefaultSettingsOnOpeningUI();
    dialog.show();
    QApplication::processEvents();
    ASSERT_TRUE(dialog.grab().save(m_target + QStringLiteral("/report-settings.png")));
    dialog.form()->selectAll->click();
    dialog.form()->htmlRadioButton->setChecked(true);
    QApplication::processEvents();
    ASSERT_TRUE(dialog.grab().save(m_target + QStringLiteral("/report-settings-all.png")));
    std::cerr << "LABEL " << dialog.form()->label->width() << " " << dialog.form()->label->wordWrap() << " " << dialog.width() << " " << dialog.form()->label->height() << std::endl;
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
    ASSERT_TRUE(show(&view, folder + QStringLiteral(".htm")));
    QApplication::processEvents();
    ASSERT_TRUE(view.grab().save(m_target + QStringLiteral("/html-session-top.png")));
    ASSERT_TRUE(show(&view, folder + QStringLiteral("_files/sheet2.htm")));
    QApplication::processEvents();
    ASSERT_TRUE(view.grab().save(m_target + QStringLiteral("/html-session-question.png")));
}

} // namespace
