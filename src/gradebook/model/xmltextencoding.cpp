/*
 * Turns a session file's bytes into text and text back into bytes, accepting only UTF-8, UTF-16
 * with a byte-order mark, Latin-1 and ASCII. decode chooses the charset from a byte-order mark or
 * from the XML declaration and refuses any byte that does not decode. encode takes the charset
 * from the text's own declaration. For every charset but UTF-8 it checks its bytes by running them
 * back through decode.
 */
#include "xmltextencoding.h"

#include "gradebook/model/widecharacterreferences.h"

#include <QRegularExpression>
#include <QTextCodec>

namespace {

// Other covers every declared encoding beyond these four, which both directions refuse; decode
// also uses it to mean that no byte-order mark was found.
enum class TextCharset { Utf8, Utf16, Latin1, Ascii, Other };

struct DeclaredEncoding
{
    // False when there is no declaration or it names no encoding; charsetOf treats that as UTF-8.
    bool named = false;
    QString name;
};

bool isDeclarationBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The encoding named by the XML declaration that starts text.
DeclaredEncoding declaredEncodingOf(const QString &text)
{
    DeclaredEncoding declared;
    // The blank after "<?xml" keeps a processing instruction such as "<?xml-stylesheet" from being
    // taken for the declaration.
    if (text.size() < 6 || !text.startsWith(QLatin1String("<?xml")) || !isDeclarationBlank(text.at(5)))
        return declared;
    const int end = text.indexOf(QLatin1String("?>"), 5);
    if (end < 0)
        return declared;
    static const QRegularExpression encoding(
        QStringLiteral("[ \\t\\r\\n]encoding[ \\t\\r\\n]*=[ \\t\\r\\n]*(?:\"([^\"]*)\"|'([^']*)')"));
    // Matching only the text before "?>" keeps an "encoding=" later in the document from being
    // read as declared.
    const QRegularExpressionMatch match = encoding.match(text.left(end));
    if (!match.hasMatch())
        return declared;
    declared.named = true;
    // capturedStart(1) is -1 when the single-quoted form matched; for encoding='latin1' the name
    // comes from group 2.
    declared.name = match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2);
    return declared;
}

TextCharset charsetOf(const DeclaredEncoding &declared)
{
    if (!declared.named)
        return TextCharset::Utf8;
    const auto is = [&declared](const char *name) {
        // Encoding names are compared without regard to case, so "utf-16" is Utf16.
        return declared.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("UTF-16"))
        return TextCharset::Utf16;
    if (is("ISO-8859-1") || is("ISO_8859-1") || is("latin1"))
        return TextCharset::Latin1;
    if (is("US-ASCII") || is("ASCII"))
        return TextCharset::Ascii;
    // Every name of UTF-8 is read and written as it always was.
    const QTextCodec *codec = QTextCodec::codecForName(declared.name.toLatin1());
    // 106 is the IANA MIB number of UTF-8, so any alias the codec knows, such as "utf8", counts as
    // UTF-8.
    return codec && codec->mibEnum() == 106 ? TextCharset::Utf8 : TextCharset::Other;
}

// The name shown in refusal messages; for Latin-1 and ASCII it is the name as declared.
QString charsetName(TextCharset charset, const DeclaredEncoding &declared)
{
    switch (charset) {
    case TextCharset::Utf8:
        return QStringLiteral("UTF-8");
    case TextCharset::Utf16:
        return QStringLiteral("UTF-16");
    default:
        return declared.name;
    }
}

