/*
 * Counts and cuts a QString by characters, stepping over a well-formed surrogate pair as one
 * character and over any other unit as one.
 */
#include "charactertext.h"

namespace CharacterText {

namespace {

bool startsPair(const QString &text, int i)
{
    // A high surrogate at the end of the text, or one not followed by a low surrogate, counts as a
    // character alone.
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

// The number of units the first `characters` characters take.
int unitsOf(const QString &text, int characters)
{
    int i = 0;
    for (int counted = 0; counted < characters && i < text.size(); ++counted)
        i += startsPair(text, i) ? 2 : 1;
    return i;
}

} // namespace

int length(const QString &text)
{
    int characters = 0;
    for (int i = 0; i < text.size(); ++characters)
        i += startsPair(text, i) ? 2 : 1;
    return characters;
}

QString left(const QString &text, int characters)
{
    if (characters < 0)
        return text;
    return text.left(unitsOf(text, characters));
}

} // namespace CharacterText
