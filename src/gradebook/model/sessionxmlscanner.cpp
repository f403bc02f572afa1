/*
 * Checks a UTF-8 XML document in one forward pass over its bytes and shows every start tag, with
 * its attributes as raw byte ranges, to a visitor, classed as the root, a question, a tag inside a
 * question, or elsewhere. Scanner moves m_at through the bytes and returns false on the first
 * thing it does not accept, and a visitor returning false stops the scan the same way. The depth
 * and the depth of the open question are shared state, updated as tags open and close. valueText
 * later turns a raw attribute value into a QString, resolving its references.
 */
#include "sessionxmlscanner.h"

#include "votemodel/sessionfilenames.h"

#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace Names = SessionFileNames;

namespace {

// Bit flags, combined in one byte for each byte value.
enum ByteClass : unsigned char { Blank = 1, NameStart = 2, NameChar = 4, Plain = 8 };

// Names are kept to plain ASCII without colons: anything else (namespaces
// above all, which the XML reader checks) is left to the reader. Plain bytes
// are ASCII that a value or text may hold as they are; the others are
// looked at one by one.
constexpr std::array<unsigned char, 256> byteClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        unsigned char bits = 0;
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r')
            bits |= Blank;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
            bits |= NameStart | NameChar;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            bits |= NameChar;
        // Plain leaves out the bytes that need a look of their own: markup starts, both quotes,
        // ']' for "]]>" and '-' for "-->"; control bytes and every byte from 0x80 up go to
        // character().
        if (c >= 0x20 && c < 0x80 && c != '<' && c != '&' && c != '"' && c != '\'' && c != ']' && c != '-')
            bits |= Plain;
        classes[size_t(c)] = bits;
    }
    return classes;
}

constexpr std::array<unsigned char, 256> kClasses = byteClasses();

bool is(char c, ByteClass byteClass)
{
    // The cast keeps bytes from 0x80 up from becoming negative indexes.
    return kClasses[static_cast<unsigned char>(c)] & byteClass;
}

bool isBlank(char c)
{
    return is(c, Blank);
}

bool isNameStart(char c)
{
    return is(c, NameStart);
}

bool isNameChar(char c)
{
    return is(c, NameChar);
}

