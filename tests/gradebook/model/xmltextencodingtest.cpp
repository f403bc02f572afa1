/*
 * Checks XmlTextEncoding::decode and encode against tables of cases. decode must turn file bytes
 * into text the way an XML reader picks the encoding: from a byte order mark, from the
 * declaration, or by falling back to UTF-8. encode must write text back in the encoding its
 * declaration names. Each row states whether the call succeeds; on success the result must match
 * exactly, and on failure a reason must come back through the why pointer. The two local helpers
 * build UTF-16 inputs with a mark, so expected bytes come from the same text the case holds.
 */
#include "gradebook/model/xmltextencoding.h"

#include <gtest/gtest.h>

#include <QTextCodec>

namespace {

// Builds UTF-16 little-endian bytes: the FF FE mark, then each QChar low byte first, so 'a'
// (0x0061) becomes 61 00. A character outside 16 bits is already two QChars in a QString, so each
// half goes out as its own unit.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Mirror of utf16le with the FE FF mark and the high byte first, so 'a' becomes 00 61.
QByteArray utf16be(const QString &text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

const QString kGrin = QString::fromUtf8("\xF0\x9F\x98\x80");

TEST(XmlTextEncodingTest, DecodesAsAnXmlReaderDoes)
{
    // This text declares UTF-16, so the little-endian and big-endian rows must both decode back to
    // this exact string.
    const QString utf16Text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a n=\"Caf\u00e9 " + kGrin + "\"/>";
    // One row per input: the bytes handed to decode, whether decode must succeed, and the text it
    // must produce when it does.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool ok;
        QString text;
    } cases[] = {
        {"no declaration", QByteArray("<a n=\"Caf\xC3\xA9\"/>"), true, QStringLiteral("<a n=\"Caf\u00e9\"/>")},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBF<a n=\"Caf\xC3\xA9\"/>"), true, QStringLiteral("<a n=\"Caf\u00e9\"/>")},
        {"UTF-8 alias", QByteArray("<?xml version='1.0' encoding='utf8'?><a/>"), true,
         QStringLiteral("<?xml version='1.0' encoding='utf8'?><a/>")},
        {"Latin-1", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"Caf\xE9\"/>"), true,
         QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"Caf\u00e9\"/>")},
        {"Latin-1, other spelling", QByteArray("<?xml version = '1.0'\n encoding = 'latin1' ?><a n=\"\xFF\"/>"), true,
         QStringLiteral("<?xml version = '1.0'\n encoding = 'latin1' ?><a n=\"\u00ff\"/>")},
        {"ASCII", QByteArray("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a n=\"&#xE9;\"/>"), true,
         QStringLiteral("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a n=\"&#xE9;\"/>")},
        {"UTF-16 little-endian", utf16le(utf16Text), true, utf16Text},
        {"UTF-16 big-endian", utf16be(utf16Text), true, utf16Text},
        {"UTF-16 without declaration", utf16le(QStringLiteral("<a/>")), true, QStringLiteral("<a/>")},
        // Refused: a byte that is no text, an encoding edits do not write,
        // a mark and a declaration that disagree.
        {"invalid UTF-8", QByteArray("<a n=\"\xFF\"/>"), false, QString()},
        {"non-ASCII byte", QByteArray("<?xml version=\"1.0\" encoding=\"ASCII\"?><a n=\"\xE9\"/>"), false, QString()},
        {"windows-874", QByteArray("<?xml version=\"1.0\" encoding=\"windows-874\"?><a n=\"\xA1\"/>"), false, QString()},
        {"CP949", QByteArray("<?xml version=\"1.0\" encoding=\"CP949\"?><a n=\"\xB0\xA1\"/>"), false, QString()},
        {"unknown", QByteArray("<?xml version=\"1.0\" encoding=\"bogus\"?><a/>"), false, QString()},
        {"empty name", QByteArray("<?xml version=\"1.0\" encoding=\"\"?><a/>"), false, QString()},
        {"UTF-16 without mark", QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>"), false, QString()},
        {"UTF-16 without mark or declaration", utf16le(QStringLiteral("<a/>")).mid(2), false, QString()},
        {"UTF-16 mark, Latin-1 declared",
         utf16le(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>")), false, QString()},
        {"UTF-8 mark, Latin-1 declared",
         QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"), false, QString()},
        {"UTF-16, half a character", utf16le(QStringLiteral("<a n=\"")) + QByteArray("\x3D\xD8", 2)
                                         + utf16le(QStringLiteral("\"/>")).mid(2),
         false, QString()},
        {"UTF-16, odd length", utf16le(QStringLiteral("<a/>")) + QByteArray(1, '\n'), false, QString()},
        {"UTF-32", QByteArray("\xFF\xFE\x00\x00<\x00\x00\x00", 8), false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to a sentinel, so a success that writes nothing cannot match an expected text by
        // accident.
        QString text = QStringLiteral("untouched");
        QString why;
        // decode reports success as its return value and puts the refusal reason into why.
        EXPECT_EQ(XmlTextEncoding::decode(c.bytes, text, &why), c.ok);
        if (c.ok)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_FALSE(why.isEmpty());
    }
}

TEST(XmlTextEncodingTest, EncodesInTheEncodingTheDeclarationNames)
{
    // The Latin-1 input spells the two halves as separate references; the expected bytes show
    // encode joining them into the single reference &#x1f600; and writing the accented letter as
    // the one byte E9.
    const QString latin1 = QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?>\n<a n=\"Caf\u00e9 &#xd83d;&#xde00;\"/>\n");
    // The UTF-16 row expects the little-endian mark and byte order, built by utf16le from this
    // same text.
    const QString utf16 = "<?xml version='1.0' encoding='UTF-16'?>\n<a n=\"Caf\u00e9 " + kGrin + "\"/>\n";
    const QString utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a n=\"Caf\u00e9 " + kGrin + "\"/>";
    // UTF-8 goes out as it always did, whatever it holds.
    const QString lone = "<a n=\"" + QString(QChar(0xD83D)) + "&#xde00;\"/>";
    // Same row layout as the decode table, with direction reversed: text in, expected bytes out.
    const struct
    {
        const char *name;
        QString text;
        bool ok;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", utf8, true, utf8.toUtf8()},
        {"no declaration", lone, true, lone.toUtf8()},
        {"Latin-1", latin1, true,
         QByteArray("<?xml version='1.0' encoding='ISO-8859-1'?>\n<a n=\"Caf\xE9 &#x1f600;\"/>\n")},
        {"ASCII", QStringLiteral("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a n=\"&#xe9;\"/>"), true,
         QByteArray("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a n=\"&#xe9;\"/>")},
        {"UTF-16", utf16, true, utf16le(utf16)},
        // Refused: a character the encoding cannot hold, half a character,
        // an encoding edits do not write.
        {"Latin-1, character beyond", QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><a n=\"\u0e01\"/>"),
         false, QByteArray()},
        {"ASCII, character beyond", QStringLiteral("<?xml version='1.0' encoding='US-ASCII'?><a n=\"\u00e9\"/>"), false,
         QByteArray()},
        {"ASCII, half a character written raw",
         "<?xml version='1.0' encoding='US-ASCII'?><a n=\"" + QString(QChar(0xD83D)) + "&#xde00;\"/>", false,
         QByteArray()},
        {"Latin-1, half a character", QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?><a n=\"&#xde00;\"/>"),
         false, QByteArray()},
        {"UTF-16, half a character", "<?xml version='1.0' encoding='UTF-16'?><a n=\"" + QString(QChar(0xD83D)) + "\"/>",
         false, QByteArray()},
        {"windows-874", QStringLiteral("<?xml version='1.0' encoding='windows-874'?><a/>"), false, QByteArray()},
        {"UTF-16LE", QStringLiteral("<?xml version='1.0' encoding='UTF-16LE'?><a/>"), false, QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Sentinel bytes let the failure branch prove that a refused encode leaves its output
        // untouched.
        QByteArray bytes("untouched");
        QString why;
        // The reason is streamed on a mismatch, so an unexpected refusal prints why encode gave
        // up.
        EXPECT_EQ(XmlTextEncoding::encode(c.text, bytes, &why), c.ok) << why.toStdString();
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes);
        } else {
            EXPECT_EQ(bytes, QByteArray("untouched"));
            EXPECT_FALSE(why.isEmpty());
        }
    }
}

} // namespace
