/*
 * Shared set-up for report rendering tests. Each test gets fresh folders, default MyReport
 * application values with ImagesPath set to its images folder, and cleared global error state. It
 * also gets a progress window whose display is held back for an hour. sessionData writes a session
 * summary fixture into the data file. runWorkbookCheck runs a Python checking script and returns
 * its exit code.
 */
#include "reporttestbase.h"

#include "reports/render/myreport.h"

#include <QProcess>

void ReportTestBase::SetUp()
{
    QDir().mkpath(m_folder.filePath(QStringLiteral("Resources")));
    QDir().mkpath(imagesFolder());
    QDir().mkpath(destination());
    MyReport::App = MyReport::ApplicationValues();
    MyReport::App.insert(QStringLiteral("ImagesPath"), imagesFolder());
    // Clears the error state a previous test may have left in these globals.
    MyReport::gErrorNo = 0;
    MyReport::gErrorMsg.clear();
    m_progress.reset(new Progress(nullptr, nullptr, nullptr));
    m_progress->setShowDelayMs(3600 * 1000);
    // A large maximum, so no test's steps can fill the bar.
    m_progress->displayProgressWindow(100000);
}

void ReportTestBase::TearDown()
{
    m_progress.reset();
    MyReport::App = MyReport::ApplicationValues();
}

QString ReportTestBase::sessionData(SessionFixture fixture)
{
    // Points the fixture's images at this test's images folder before writing.
    fixture.imagesFolder = imagesFolder();
    return ReportFixtures::writeSessionSummary(dataFile(QStringLiteral("Session_Report_Lecture_1.xml")), fixture);
}

int runWorkbookCheck(const QStringList &arguments, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(TALLYO_SOURCE_DIR "/tests/reports/render/checkworkbook.py")} + arguments);
    process.waitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(process.readAll());
    // The checker's exit code on a normal exit. A crash, or a process that never ran, gives -1.
    // The wait is capped at 120 seconds.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
