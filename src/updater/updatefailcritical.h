#pragma once

#include <QDialog>

class QPushButton;
class TallyoVariables;
class UpdateFailForm;

// Tells the instructor that restoring the previous version failed. exec()
// is 1 only for "Try restore again"; "Download Manually" also opens the
// maker's web site.
class UpdateFailCritical final : public QDialog
{
    Q_OBJECT
public:
    UpdateFailCritical(TallyoVariables *variables, QWidget *parent = nullptr);
    ~UpdateFailCritical() override;

public slots:
    void openTallyoSlot();

private:
    UpdateFailForm *ui;
    TallyoVariables *variables;
    QPushButton *tryRestoreButton;
    QPushButton *downloadButton;
};
