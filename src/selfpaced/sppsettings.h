#pragma once

#include <QDialog>
#include <QString>
#include <QTime>

class TallyoSettings;
namespace Ui {
class SppSettings;
}

// The settings of a self-paced poll: how long polling stays open and either
// the number of questions or an answer key. It only checks the entries and
// works out the duration and the number of questions; the caller reads them
// after an accepted run and starts the poll.
class SppSettings final : public QDialog
{
    Q_OBJECT
public:
    static const char *const InvalidHourMinuteStr;
    static const char *const ZeroHourMinuteStr;
    static const char *const InvalidTimeStr;
    static const char *const InvalidQNumStr;
    static const char *const PleaseChooseAnswerKey;

    SppSettings(TallyoSettings *settings, QWidget *parent = nullptr);
    ~SppSettings() override;

    // 0 when the entries can start a poll, else the first failing check:
    // -1 no hours or minutes, -2 a zero duration, -3 a stop time not at least
    // one second ahead, -4 no question count, -5 no key file named, -6 no
    // such ".sqlite" file or a key without questions.
    int validateSettings();
    // The message shown for a refusal code (untranslated).
    static const char *messageOf(int code);

    bool pollingRequested = false;
    int quizQuestionCount = 0;
    QString answerKeyFileName;
    int pollingDurationSeconds = 0;
    int secondsToStopTime = 0;

public slots:
    void openPollingForRadioClicked(bool checked);
    void stopPollingAtRadioClicked(bool checked);
    void noTimeLimitRadioClicked(bool checked);
    void noAnswerKeyRadioClicked(bool checked);
    void answerKeyRadioClicked(bool checked);
    void browseButtonClicked();
    void startPollingClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    int validateDuration() const;
    int validateAnswerKey();
    int durationSeconds() const;
    static int keyQuestionCount(const QString &file);
    QString coursePath() const;
    void applyTexts();

    Ui::SppSettings *m_ui;
    TallyoSettings *m_settings;
    int m_keyQuestionCount = 0;
};
