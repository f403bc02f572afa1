#pragma once

#include "gradebook/window/exportsessionservices.h"

#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class clsSession;

// The session check list that the export and the report pickers share: a
// caption, the file format, a sortable table of sessions with a check box
// each, Select All / Deselect All and Next / Cancel. Ticks are kept by
// session index, so they stay with their sessions when the table is sorted.
class SessionCheckListForm final : public QObject
{
    Q_OBJECT
public:
    explicit SessionCheckListForm(QDialog *dialog);
    ~SessionCheckListForm() override;

    void retranslate(const QString &title, const QString &caption);
    void setFormat(const QString &format);
    // Lists the builder's sessions; false (table unchanged) when there are none.
    bool load(IExportTableBuilder *builder, const std::function<QString(clsSession *)> &dateText);
    void setAllChecked(bool checked);
    // Ticked sessions: index to a one-element list with the title.
    SelectedSessions checkedSessions() const;
    int numOfSessions() const { return m_numOfSessions; }

    QTableWidget *table = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QPushButton *selectAllButton = nullptr;
    QPushButton *deselectAllButton = nullptr;

private:
    void freeItems();

    QDialog *m_dialog;
    QLabel *m_caption = nullptr;
    QLabel *m_formatCaption = nullptr;
    QLabel *m_format = nullptr;
    QMap<int, QPair<QTableWidgetItem *, QTableWidgetItem *>> m_sessionItems;
    int m_numOfSessions = 0;
};
