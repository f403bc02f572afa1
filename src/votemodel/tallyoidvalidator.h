#pragma once

#include <QRegExpValidator>

class QLabel;
class QLineEdit;
class QTimer;

// Checks a remote ID while it is typed and shows the result on the edit and its label.
class TallyoIdValidator final : public QRegExpValidator
{
    Q_OBJECT
public:
    TallyoIdValidator(QObject *parent, QLineEdit *lineEdit, QLabel *feedbackLabel);

    QValidator::State validate(QString &input, int &pos) const override;
    // Eight hex digits whose fourth byte is the XOR of the first three.
    bool checkSum(const QString &id) const;

    // How long the red look stays after an invalid key; 2000 ms by default.
    void setRestoreInterval(int milliseconds);

private slots:
    void cb();

private:
    void showNormal() const;
    void showInvalid() const;

    QLineEdit *m_lineEdit;
    QLabel *m_feedbackLabel;
    QTimer *m_timer;
};
