#pragma once

#include <QStandardItem>
#include <QString>

// The item of every gradebook table cell. It orders as QStandardItem does;
// the table never sorts.
class GradebookTableWidgetItem : public QStandardItem
{
public:
    GradebookTableWidgetItem() = default;
    explicit GradebookTableWidgetItem(const QString &text);
    GradebookTableWidgetItem(const GradebookTableWidgetItem &other);

    bool operator<(const QStandardItem &other) const override;
};
