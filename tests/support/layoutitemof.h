#pragma once

#include <QLayout>
#include <QLayoutItem>
#include <QWidget>

// The item through which the layout of its parent places `widget`, looked
// for through nested layouts; null when no layout holds it. The item is
// empty while the widget takes no room (hidden, without a size policy that
// keeps its size).
inline QLayoutItem *layoutItemOf(const QWidget *widget, QLayout *layout = nullptr)
{
    if (!layout)
        layout = widget->parentWidget() ? widget->parentWidget()->layout() : nullptr;
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return item;
        if (QLayout *inner = item->layout()) {
            if (QLayoutItem *found = layoutItemOf(widget, inner))
                return found;
        }
    }
    return nullptr;
}
