/*
 * Builds a table view whose column 0 is drawn by a second QTableView child, frozenTableView, laid
 * over the left edge of the main view's viewport. Both views share the model, a HeaderStyle and
 * the same look. init hides every other column in the overlay and removes its scroll bars. Signal
 * connections then keep the two views aligned: column 0 width and row heights are copied to the
 * overlay, vertical scroll values are mirrored both ways, and the geometry is refreshed on resize.
 * moveCursor and scrollTo keep keyboard movement from leaving cells hidden beneath the overlay.
 */
#include "gradebook/window/freezetablewidget.h"

#include "gradebook/window/headerstyle.h"

#include <QHeaderView>
#include <QScrollBar>

#include <memory>

namespace {

void giveHeaderStyle(QHeaderView *header, QStyle *base)
{
    // Each header gets its own HeaderStyle over the base style. Parenting it to the header deletes
    // it together with that header.
    auto *style = new HeaderStyle(base);
    // The header keeps the style alive as long as it lives.
    style->setParent(header);
    header->setStyle(style);
}

// Applied to both views so that overlay rows match main rows: no selection, no editing, no sorting
// and the same alternating colors.
void setCommonLook(QTableView *view)
{
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(true);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->setVisible(false);
    view->setSortingEnabled(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace

FreezeTableWidget::FreezeTableWidget(QAbstractItemModel *model)
{
    // The model must be set before init, which reads model() and its column count.
    setModel(model);
    giveHeaderStyle(horizontalHeader(), style());
    frozenTableView = new QTableView(this);
    giveHeaderStyle(frozenTableView->horizontalHeader(), style());
    init();
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &FreezeTableWidget::updateSectionWidth);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &FreezeTableWidget::updateSectionHeight);
    // The two connections mirror scrolling both ways. The loop stops because setValue with an
    // unchanged value emits no valueChanged.
    connect(frozenTableView->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozenTableView->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

FreezeTableWidget::~FreezeTableWidget()
{
    delete frozenTableView;
}

void FreezeTableWidget::init()
{
    setCommonLook(this);
    frozenTableView->setModel(model());
    frozenTableView->verticalHeader()->hide();
    frozenTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // This puts the main viewport below the overlay in z-order, so the overlay covers the main
    // view's column 0.
    viewport()->stackUnder(frozenTableView);
    frozenTableView->setStyleSheet(QStringLiteral("QTableView { border: none;}"));
    // Hides columns 1 and up as the model has them now, leaving only column 0 visible in the
    // overlay.
    for (int column = 1; column < model()->columnCount(); ++column)
        frozenTableView->setColumnHidden(column, true);
    frozenTableView->setColumnWidth(0, columnWidth(0));
    setCommonLook(frozenTableView);
    frozenTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenTableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenTableView->show();
    updateFrozenTableGeometry();
    // Both views scroll per pixel, so the mirrored vertical values mean the same offset in each
    // view.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    frozenTableView->setVerticalScrollMode(ScrollPerPixel);
}

void FreezeTableWidget::updateSectionWidth(int logicalIndex, int, int newSize)
{
    if (logicalIndex != 0)
        return;
    // Column 0 is capped at the widget width minus 100. Example: at width 600, dragging to 550
    // sets both views to 500; the resize this triggers passes the check.
    const int largest = width() - 100;
    if (newSize > largest) {
        setColumnWidth(0, largest);
        newSize = largest;
    }
    frozenTableView->setColumnWidth(0, newSize);
    updateFrozenTableGeometry();
}

void FreezeTableWidget::updateSectionHeight(int logicalIndex, int, int newSize)
{
    // The overlay's own vertical header is hidden, so each row height comes from the main view.
    frozenTableView->setRowHeight(logicalIndex, newSize);
}

void FreezeTableWidget::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFrozenTableGeometry();
}

QModelIndex FreezeTableWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // After a left move, a cell whose left edge lies under the overlay is scrolled back into
    // sight. Example: overlay width 120, cell left at 80, so the bar value drops by 40.
    if (cursorAction == MoveLeft && current.column() > 0) {
        const int left = visualRect(current).topLeft().x();
        const int frozenWidth = frozenTableView->columnWidth(0);
        if (left < frozenWidth)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - frozenWidth);
    }
    return current;
}

void FreezeTableWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Column 0 always shows in the overlay, so requests for it are dropped instead of shifting the
    // scrolling columns.
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
}

void FreezeTableWidget::updateFrozenTableGeometry()
{
    // The overlay starts after the vertical header and frame, is as wide as column 0, and spans
    // the header plus the viewport height so that both headers line up.
    frozenTableView->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                                 viewport()->height() + horizontalHeader()->height());
}
