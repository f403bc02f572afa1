/*
 * Builds a fixed-size dialog with a label, a progress bar and a Stop button for a long report job.
 * displayProgressWindow resets the bar and starts a single-shot timer, and the window appears only
 * if hideProgressWindow has not marked the job finished by the time it fires. The job adds steps
 * through updateProgressBar, which also pumps events so a Stop click is handled, and polls the
 * public stop flag.
 */
#include "gradebook/window/progress.h"

#include "gradebook/window/gradebookwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

Progress::Progress(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window)
    : QDialog(window)
    , m_settings(settings)
    , m_variables(variables)
    , m_window(window)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // Window-modal, so it blocks the gradebook window while shown.
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("Progress"));
    resize(720, 100);
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    layout->addWidget(m_label);
    auto *grid = new QGridLayout;
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progressBar"));
    m_stopButton = new QPushButton(this);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    grid->addWidget(m_bar, 0, 0);
    grid->addWidget(m_stopButton, 0, 1);
    layout->addLayout(grid);
    layout->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));
    retranslateUi();
    setFixedSize(720, 100);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Progress::timerTimeOut);
    connect(m_stopButton, &QPushButton::clicked, this, &Progress::stopButtonClicked);
}

Progress::~Progress() = default;

void Progress::retranslateUi()
{
    setWindowTitle(tr("Progress Window"));
    m_stopButton->setText(tr("Stop"));
    m_label->setText(tr("Generating Report..."));
}

void Progress::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void Progress::displayProgressWindow(int maxProgress)
{
    // m_value is not reset here; stopButtonClicked and hideProgressWindow zero it.
    m_maximum = maxProgress;
    m_finished = false;
    m_bar->setMinimum(0);
    m_bar->setMaximum(maxProgress);
    m_bar->setValue(0);
    m_bar->setVisible(true);
    m_label->setVisible(true);
    stop = false;
    m_timer->start(m_showDelayMs);
}

void Progress::updateProgressBar(int step)
{
    m_value += step;
    // The shown value is capped at the maximum, e.g. maximum 100 with 95 plus a step of 10 shows
    // 100.
    m_bar->setValue(int(qMin(m_value, m_maximum)));
    // The job runs on this thread, so pumping events here lets the timer fire and Stop be clicked.
    QCoreApplication::processEvents();
}

void Progress::timerTimeOut()
{
    m_timer->stop();
    // If the job finished before the delay ran out, the window never appears.
    if (!m_finished)
        show();
}

void Progress::stopButtonClicked()
{
    m_value = 0;
    // The job reads stop to end early.
    stop = true;
    reject();
    m_bar->setValue(0);
    QCoreApplication::processEvents();
}

void Progress::hideProgressWindow()
{
    // Marking finished first stops a timer still pending from showing the window later.
    m_finished = true;
    m_value = 0;
    hide();
    reject();
    QCoreApplication::processEvents();
}
