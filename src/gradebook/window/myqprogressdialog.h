#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

// The progress dialog of the gradebook's table loads.
class MyQProgressDialog final : public QProgressDialog
{
public:
    MyQProgressDialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MyQProgressDialog() override;

    int stepValue = 0;
    int minimumIntervalMs = 0;

private:
    QElapsedTimer m_timer;
};
