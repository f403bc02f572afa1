#pragma once

#include <QSpinBox>

// A spin box that refuses a plus sign, spaces and a zero typed as the first
// character before its usual integer validation.
class SpinBoxWithValidator final : public QSpinBox
{
    Q_OBJECT
public:
    explicit SpinBoxWithValidator(QWidget *parent = nullptr);

    QValidator::State validate(QString &text, int &pos) const override;
};
