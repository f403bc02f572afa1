#pragma once

#include <QString>

// Lengths and cuts of user text counted in characters, as users count them:
// a character above U+FFFF (an emoji) is one character, never split in two.
// QString counts UTF-16 units, so its left() can keep half of such a
// character, which no XML file or JSON peer can carry.
namespace CharacterText {

// The number of characters: a surrogate pair counts once, any other unit
// (an unpaired surrogate too) once.
int length(const QString &text);

// The first `characters` characters; the whole text when it has no more, or
// when `characters` is negative (as QString::left).
QString left(const QString &text, int characters);

} // namespace CharacterText
