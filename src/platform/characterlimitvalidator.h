#pragma once

#include <QValidator>

// Holds a line edit's text to at most a number of characters, as
// QLineEdit::setMaxLength does for UTF-16 units: what would pass the limit
// is cut from the end of what was just typed, pasted or set, and a
// character above U+FFFF counts as one and is never cut in half. Replaces
// setMaxLength wherever a limit is given in characters.
class CharacterLimitValidator final : public QValidator
{
    Q_OBJECT
public:
    explicit CharacterLimitValidator(int characters, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

private:
    int m_characters;
};
