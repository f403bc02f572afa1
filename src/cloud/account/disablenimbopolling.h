#pragma once

#include <QDialog>

class Controller;
class QCloseEvent;
class QDialogButtonBox;
class QLabel;
class QPushButton;

// Confirms taking the current course off cloud polling and asks the service
// to remove (archive) it. The answer is 1 only after a deletion succeeded.
class DisableNimboPolling final : public QDialog
{
    Q_OBJECT
public:
    DisableNimboPolling(Controller *controller, QWidget *parent = nullptr);
    ~DisableNimboPolling() override;

    int getButtonClicked() const;
    void showErrorMessage(QString message);

public slots:
    void okButtonClicked();
    void cancelButtonClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void retranslate();

    Controller *m_controller;
    int m_buttonClicked = 0;
    bool m_deleting = false;
    QLabel *m_title;
    QLabel *m_explanation;
    QLabel *m_error;
    QDialogButtonBox *m_buttonBox;
    QPushButton *m_disableButton;
};
