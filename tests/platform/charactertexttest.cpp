#include "platform/charactertext.h"

#include <gtest/gtest.h>

namespace {

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// A character above U+FFFF is one character and is never cut in half; other
// text is cut as QString::left cuts it.
TEST(CharacterText, CountsAndCutsWholeCharacters)
{
    const QString grin = utf8("\xF0\x9F\x98\x80");
    const struct
    {
        QString text;
        int length;
        int characters;
        QString left;
    } cases[] = {
        {QString(), 0, 3, QString()},
        {QStringLiteral("Paris"), 5, 3, QStringLiteral("Par")},
        {QStringLiteral("Paris"), 5, 0, QString()},
        {QStringLiteral("Paris"), 5, -1, QStringLiteral("Paris")},
        {QStringLiteral("AB") + grin + QStringLiteral("Z"), 4, 3, QStringLiteral("AB") + grin},
        {QStringLiteral("AB") + grin + QStringLiteral("Z"), 4, 2, QStringLiteral("AB")},
        {grin + grin + grin + grin, 4, 3, grin + grin + grin},
        {utf8("Paris is great \xF0\x9F\x98\x80"), 16, 16, utf8("Paris is great \xF0\x9F\x98\x80")},
        {utf8("Paris is great \xF0\x9F\x98\x80"), 16, 15, QStringLiteral("Paris is great ")},
        {utf8("Caf\xC3\xA9 \xE4\xB8\xAD"), 6, 5, utf8("Caf\xC3\xA9 ")},
        // Unpaired halves count as one character each and are cut as they stand.
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), 3, 2, QStringLiteral("a") + QChar(0xD800)},
        {QString(QChar(0xDE00)) + QChar(0xD83D), 2, 1, QString(QChar(0xDE00))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + std::to_string(c.characters));
        EXPECT_EQ(CharacterText::length(c.text), c.length);
        EXPECT_EQ(CharacterText::left(c.text, c.characters), c.left);
    }
}
