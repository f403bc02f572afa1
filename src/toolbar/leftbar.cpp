/*
 * Sets up the toolbar's left strip from its designer form. When an action list is given, each
 * button click emits the close or minimise action's triggered signal. The style methods only
 * resize and place the two buttons, while the polling and minimised states change enabling, the
 * check mark and the tooltips.
 */
#include "toolbar/leftbar.h"

#include "core/actionlist.h"
#include "ui_leftbar.h"

#include <QEvent>

#include <QAction>

LeftBar::LeftBar(ActionList *actionList, IDesignStyle *designStyle, TallyoLite *toolbar, QWidget *parent)
    : QWidget(parent), m_ui(new Ui::LeftBar), m_actionList(actionList), m_designStyle(designStyle), m_toolbar(toolbar)
{
    m_ui->setupUi(this);
    switchNormalStyle();
    m_ui->minimizeToolButton->setToolTip(tr("Minimize toolbar"));
    m_ui->closeToolButton->setToolTip(tr("Close toolbar"));
    // Without an action list the buttons get tooltips but do nothing when clicked.
    if (!m_actionList)
        return;
    QAction *minimize = m_actionList->action(ActionList::ActionMinimizeApplication);
    QAction *close = m_actionList->action(ActionList::ActionCloseToolbar);
    if (minimize) {
        m_ui->minimizeToolButton->addAction(minimize);
        // The click re-emits triggered() without calling trigger(), so the action's own checked
        // state is not toggled.
        connect(m_ui->minimizeToolButton, &QToolButton::clicked, minimize, &QAction::triggered);
    }
    if (close) {
        m_ui->closeToolButton->addAction(close);
        connect(m_ui->closeToolButton, &QToolButton::clicked, close, &QAction::triggered);
    }
}

LeftBar::~LeftBar()
{
    delete m_ui;
}

void LeftBar::switchNormalStyle()
{
    // The normal strip is 40x48 with 14-pixel buttons at x 13, close at y 6 and minimise at y 26,
    // leaving 6 pixels between them.
    applyGeometry(40, 48, 13, 6, 26, 14);
}

void LeftBar::switchSmallStyle()
{
    applyGeometry(30, 36, 10, 5, 21, 10);
}

void LeftBar::applyGeometry(int width, int height, int buttonX, int closeY, int minimizeY, int buttonSize)
{
    setFixedSize(width, height);
    m_ui->closeToolButton->setFixedSize(buttonSize, buttonSize);
    m_ui->closeToolButton->move(buttonX, closeY);
    m_ui->minimizeToolButton->setFixedSize(buttonSize, buttonSize);
    m_ui->minimizeToolButton->move(buttonX, minimizeY);
}

void LeftBar::setPolling(bool polling)
{
    m_ui->closeToolButton->setEnabled(!polling);
    m_ui->minimizeToolButton->setEnabled(!polling);
}

void LeftBar::setMinimized(bool minimized)
{
    m_ui->minimizeToolButton->setChecked(minimized);
    m_ui->minimizeToolButton->setToolTip(minimized ? tr("Maximize toolbar") : tr("Minimize toolbar"));
}

QToolButton *LeftBar::closeButton() const
{
    return m_ui->closeToolButton;
}

QToolButton *LeftBar::minimizeButton() const
{
    return m_ui->minimizeToolButton;
}

void LeftBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // retranslateUi restores the form's tooltips, so the ones set in code are applied again,
        // with the minimise tooltip chosen by the button's checked state.
        setMinimized(m_ui->minimizeToolButton->isChecked());
        m_ui->closeToolButton->setToolTip(tr("Close toolbar"));
    }
    QWidget::changeEvent(event);
}
