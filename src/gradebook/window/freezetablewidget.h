#pragma once

#include <QTableView>

// A table view whose column 0 stays in place while the other columns scroll
// under it: a second view over the same model shows column 0 on top.
class FreezeTableWidget : public QTableView
{
    Q_OBJECT
public:
    explicit FreezeTableWidget(QAbstractItemModel *model);
    ~FreezeTableWidget() override;

    QTableView *frozenTableView = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

public slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);

private:
    void init();
    void updateFrozenTableGeometry();
};
