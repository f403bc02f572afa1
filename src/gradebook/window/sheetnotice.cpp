/*
 * Shows a window-modal information sheet over parent with the given title, text and informative
 * text, and returns once it is closed.
 */
#include "gradebook/window/sheetnotice.h"

#include <QMessageBox>

void SheetNotice::show(QWidget *parent, const QString &title, const QString &text, const QString &informative)
{
    QMessageBox box(parent);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(title);
    box.setText(text);
    box.setInformativeText(informative);
    box.exec();
}
