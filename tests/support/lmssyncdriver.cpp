/*
 * Turns the LMSIntegrator's signals into state a test can check: roster progress becomes lines of
 * text in events. Grade uploads are sent one call at a time, and outcome, report and
 * uploadRequests record how the upload ended. startUpload must come first; after that, each
 * completedGradesUpload either asks for the next call or settles the outcome.
 */
#include "lmssyncdriver.h"

LmsSyncDriver::LmsSyncDriver(LMSIntegrator *connector, QObject *parent)
    : QObject(parent)
    , m_connector(connector)
{
    connect(connector, &LMSIntegrator::on_startedRosterDownload, this, &LmsSyncDriver::startedRosterDownload);
    connect(connector, &LMSIntegrator::on_receivedRosterData, this, &LmsSyncDriver::receivedRosterData);
    connect(connector, &LMSIntegrator::on_processedStudentRoster, this, &LmsSyncDriver::processedStudentRoster);
    connect(connector, &LMSIntegrator::on_processRosterCompleted, this, &LmsSyncDriver::processRosterCompleted);
    connect(connector, &LMSIntegrator::on_CustomMessage, this, &LmsSyncDriver::CustomMessage);
    connect(connector, &LMSIntegrator::on_completedGradesUpload, this, &LmsSyncDriver::completedGradesUpload);
    connect(connector, &LMSIntegrator::on_errReturnedGradesUpload, this, &LmsSyncDriver::errReturnedGradesUpload);
    connect(connector, &LMSIntegrator::on_noScoresToUpload, this, &LmsSyncDriver::noScoresToUpload);
}

void LmsSyncDriver::abortWhen(const std::function<bool()> &condition)
{
    // Checks the condition every millisecond while the event loop runs; the first time it holds,
    // the timer stops and the connector, if still set, is told to abort.
    m_abortCondition = condition;
    m_abortWatch.setInterval(1);
    connect(&m_abortWatch, &QTimer::timeout, this, [this] {
        if (!m_abortCondition())
            return;
        m_abortWatch.stop();
        if (m_connector)
            m_connector->abortSync(true);
    }, Qt::UniqueConnection);
    m_abortWatch.start();
}

QString LmsSyncDriver::startRoster(const QString &coursePath, const QString &courseId, bool wait)
{
    return m_connector->downloadCourseRoster(coursePath, courseId, wait);
}

void LmsSyncDriver::startUpload(const QMap<int, QStringList> &scoreTable, const QMap<int, QStringList> &sessionTable,
                                const QString &courseId)
{
    m_scoreTable = scoreTable;
    m_sessionTable = sessionTable;
    m_courseId = courseId;
    m_position = 1;
    // The student count is the score table's size minus one, e.g. four entries give three. The
    // report, outcome and request count are reset, so one driver can run several uploads.
    m_studentCount = scoreTable.size() - 1;
    report.clear();
    outcome = Outcome::Running;
    uploadRequests = 0;
    sendNextChunk();
}

void LmsSyncDriver::sendNextChunk()
{
    ++uploadRequests;
    // Each call passes the tables, the course, the current position and a count of 1.
    m_connector->uploadGrades(m_scoreTable, m_sessionTable, m_courseId, m_position, 1, false);
}

void LmsSyncDriver::startedRosterDownload()
{
    events << QStringLiteral("started");
}

void LmsSyncDriver::receivedRosterData(QString total)
{
    events << QStringLiteral("received ") + total;
}

void LmsSyncDriver::processedStudentRoster(QString page, QString pages, QString current, QString count)
{
    events << QStringLiteral("processed %1 %2 %3 %4").arg(page, pages, current, count);
}

void LmsSyncDriver::processRosterCompleted(QList<QString> ids)
{
    rosterCompleted = true;
    completedIds = ids;
    events << QStringLiteral("completed ") + QStringList(ids).join(QLatin1Char(','));
}

void LmsSyncDriver::CustomMessage(QString header, QString detail)
{
    events << QStringLiteral("message ") + header + QLatin1Char(' ') + detail;
}

void LmsSyncDriver::completedGradesUpload(QList<QStringList> rows)
{
    report += rows;
    // Another call follows only while the position is within the student count and no row has come
    // back; once any row is reported, the upload ends as Report, otherwise as Success.
    if (m_position <= m_studentCount && report.isEmpty()) {
        sendNextChunk();
        return;
    }
    outcome = report.isEmpty() ? Outcome::Success : Outcome::Report;
}

void LmsSyncDriver::errReturnedGradesUpload(QNetworkReply::NetworkError, QString text)
{
    errorText = text;
    outcome = Outcome::Error;
}

void LmsSyncDriver::noScoresToUpload()
{
    outcome = Outcome::NoScores;
}
