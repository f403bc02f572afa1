#pragma once

#include <QDialog>

class QPushButton;
class TallyoVariables;
class UpdateFailForm;

// Tells the instructor that an install step failed and the previous version
// is intact. exec() is 1 only for "Try Again"; "Download Manually" also
// opens the maker's home page.
class UpdateFailWarning final : public QDialog
{
    Q_OBJECT
public:
    UpdateFailWarning(TallyoVariables *variables, QWidget *parent = nullptr);
    ~UpdateFailWarning() override;

    // The maker's home page that "Download Manually" opens.
    static QString homePage();

public slots:
    void openTallyoSlot();

private:
    UpdateFailForm *ui;
    TallyoVariables *variables;
    QPushButton *tryAgainButton;
    QPushButton *downloadButton;
};
