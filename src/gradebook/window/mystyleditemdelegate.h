#pragma once

#include <QStyledItemDelegate>

// Paints cells with their decoration at the top.
class MyStyledItemDelegate final : public QStyledItemDelegate
{
public:
    explicit MyStyledItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
