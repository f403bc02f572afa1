#pragma once

#include <QSqlTableModel>

// The answer-key table as the editor shows it. The question column is
// editable only while the editor numbers the questions itself.
class SqlTableModel final : public QSqlTableModel
{
    Q_OBJECT
public:
    SqlTableModel(QObject *parent, QSqlDatabase db);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void turnOnEditable();
    void turnOffEditable();

private:
    bool m_questionColumnEditable = true;
};
