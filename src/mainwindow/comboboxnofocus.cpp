/*
 * Passes context-menu events to QComboBox unchanged after writing a debug line.
 */
#include "comboboxnofocus.h"

#include "platform/loghandlers.h"

ComboBoxNoFocus::ComboBoxNoFocus(QWidget *parent)
    : QComboBox(parent)
{
}

ComboBoxNoFocus::~ComboBoxNoFocus() = default;

void ComboBoxNoFocus::contextMenuEvent(QContextMenuEvent *event)
{
    TYO7_DEBUG() << "contextMenuEvent";
    QComboBox::contextMenuEvent(event);
}
