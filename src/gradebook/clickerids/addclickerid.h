#pragma once

#include "gradebook/window/gradebookwindowservices.h"

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class StudentDetails;

// Takes one more remote ID for the student shown in the student details:
// eight hexadecimal digits with a good check value, not yet registered.
class AddClickerID final : public QDialog
{
    Q_OBJECT
public:
    static QString InvalidEntryError();
    static QString DuplicateEntry();

    explicit AddClickerID(StudentDetails *parent);
    ~AddClickerID() override;

    void accept() override;
    bool isClickerIDGood();
    QString getClickerID() const;
    void invalidEntryMessageBox(QString);
    void duplicateEntryMessageBox(QString kind);

    QLineEdit *clickerIDEdit() const { return m_clickerID; }
    QLabel *errorLabel() const { return m_errorText; }

private:
    void refuse(const QString &text);

    StudentDetails *m_studentDetails;
    QLabel *m_label;
    QLineEdit *m_clickerID;
    QLabel *m_errorText;
    QDialogButtonBox *m_buttonBox;
};

// Opens AddClickerID for the student details dialog.
class AddClickerIDDialogs final : public IAddClickerIDDialogs
{
public:
    void runAddClickerID(StudentDetails *parent) override;
};
