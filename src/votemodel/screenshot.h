#pragma once

#include "votemodel/iscreenshot.h"


#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Takes the pictures on the main thread and saves each on a detached thread.
class Screenshot final : public IScreenshot
{
    Q_OBJECT
public:
    // What a failed save does after the message: ends the process by default.
    using FailureHandler = std::function<void(const QString &fileName)>;

    Screenshot(TallyoSettings *settings, IVoteSessionStack *stack, QObject *parent = nullptr);
    ~Screenshot() override;

    // The path of the picture of one question.
    static QString screenshotFileName(const QString &coursePath, const QString &sessionName, ShotType shot,
                                      unsigned int number);
    // Saves the picture; false when it could not be written. Runs on any thread.
    static bool saveScreenshot(const QString &coursePath, const QString &sessionName, const QImage &picture,
                               ShotType shot, unsigned int number);
    // The placeholder question picture of self-paced questions; never null.
    static QImage placeholderPicture();

    using IScreenshot::takeScreenshotChartWindowAndCopyPredefinedSppScreenshot;

    void setFailureHandler(FailureHandler handler) { m_failureHandler = std::move(handler); }
    // Blocks until every save started so far has finished (shutdown and tests).
    void waitForSaves();

public slots:
    bool takeScreenshotOnStart(QWidget *window, bool freqAlertShown) override;
    void takeScreenshotOnStartFromStoredData(QWidget *window) override;
    void takeScreenshotChartWindow(QWidget *window) override;
    void takeScreenshotChartWindowAndCopyPredefinedSppScreenshot(const QMap<int, QWidget *> &chartMap) override;

private slots:
    // A picture that cannot be saved is told once per run of failed saves;
    // the class session goes on.
    void reportSaveFailure(const QString &fileName);
    void reportSaveSuccess();

private:
    QImage grabScreenOf(QWidget *window) const;
    void startSave(const QImage &picture, ShotType shot, unsigned int number, const QString &coursePath,
                   const QString &sessionName);

    FailureHandler m_failureHandler;
    bool m_failureShown = false;
    struct SaveCounter {
        std::mutex mutex;
        std::condition_variable finished;
        int running = 0;
    };
    std::shared_ptr<SaveCounter> m_saves = std::make_shared<SaveCounter>();
};
