#pragma once

#include <QPointer>
#include <QWidget>

class QEvent;
class QRegExpValidator;
class TallyoLite;
class TallyoSettings;
namespace Ui {
class PollingPage;
}

// The "Toolbar" tab: the polling toolbar's size, the reset of its location
// and the poll timer (count up, or count down from min:sec).
class PollingPage final : public QWidget
{
    Q_OBJECT
public:
    // `toolbar` is the polling toolbar; a saved size is applied to it at once.
    PollingPage(TallyoSettings *settings, TallyoLite *toolbar, QWidget *parent);
    ~PollingPage() override;

    void retrieveSettings();
    // False, with the time field marked and a message, when count-down is
    // chosen and the field holds no usable time; nothing is stored then.
    bool saveSettings();
    void retranslate();

    // Seconds as the time field shows them: 75 gives "01:15", 600 "10:00".
    static QString timeText(unsigned int seconds);
    // Seconds of a "m:s" text; missing or unreadable parts count 0.
    static unsigned int secondsOfText(const QString &text);

public slots:
    void resetClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void markTimeField(bool invalid);
    void refuseTime();

    Ui::PollingPage *ui;
    TallyoSettings *m_settings;
    QPointer<TallyoLite> m_toolbar;
    QRegExpValidator *m_timeValidator;
};
