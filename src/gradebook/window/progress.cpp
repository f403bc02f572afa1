#include "gradebook/window/progress.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

// The gradebook window owns this dialog; until the window lands it is made
// without a parent.
Progress::Progress(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window)
    : QDialog(nullptr)
    , m_settings(settings)
    , m_variables(variables)
    , m_window(window)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setWindowModality(Qt::WindowModal);
    setObjectName(QStringLiteral("Progress"));
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    layout->addWidget(m_label);
    auto *grid = new QGridLayout;
    m_bar = new QProgressBar(this);
    m_stopButton = new QPushButton(this);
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
    m_maximum = maxProgress;
    m_finished = false;
    m_bar->setRange(0, maxProgress);
    m_bar->setValue(0);
    stop = false;
    m_timer->start(m_showDelayMs);
}

void Progress::updateProgressBar(int step)
{
    m_value += step;
    m_bar->setValue(int(qMin(m_value, m_maximum)));
    QCoreApplication::processEvents();
}

void Progress::timerTimeOut()
{
    m_timer->stop();
    if (!m_finished)
        show();
}

void Progress::stopButtonClicked()
{
    m_value = 0;
    stop = true;
    reject();
    m_bar->setValue(0);
    QCoreApplication::processEvents();
}

void Progress::hideProgressWindow()
{
    m_finished = true;
    m_value = 0;
    hide();
    reject();
    QCoreApplication::processEvents();
}
