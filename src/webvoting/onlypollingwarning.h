#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QVBoxLayout;

// The form of the close-session notice, laid out as the designer made it.
class Ui_OnlyPollingWarning
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *text = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// Refuses changes to the web-voting account while a class session is open:
// the web-voting settings page shows it in place of the registration dialog.
class OnlyPollingWarning final : public QDialog
{
    Q_OBJECT
public:
    explicit OnlyPollingWarning(QWidget *parent);
    ~OnlyPollingWarning() override;

    void retranslate() {}

protected:
    void changeEvent(QEvent *event) override;

private:
    void setTexts();

    Ui_OnlyPollingWarning *m_ui;
};
