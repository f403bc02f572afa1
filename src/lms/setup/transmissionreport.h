#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

namespace Ui {
class TransmissionReport;
}
class QTableWidget;
class QTableWidgetItem;

// What the LMS refused or questioned in a score upload: one row per issue
// (student, session, course, score and the LMS's words), shown modally.
class TransmissionReport final : public QDialog
{
    Q_OBJECT
public:
    explicit TransmissionReport(QWidget *parent);
    ~TransmissionReport() override;

    // Refills the table from uploadErrorList; always true.
    bool loadTableData();
    void updateTableHeader();
    QTableWidget *table() const;

    // The issue rows of the last upload, six texts each; the upload flow
    // assigns them before every display.
    QList<QStringList> uploadErrorList;

public slots:
    void displayTransmissionReportWindow();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TransmissionReport> ui;
    QMap<int, QTableWidgetItem *> reportRowItems;
    int reportRowCount = 0;
    int reportColumnCount = 6;
};
