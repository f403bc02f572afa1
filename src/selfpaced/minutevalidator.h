#pragma once

#include <QValidator>

class QRegExpValidator;

// Accepts the minutes 0 to 59 as one or two digits; an empty field is
// intermediate, so it may stay empty while typing.
class MinuteValidator final : public QValidator
{
    Q_OBJECT
public:
    explicit MinuteValidator(QObject *parent = nullptr);
    ~MinuteValidator() override;

    State validate(QString &input, int &pos) const override;

private:
    QRegExpValidator *m_digits;
};