bool decodeUtf8Text(const QByteArray &bytes, QString &text)
{
    QTextCodec::ConverterState state;
    text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // remainingChars is nonzero when the bytes end partway through a sequence, for example a file
    // cut after the first byte of a two-byte character.
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Qt's own UTF-16 codec lets a lone surrogate through, which no reader takes.
bool decodeUtf16Text(const QByteArray &bytes, bool bigEndian, QString &text)
{
    if (bytes.size() % 2 != 0)
        return false;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    text.resize(bytes.size() / 2);
    for (int i = 0; i < text.size(); ++i) {
        const uchar first = b[2 * i];
        const uchar second = b[2 * i + 1];
        // In little-endian order the bytes 3C 00 give U+003C.
        text[i] = QChar(bigEndian ? ushort(first << 8 | second) : ushort(second << 8 | first));
    }
    // A high surrogate followed by a low one is stepped over as a pair; a lone low surrogate, or a
    // high one at the end, refuses the text.
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

// last is the highest byte allowed. 0xFF lets any byte through, because Latin-1 maps each byte to
// the same code point; 0x7F refuses any byte with its top bit set.
bool decodeSingleByteText(const QByteArray &bytes, uchar last, QString &text)
{
    for (const char c : bytes) {
        if (uchar(c) > last)
            return false;
    }
    text = QString::fromLatin1(bytes);
    return true;
}

bool refusedFor(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

} // namespace

bool XmlTextEncoding::decode(const QByteArray &bytes, QString &text, QString *why)
{
    const QString notText = QStringLiteral("it holds bytes that are not text in its encoding");
    // The UTF-32 marks are tested first because the little-endian UTF-32 mark begins with the
    // UTF-16 little-endian mark FF FE.
    if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)) || bytes.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)))
        return refusedFor(why, QStringLiteral("it is written in UTF-32"));
    TextCharset marked = TextCharset::Other;
    QString decoded;
    bool whole = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        marked = TextCharset::Utf8;
        whole = decodeUtf8Text(bytes, decoded);
    } else if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE")) {
        marked = TextCharset::Utf16;
        // mid(2) drops the mark, and its first byte gives the order: FE FF is big-endian, FF FE
        // little-endian.
        whole = decodeUtf16Text(bytes.mid(2), bytes.at(0) == '\xFE', decoded);
    }
    if (marked != TextCharset::Other) {
        if (!whole)
            return refusedFor(why, notText);
        const DeclaredEncoding declared = declaredEncodingOf(decoded);
        // A mark with no encoding in the declaration is accepted; a declared name is refused only
        // when its charset is not the one the mark gives.
        if (declared.named && charsetOf(declared) != marked)
            return refusedFor(why, QStringLiteral("its byte-order mark and its declaration name different encodings"));
        text = decoded;
        return true;
    }
    // Without a mark, XML readers take a zero byte at the start for UTF-16 or UTF-32.
    if (bytes.size() >= 2 && (bytes.at(0) == '\0' || bytes.at(1) == '\0'))
        return refusedFor(why, QStringLiteral("it is not UTF-8 and has no byte-order mark"));
    // The declaration is read as Latin-1, since its ASCII characters are the same bytes in all
    // three accepted charsets. Without one, the empty text names no encoding, so the bytes are
    // decoded as UTF-8.
    const int declarationEnd = bytes.startsWith("<?xml") ? bytes.indexOf("?>") : -1;
    const DeclaredEncoding declared =
        declaredEncodingOf(QString::fromLatin1(bytes.constData(), declarationEnd < 0 ? 0 : declarationEnd + 2));
    switch (charsetOf(declared)) {
    case TextCharset::Utf8:
        whole = decodeUtf8Text(bytes, decoded);
        break;
    case TextCharset::Latin1:
        whole = decodeSingleByteText(bytes, 0xFF, decoded);
        break;
    case TextCharset::Ascii:
        whole = decodeSingleByteText(bytes, 0x7F, decoded);
        break;
    case TextCharset::Utf16:
        return refusedFor(why, QStringLiteral("it declares UTF-16 without a byte-order mark"));
    case TextCharset::Other:
        return refusedFor(why, QStringLiteral("it declares the encoding \"%1\", which edits do not write")
                                   .arg(declared.name));
    }
    if (!whole)
        return refusedFor(why, notText);
    text = decoded;
    return true;
}

bool XmlTextEncoding::encode(const QString &text, QByteArray &bytes, QString *why)
{
    const DeclaredEncoding declared = declaredEncodingOf(text);
    const TextCharset charset = charsetOf(declared);
    if (charset == TextCharset::Utf8) {
        bytes = text.toUtf8();
        return true;
    }
    if (charset == TextCharset::Other)
        return refusedFor(why, QStringLiteral("it declares the encoding \"%1\", which edits do not write")
                                   .arg(declared.name));
    const QString name = charsetName(charset, declared);
    QString written = text;
    // Surrogate pairs written as two references are joined into one; a lone surrogate reference,
    // or any surrogate reference under a document type declaration, refuses the text.
    if (!WideCharacterReferences::joinSurrogatePairs(written))
        return refusedFor(why, QStringLiteral("a character of it cannot be written in %1 where it stands").arg(name));
    QByteArray out;
    if (charset == TextCharset::Utf16) {
        out.reserve(2 + written.size() * 2);
        // Output is always little-endian behind the FF FE mark, which decode reads back by that
        // mark; "A" is written as 41 00.
        out.append("\xFF\xFE", 2);
        for (const QChar c : qAsConst(written)) {
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
    } else {
        const ushort last = charset == TextCharset::Latin1 ? 0xFF : 0x7F;
        for (const QChar c : qAsConst(written)) {
            // For example, "é" (U+00E9) passes the Latin-1 limit but is refused under ASCII, so
            // toLatin1 below maps every unit exactly.
            if (c.unicode() > last)
                return refusedFor(why, QStringLiteral("a character of it cannot be written in %1").arg(name));
        }
        out = written.toLatin1();
    }
    QString back;
    // The bytes must pass decode's own checks and give back exactly the text written, so every
    // file this branch writes is one decode will read.
    if (!decode(out, back) || back != written)
        return refusedFor(why, QStringLiteral("it does not read back whole from %1").arg(name));
    // bytes is assigned only on success; on every refusal it is left as it was.
    bytes = out;
    return true;
}
