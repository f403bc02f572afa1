/*
 * Declares the confirmation dialog. button() exposes the button the dialog owns so other code can
 * reach it, and buttonClicked is the slot that the button's click is wired to.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Thank you for registering", after a successful registration.
class InstructorRegistrationConfirm final : public QDialog
{
    Q_OBJECT
public:
    explicit InstructorRegistrationConfirm(QWidget *parent = nullptr);

    QPushButton *button() const { return m_button; }

public slots:
    void buttonClicked();

private:
    QLabel *m_headLabel;
    QLabel *m_descLabel;
    QPushButton *m_button;
};
