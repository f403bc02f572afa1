#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;

// The results chart of a stored question as it was saved in class: an
// image file shown as it is, never drawn again from the data.
class GradebookResultsChart final : public QDialog
{
    Q_OBJECT
public:
    GradebookResultsChart(const QString &imagePath, QWidget *parent = nullptr);
    ~GradebookResultsChart() override;

private:
    struct Form;
    Form *ui = nullptr;
};
