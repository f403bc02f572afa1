#include "menunofocus.h"

MenuNoFocus::MenuNoFocus(QWidget *parent)
    : QMenu(parent)
{
}

MenuNoFocus::~MenuNoFocus() = default;

void MenuNoFocus::showEvent(QShowEvent *event)
{
    // Deliberately the generic widget handling, not QMenu's.
    QWidget::showEvent(event);
}
