/*
 * Constructs the gradebook's progress dialog over QProgressDialog.
 */
#include "gradebook/window/myqprogressdialog.h"

MyQProgressDialog::MyQProgressDialog(QWidget *parent, Qt::WindowFlags flags)
    : QProgressDialog(parent, flags)
{
}

MyQProgressDialog::~MyQProgressDialog() = default;
