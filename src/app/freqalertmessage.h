#pragma once

#include <QChar>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class ICoreSettings;
namespace Ui {
class FreqAlertMessage;
}

// The always-on-top reminder of the base's frequency code shown when a poll
// starts. It can close itself after a countdown; "done" is reported through
// messageReceived(), and hiding it is left to the caller.
class FreqAlertMessage : public QWidget
{
    Q_OBJECT
public:
    FreqAlertMessage(ICoreSettings *settings, QWidget *parent);
    ~FreqAlertMessage() override;

    // Auto-close after `seconds`; 0 never closes by itself.
    void setTimer(unsigned int seconds);
    void setLabels();
    void setDefaultSizeAndPosition();
    bool doesAlertToBeShown() const { return m_showOnNext; }
    void clearShowOnNext();
    void retranslate() {}
    // One countdown step in milliseconds (1000); tests shorten it.
    void setTickInterval(int milliseconds) { m_tickInterval = milliseconds; }

    QString timeText() const;
    bool isTimeLabelVisible() const;
    QString mainHtml() const;

public slots:
    void showWindow();
    void hideWindow();
    bool getShownBeforeTakingScreenshot() const { return m_shownBeforeScreenshot; }
    void clearShownBeforeTakingScreenshot() { m_shownBeforeScreenshot = false; }

signals:
    void messageReceived();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void closeClicked();
    void checkedNext(bool checked);
    void cb();

private:
    void readFrequencies();
    void setTimeLabel(unsigned int secondsLeft);
    void centreCode();
    void fitText();

    std::unique_ptr<Ui::FreqAlertMessage> m_ui;
    ICoreSettings *m_settings;
    QChar m_firstFrequency;
    QChar m_secondFrequency;
    unsigned int m_autoCloseTime = 0;
    int m_elapsed = 0;
    bool m_showOnNext = false;
    bool m_shownBeforeScreenshot = false;
    QString m_template;
    QTimer m_countdown;
    int m_tickInterval = 1000;
};
