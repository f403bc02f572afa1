#pragma once

#include <QDialog>

class GradebookWindow;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TallyoSettings;
class TallyoVariables;

// The progress of a long gradebook job (reports). Shown only when a run
// lasts longer than the delay; the job drives it and reads `stop`.
class Progress final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int NumberGroupOfStudents = 10;
    static constexpr int CountDownTimerValueToShowProgressUI = 5000;

    Progress(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window);
    ~Progress() override;

    void updateProgressBar(int step);
    // The wait before the window shows (5000 ms by default).
    void setShowDelayMs(int ms) { m_showDelayMs = ms; }
    qint64 value() const { return m_value; }
    QProgressBar *progressBar() const { return m_bar; }
    QPushButton *stopButton() const { return m_stopButton; }

    bool stop = false;

public slots:
    void displayProgressWindow(int maxProgress);
    void hideProgressWindow();
    void timerTimeOut();
    void stopButtonClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    GradebookWindow *m_window;
    QTimer *m_timer = nullptr;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_stopButton = nullptr;
    qint64 m_value = 0;
    qint64 m_maximum = 0;
    bool m_finished = false;
    int m_showDelayMs = CountDownTimerValueToShowProgressUI;
};
