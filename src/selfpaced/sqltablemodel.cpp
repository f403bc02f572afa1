/*
 * Answer-key table model that, while its flag is off, drops the editable flag from column 1 only;
 * every other column keeps the flags QSqlTableModel gives, and the flag starts on.
 */
#include "selfpaced/sqltablemodel.h"

namespace {
constexpr int QuestionColumn = 1;
} // namespace

SqlTableModel::SqlTableModel(QObject *parent, QSqlDatabase db)
    : QSqlTableModel(parent, db)
{
}

Qt::ItemFlags SqlTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QSqlTableModel::flags(index);
    if (!m_questionColumnEditable && index.column() == QuestionColumn)
        result &= ~Qt::ItemIsEditable;
    return result;
}

void SqlTableModel::turnOnEditable()
{
    m_questionColumnEditable = true;
}

void SqlTableModel::turnOffEditable()
{
    m_questionColumnEditable = false;
}
