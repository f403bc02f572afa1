/*
 * Paints each item with the base delegate after aligning its decoration to the top.
 */
#include "gradebook/window/mystyleditemdelegate.h"

MyStyledItemDelegate::MyStyledItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void MyStyledItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The const option is copied so only the decoration alignment changes.
    QStyleOptionViewItem copy(option);
    copy.decorationAlignment = Qt::AlignTop;
    QStyledItemDelegate::paint(painter, copy, index);
}
