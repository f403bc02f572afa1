#pragma once

#include <QRegExp>
#include <QRegExpValidator>

#include <functional>

class QLabel;
class QLineEdit;
class QTimer;

// A regular-expression validator that tells the user when it refuses a
// keystroke: a beep, a red border on the field and a red feedback label,
// worked out again from the field's text 2 seconds after the last refusal.
// Invalid text that the program puts into the field is not refused, so the
// re-check finds it still invalid and beeps and marks again every interval
// until the text changes.
class BeepRegExpValidator final : public QRegExpValidator
{
    Q_OBJECT
public:
    // The validator is a child of `edit`; `label` may be null.
    BeepRegExpValidator(QRegExp pattern, QLineEdit *edit, QLabel *label, bool flag);

    QValidator::State validate(QString &input, int &pos) const override;

    bool flag() const { return m_flag; }
    // How long a refusal stays marked; 2000 ms by default.
    void setRestoreInterval(int milliseconds);
    // What a refusal sounds like; QApplication::beep by default.
    void setBeep(std::function<void()> beep);

public slots:
    void cb();

private:
    void showNormal() const;
    void showInvalid() const;

    QLineEdit *m_edit;
    QLabel *m_label;
    bool m_flag;
    QTimer *m_timer;
    std::function<void()> m_beep;
};
