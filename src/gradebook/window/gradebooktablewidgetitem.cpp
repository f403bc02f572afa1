/*
 * The constructors pass text or a copied item straight to QStandardItem, and the less-than
 * override only calls the base comparison.
 */
#include "gradebook/window/gradebooktablewidgetitem.h"

GradebookTableWidgetItem::GradebookTableWidgetItem(const QString &text)
    : QStandardItem(text)
{
}

GradebookTableWidgetItem::GradebookTableWidgetItem(const GradebookTableWidgetItem &other)
    : QStandardItem(other)
{
}

bool GradebookTableWidgetItem::operator<(const QStandardItem &other) const
{
    return QStandardItem::operator<(other);
}
