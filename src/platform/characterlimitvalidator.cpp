#include "characterlimitvalidator.h"

#include "platform/charactertext.h"

CharacterLimitValidator::CharacterLimitValidator(int characters, QObject *parent)
    : QValidator(parent)
    , m_characters(characters)
{
}

// The line edit calls this after each change, with the cursor just after
// what the change inserted; the text before the change kept the limit, so
// the characters over it are all part of that insertion.
QValidator::State CharacterLimitValidator::validate(QString &input, int &pos) const
{
    const int over = CharacterText::length(input) - m_characters;
    if (over <= 0)
        return Acceptable;
    const int cursor = qBound(0, pos, input.size());
    const QString before = input.left(cursor);
    const int keptBefore = CharacterText::length(before) - over;
    const QString kept = CharacterText::left(before, qMax(0, keptBefore));
    input = kept + input.mid(cursor);
    pos = kept.size();
    // A text that still passes the limit (the cursor stood before the
    // overflow) is cut at its end.
    if (CharacterText::length(input) > m_characters) {
        input = CharacterText::left(input, m_characters);
        pos = qMin(pos, input.size());
    }
    return Acceptable;
}