bool isXmlChar(char32_t c)
{
    // The Char range of XML 1.0: tab, newline, carriage return and the ranges above, which leave
    // out surrogates, 0xFFFE and 0xFFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

bool sameBytes(const char *a, const char *b, int size)
{
    for (int i = 0; i < size; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool equals(const char *text, int size, QLatin1String word)
{
    return size == word.size() && std::memcmp(text, word.data(), size_t(size)) == 0;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    // Example: U+00E9 becomes two bytes, 0xC3 then 0xA9. Callers pass only characters that
    // referenced accepted, so surrogates never arrive here.
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// QString::fromUtf8 drops a byte order mark at the start of a value; the
// reader keeps it as a character of the value.
QString decoded(const char *text, int size)
{
    QString marks;
    // Each leading mark is kept as one U+FEFF, so two marks give two characters; a mark later in
    // the value is left to fromUtf8.
    while (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        marks.append(QChar(0xFEFF));
        text += 3;
        size -= 3;
    }
    return marks.isEmpty() ? QString::fromUtf8(text, size) : marks + QString::fromUtf8(text, size);
}

// The character a reference stands for, from just after its '&' up to and
// including its ';'; 0 when it is not one the scanner accepts.
char32_t referenced(const char *&at, const char *end)
{
    // Returning 0 for refusal is unambiguous because U+0000 is not an XML character.
    if (at == end)
        return 0;
    if (*at != '#') {
        static const std::pair<const char *, char32_t> predefined[] = {
            {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
        for (const auto &entity : predefined) {
            const size_t size = std::strlen(entity.first);
            // A named reference must be one of the five predefined, matched case-sensitively with
            // its ';'.
            if (size_t(end - at) >= size && std::memcmp(at, entity.first, size) == 0) {
                at += size;
                return entity.second;
            }
        }
        return 0;
    }
    ++at;
    // Only a lowercase x marks hex, so "&#X41;" is refused because X is no digit.
    const bool hex = at != end && *at == 'x';
    if (hex)
        ++at;
    char32_t value = 0;
    int digits = 0;
    for (; at != end && *at != ';'; ++at, ++digits) {
        const char c = *at;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // Eight digits at most keeps value within 32 bits: eight hex digits reach 0xFFFFFFFF.
        // Leading zeros count, so a nine-digit "&#000000065;" is refused.
        if (digit < 0 || digits >= 8)
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    // A reference needs its ';', at least one digit and an allowed character: "&#;" and "&#xD800;"
    // both give 0.
    if (at == end || digits == 0 || !isXmlChar(value))
        return 0;
    ++at;
    return value;
}

// One pass over one file's bytes.
class Scanner
{
public:
    Scanner(const char *begin, const char *end, SessionXmlScanner::Visitor &visitor);
    bool document();

private:
    bool declaration();
    bool misc();
    bool element();
    bool startTag(const char *&tagName, int &tagSize, bool &empty);
    bool attribute(const char *&key, int &keySize, const char *&value, int &valueSize);
    bool valueOpening(char &quote);
    bool content();
    bool comment();
    bool cdata();
    bool until(const char *close);
    bool reference();
    bool character();
    bool name(const char *&start, int &size);
    bool skipBlanks();
    // Past a run of plain bytes; kept apart so the run's loop stays in registers.
    void skipPlain();
    bool startsWith(const char *text) const;

    const char *m_at;
    const char *const m_end;
    SessionXmlScanner::Visitor &m_visitor;
    int m_depth = 0;
    int m_questionDepth = -1;
};

Scanner::Scanner(const char *begin, const char *end, SessionXmlScanner::Visitor &visitor)
    : m_at(begin)
    , m_end(end)
    , m_visitor(visitor)
{
}

bool Scanner::document()
{
    // A leading byte order mark is skipped once.
    if (startsWith("\xEF\xBB\xBF"))
        m_at += 3;
    // The declaration is taken only when "<?xml" is followed by a blank; any other processing
    // instruction, such as "<?xml-stylesheet", then fails the root-element test below.
    if (startsWith("<?xml") && m_end - m_at > 5 && isBlank(m_at[5])) {
        if (!declaration())
            return false;
    }
    if (!misc() || m_end - m_at < 2 || *m_at != '<' || !isNameStart(m_at[1]))
        return false;
    // After the root only blanks and comments may follow, up to the last byte.
    return element() && misc() && m_at == m_end;
}

// Only the plain declaration: version 1.0, UTF-8 if named, standalone or not.
bool Scanner::declaration()
{
    // Skips "<?xml", which document() has already matched.
    m_at += 5;
    auto pseudoAttribute = [this](const char *key, QByteArray &value) {
        const size_t size = std::strlen(key);
        if (size_t(m_end - m_at) < size || std::memcmp(m_at, key, size) != 0)
            return false;
        m_at += size;
        char quote = 0;
        if (!valueOpening(quote))
            return false;
        const char *start = m_at;
        // Stops at control bytes and at '<', which then fail the quote test.
        while (m_at != m_end && *m_at != quote && static_cast<unsigned char>(*m_at) >= 0x20 && *m_at != '<')
            ++m_at;
        if (m_at == m_end || *m_at != quote)
            return false;
        value = QByteArray(start, int(m_at - start));
        ++m_at;
        return true;
    };
    QByteArray value;
    if (!skipBlanks() || !pseudoAttribute("version", value) || value != "1.0")
        return false;
    // Each later pseudo-attribute needs a blank before it, and they are accepted only in the order
    // version, encoding, standalone.
    bool blank = skipBlanks();
    if (blank && startsWith("encoding")) {
        // The encoding name is compared after lowercasing, so "UTF-8" and "utf-8" both pass.
        if (!pseudoAttribute("encoding", value) || value.toLower() != "utf-8")
            return false;
        blank = skipBlanks();
    }
    if (blank && startsWith("standalone")) {
        if (!pseudoAttribute("standalone", value) || (value != "yes" && value != "no"))
            return false;
        skipBlanks();
    }
    if (!startsWith("?>"))
        return false;
    m_at += 2;
    return true;
}

// Blanks and comments, outside the root element.
bool Scanner::misc()
{
    for (;;) {
        skipBlanks();
        if (!startsWith("<!--"))
            return true;
        if (!comment())
            return false;
    }
}

// The root element and everything in it, standing on its '<'.
bool Scanner::element()
{
    // Names of the still-open tags, as pointers into the bytes; a stack instead of recursion, so
    // deep nesting does not grow the call stack.
    std::vector<std::pair<const char *, int>> open;
    do {
        const char *tagName = nullptr;
        int size = 0;
        bool empty = false;
        if (!startTag(tagName, size, empty))
            return false;
        if (!empty)
            open.emplace_back(tagName, size);
        else if (m_depth-- == m_questionDepth)
            m_questionDepth = -1;
        // After each start tag, content is read and the closing tags that follow are matched one
        // by one; a new start tag breaks out to the outer loop.
        while (!open.empty()) {
            if (!content())
                return false;
            // content() returns true only when standing on '<' with at least one byte after it, so
            // m_at[1] is in range.
            if (m_at[1] != '/')
                break;
            m_at += 2;
            const char *closing = nullptr;
            int closingSize = 0;
            if (!name(closing, closingSize) || closingSize != open.back().second
                || std::memcmp(closing, open.back().first, size_t(closingSize)) != 0)
                return false;
            skipBlanks();
            if (m_at == m_end || *m_at != '>')
                return false;
            ++m_at;
            open.pop_back();
            // Leaving the depth at which the question opened ends it; tags nested below leave
            // m_questionDepth as it is.
            if (m_depth-- == m_questionDepth)
                m_questionDepth = -1;
        }
    } while (!open.empty());
    // The loop ends once the root closes; an empty root tag never enters the inner loop.
    return true;
}

// A start tag, standing on its '<'; shown to the visitor once it is whole.
bool Scanner::startTag(const char *&tagName, int &tagSize, bool &empty)
{
    using Place = SessionXmlScanner::Place;
    ++m_at;
    if (!name(tagName, tagSize))
        return false;
    // A tag with more than 32 attributes is declined.
    constexpr int kMostAttributes = 32;
    SessionXmlScanner::Attribute attributes[kMostAttributes];
    int count = 0;
    for (;;) {
        const bool blank = skipBlanks();
        if (m_at == m_end)
            return false;
        if (*m_at == '>') {
            ++m_at;
            empty = false;
            break;
        }
        if (*m_at == '/') {
            if (m_end - m_at < 2 || m_at[1] != '>')
                return false;
            m_at += 2;
            empty = true;
            break;
        }
        // When the array is full the reference points at slot 0 only to stay in bounds: the count
        // test that follows declines the tag before anything is parsed into it.
        SessionXmlScanner::Attribute &each = attributes[count == kMostAttributes ? 0 : count];
        // An attribute must come after a blank, so "<a b=\"1\"c=\"2\">" fails.
        if (!blank || count == kMostAttributes || !attribute(each.name, each.nameSize, each.value, each.valueSize))
            return false;
        // The reader refuses an attribute given twice.
        for (int i = 0; i < count; ++i) {
            if (attributes[i].nameSize == each.nameSize && sameBytes(attributes[i].name, each.name, each.nameSize))
                return false;
        }
        ++count;
    }
    // Depth 0 is the root whatever its name; below an open question every tag is InQuestion, a
    // nested question tag included; otherwise a question tag starts a question.
    Place place = Place::Elsewhere;
    if (m_depth == 0)
        place = Place::Root;
    else if (m_questionDepth >= 0)
        place = Place::InQuestion;
    else if (equals(tagName, tagSize, Names::qPoll_TG))
        place = Place::Question;
    ++m_depth;
    // m_questionDepth holds the depth of the question tag itself, counted after the increment.
    if (place == Place::Question)
        m_questionDepth = m_depth;
    // The visitor sees a tag only once its whole start tag has been parsed; the attribute ranges
    // point into the file's bytes, which last for the scan.
    return m_visitor.startTag(place, tagName, tagSize, attributes, count);
}

// From after an attribute's name to after its value's opening quote.
bool Scanner::valueOpening(char &quote)
{
    skipBlanks();
    if (m_at == m_end || *m_at != '=')
        return false;
    ++m_at;
    skipBlanks();
    if (m_at == m_end || (*m_at != '"' && *m_at != '\''))
        return false;
    quote = *m_at++;
    return true;
}

bool Scanner::attribute(const char *&key, int &keySize, const char *&value, int &valueSize)
{
    // Every name that starts with "xmlns" is declined, namespace declarations among them.
    if (!name(key, keySize) || (keySize >= 5 && std::memcmp(key, "xmlns", 5) == 0))
        return false;
    char quote = 0;
    if (!valueOpening(quote))
        return false;
    value = m_at;
    for (;;) {
        // Plain bytes are skipped in bulk; the other quote kind is not Plain but passes
        // character(), so 'it"s' and "it's" are both accepted values.
        skipPlain();
        if (m_at == m_end)
            return false;
        const char c = *m_at;
        if (c == quote)
            break;
        if (c == '<')
            return false;
        if (!(c == '&' ? reference() : character()))
            return false;
    }
    // The range excludes the quotes and keeps references unresolved, for valueText.
    valueSize = int(m_at - value);
    ++m_at;
    return true;
}

// Text, comments and CDATA sections up to the next tag, which it stands on.
bool Scanner::content()
{
    for (;;) {
        skipPlain();
        if (m_at == m_end)
            return false;
        const char c = *m_at;
        if (c == '<') {
            if (m_end - m_at < 2)
                return false;
            // Stops without moving at a closing or start tag, for element() to handle.
            if (m_at[1] == '/' || isNameStart(m_at[1]))
                return true;
            if (startsWith("<!--")) {
                if (!comment())
                    return false;
            } else if (startsWith("<![CDATA[")) {
                if (!cdata())
                    return false;
            } else {
                // Any other '<', a processing instruction or document type for example, is
                // declined.
                return false;
            }
            continue;
        }
        if (c == '&') {
            if (!reference())
                return false;
            continue;
        }
        // "]]>" in text is refused, as XML forbids it there; a lone ']' goes through character().
        if (c == ']' && startsWith("]]>"))
            return false;
        if (!character())
            return false;
    }
}

// A comment, standing on its "<!--"; "--" only as its end.
bool Scanner::comment()
{
    m_at += 4;
    // until stops at the first "--", which must be followed by '>', so "<!-- a -- b -->" fails.
    if (!until("--") || m_at == m_end || *m_at != '>')
        return false;
    ++m_at;
    return true;
}

bool Scanner::cdata()
{
    // Skips "<![CDATA["; the section may hold any XML character, '<' and '&' included, up to
    // "]]>".
    m_at += 9;
    return until("]]>");
}

// Characters up to the first `close`, and past it.
bool Scanner::until(const char *close)
{
    // The first byte of either close, '-' or ']', is never Plain, so skipPlain always stops on a
    // possible match.
    const char first = close[0];
    for (;;) {
        skipPlain();
        if (m_at == m_end)
            return false;
        if (*m_at == first && startsWith(close)) {
            m_at += std::strlen(close);
            return true;
        }
        if (!character())
            return false;
    }
}

bool Scanner::reference()
{
    ++m_at;
    return referenced(m_at, m_end) != 0;
}

// One character that XML allows, in well-formed UTF-8.
bool Scanner::character()
{
    const unsigned char first = static_cast<unsigned char>(*m_at);
    if (first < 0x80) {
        // ASCII control bytes other than tab, newline and carriage return are refused.
        if (first < 0x20 && first != '\t' && first != '\n' && first != '\r')
            return false;
        ++m_at;
        return true;
    }
    int following = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((first & 0xE0) == 0xC0) {
        following = 1;
        c = first & 0x1F;
        least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        following = 2;
        c = first & 0x0F;
        least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        following = 3;
        c = first & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    // All bytes of the sequence must lie before m_end.
    if (m_end - m_at <= following)
        return false;
    for (int i = 1; i <= following; ++i) {
        const unsigned char next = static_cast<unsigned char>(m_at[i]);
        if ((next & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, such as 0xC0 0x80 for U+0000, fail the least test, and surrogates and values
    // past U+10FFFF fail isXmlChar.
    if (c < least || !isXmlChar(c))
        return false;
    m_at += following + 1;
    return true;
}

bool Scanner::name(const char *&start, int &size)
{
    if (m_at == m_end || !isNameStart(*m_at))
        return false;
    start = m_at;
    const char *at = m_at;
    while (at != m_end && isNameChar(*at))
        ++at;
    m_at = at;
    // A name that runs into ':' or a byte from 0x80 up is declined rather than cut there, so
    // prefixed and non-ASCII names go to the XML reader.
    if (m_at != m_end && (*m_at == ':' || static_cast<unsigned char>(*m_at) >= 0x80))
        return false;
    size = int(m_at - start);
    return true;
}

bool Scanner::skipBlanks()
{
    const char *const start = m_at;
    const char *at = m_at;
    while (at != m_end && isBlank(*at))
        ++at;
    m_at = at;
    // True when at least one blank was skipped, which startTag and declaration use to require a
    // separation.
    return at != start;
}

void Scanner::skipPlain()
{
    const char *at = m_at;
    while (at != m_end && is(*at, Plain))
        ++at;
    m_at = at;
}

bool Scanner::startsWith(const char *text) const
{
    const size_t size = std::strlen(text);
    return size_t(m_end - m_at) >= size && std::memcmp(m_at, text, size) == 0;
}

} // namespace

bool SessionXmlScanner::scan(const QByteArray &bytes, Visitor &visitor)
{
    Scanner scanner(bytes.constData(), bytes.constData() + bytes.size(), visitor);
    return scanner.document();
}

bool SessionXmlScanner::valueText(const char *value, int size, QString &text, QByteArray &scratch)
{
    const char *const end = value + size;
    // Three paths: ASCII without references is taken directly as Latin-1, non-ASCII without
    // references is decoded as UTF-8, and only values with references are rebuilt in scratch.
    bool plain = true;
    bool referencing = false;
    for (const char *at = value; at != end; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        // XML attribute-value normalisation turns a raw tab, newline or carriage return into a
        // space, which this decoding does not do, so such values are declined.
        if (c == '\t' || c == '\n' || c == '\r')
            return false;
        if (c == '&')
            referencing = true;
        if (c >= 0x80 || c == '&')
            plain = false;
    }
    if (plain) {
        text = QString::fromLatin1(value, size);
        return true;
    }
    if (!referencing) {
        text = decoded(value, size);
        return true;
    }
    // scratch is reused between calls to keep its storage; its contents after the call mean
    // nothing.
    scratch.clear();
    for (const char *at = value; at != end;) {
        if (*at != '&') {
            scratch.append(*at++);
            continue;
        }
        ++at;
        const char32_t c = referenced(at, end);
        // A reference that referenced refuses declines the whole value.
        if (c == 0)
            return false;
        appendUtf8(scratch, c);
    }
    // Example: "caf&#233;" becomes the bytes "caf", 0xC3, 0xA9 and then the QString "café".
    text = decoded(scratch.constData(), scratch.size());
    return true;
}
