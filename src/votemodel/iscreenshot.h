#pragma once

#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>

class IVoteSessionStack;
class TallyoSettings;
class QWidget;

// The question and chart pictures of each question.
class IScreenshot : public QObject
{
    Q_OBJECT
public:
    enum ShotType { QuestionShot = 0, ChartShot = 1 };

    IScreenshot(TallyoSettings *settings, IVoteSessionStack *stack, QObject *parent = nullptr);

    // The last question picture; the cloud base uploads it.
    QImage lastScreenshot() const { return m_lastScreenshot; }
    int questionNumber() const { return m_questionNumber; }
    QString coursePath() const { return m_coursePath; }
    QString sessionName() const { return m_sessionName; }

public slots:
    virtual bool takeScreenshotOnStart(QWidget *window, bool freqAlertShown) = 0;
    virtual void takeScreenshotOnStartFromStoredData(QWidget *window) = 0;
    virtual void takeScreenshotChartWindow(QWidget *window) = 0;
    // Chart windows of a self-paced session by question number.
    virtual void takeScreenshotChartWindowAndCopyPredefinedSppScreenshot(const QMap<int, QWidget *> &chartMap) = 0;

public:
    // Accepts the chart windows' own type; the caller knows it is a QWidget.
    template <typename Chart>
    void takeScreenshotChartWindowAndCopyPredefinedSppScreenshot(const QMap<int, Chart *> &chartMap)
    {
        QMap<int, QWidget *> windows;
        for (auto it = chartMap.cbegin(); it != chartMap.cend(); ++it)
            windows.insert(it.key(), it.value());
        takeScreenshotChartWindowAndCopyPredefinedSppScreenshot(windows);
    }

protected:
    TallyoSettings *m_settings;
    IVoteSessionStack *m_stack;
    QImage m_lastScreenshot;
    int m_questionNumber = 0;
    QString m_coursePath;
    QString m_sessionName;
};
