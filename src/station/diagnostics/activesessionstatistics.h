#pragma once

#include <QDialog>

namespace Ui {
class ActiveSessionStatistics;
}

// The statistics of the current session, on top of other windows.
class ActiveSessionStatistics : public QDialog
{
    Q_OBJECT
public:
    explicit ActiveSessionStatistics(QWidget *parent = nullptr);
    ~ActiveSessionStatistics() override;

    void loadSessionStatisticsData(const QString &name, const QString &path);
    Ui::ActiveSessionStatistics *form() const { return m_ui; }

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::ActiveSessionStatistics *m_ui;
};
