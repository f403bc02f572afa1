/*
 * Fills a SessionFileContent from a file's bytes by giving SessionXmlScanner a visitor that
 * records the root's attributes, one entry per question with its attributes, and, inside each
 * question, its votes and response rows. Tags inside a question always add to the last question
 * appended, which works because the scanner shows tags in file order and classes a tag as
 * InQuestion only after the question's own tag. Values are decoded by
 * SessionXmlScanner::valueText, and any value it declines makes the whole scan decline. Most vote
 * fields reuse the QString of a recently seen, byte-identical value.
 */
#include "sessionfilescanner.h"

#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessionxmlscanner.h"
#include "votemodel/sessionfilenames.h"

#include <cstring>
#include <string>

namespace {

using Attribute = SessionXmlScanner::Attribute;
using Place = SessionXmlScanner::Place;

bool namedAs(const char *name, int size, QLatin1String word)
{
    // Sizes are compared first, so memcmp never reads past either the tag's name or the word.
    return size == word.size() && std::memcmp(name, word.data(), size_t(size)) == 0;
}

class ContentVisitor final : public SessionXmlScanner::Visitor
{
public:
    explicit ContentVisitor(SessionFileContent &content)
        : m_content(content)
    {
    }

    bool startTag(Place place, const char *name, int nameSize, const Attribute *attributes, int count) override
    {
        // Places come from the scanner's own depth tracking; tags elsewhere are accepted without
        // being read.
        switch (place) {
        case Place::Root:
            return readAttributes(attributes, count, m_content.root);
        case Place::Question:
            m_content.questions.append(SessionQuestionContent());
            return readAttributes(attributes, count, m_content.questions.last().attributes);
        case Place::InQuestion:
            // Inside a question only vote and response-row tags are kept; any other tag there is
            // passed over.
            if (namedAs(name, nameSize, SessionFileNames::qVoting_TG))
                return readVote(attributes, count);
            if (namedAs(name, nameSize, SessionFileNames::qResponseRow_TAG)) {
                QVector<SessionAttributes> &rows = m_content.questions.last().responseRows;
                rows.append(SessionAttributes());
                return readAttributes(attributes, count, rows.last());
            }
            return true;
        case Place::Elsewhere:
            return true;
        }
        return true;
    }

private:
    // Twelve texts per field are remembered; once all are in use, new texts overwrite slots in
    // round-robin order.
    static constexpr int kRecent = 12;

    // A few recent texts of one vote field, by their bytes as written.
    struct Recent
    {
        std::string written[kRecent];
        QString text[kRecent];
        int size = 0;
        int next = 0;
    };

    bool readAttributes(const Attribute *attributes, int count, SessionAttributes &into)
    {
        // On the first value valueText declines this returns false, leaving the attributes read so
        // far in into.
        into.reserve(count);
        for (int i = 0; i < count; ++i) {
            const Attribute &each = attributes[i];
            QString value;
            if (!SessionXmlScanner::valueText(each.value, each.valueSize, value, m_scratch))
                return false;
            into.append(nameOf(each.name, each.nameSize), value);
        }
        return true;
    }

    // The shared name when it is one the file format knows.
    static QString nameOf(const char *name, int size)
    {
        const QLatin1String written(name, size);
        for (const QString &known : SessionFileContent::sharedNames()) {
            if (known.size() == size && known == written)
                return known;
        }
        // A name the format does not share gets its own string, converted from Latin-1.
        return QString(written);
    }

    bool readVote(const Attribute *attributes, int count)
    {
        // Each vote is one string per field in SessionVoteFields order; a field the tag lacks
        // stays empty, and an attribute matching no field name is ignored.
        const QStringList &names = SessionVoteFields::names();
        QStringList fields;
        fields.reserve(SessionVoteFields::Count);
        for (int i = 0; i < SessionVoteFields::Count; ++i)
            fields.append(QString());
        for (int a = 0; a < count; ++a) {
            const Attribute &each = attributes[a];
            const QLatin1String written(each.name, each.nameSize);
            for (int i = 0; i < SessionVoteFields::Count; ++i) {
                if (names.at(i).size() == each.nameSize && names.at(i) == written) {
                    if (!fieldText(i, each.value, each.valueSize, fields[i]))
                        return false;
                    break;
                }
            }
        }
        // The vote goes to the last question, which always exists here because InQuestion is only
        // reported after a question tag was appended.
        m_content.questions.last().votes.append(fields);
        return true;
    }

    // Answers, scores, attempts and totals repeat from vote to vote: their
    // texts are shared, as the reader's pass shares them.
    bool fieldText(int field, const char *value, int size, QString &text)
    {
        // The id, Fanst and Tm fields bypass the recent-text lookup and are decoded every time.
        if (field == SessionVoteFields::Id || field == SessionVoteFields::Fanst || field == SessionVoteFields::Tm)
            return SessionXmlScanner::valueText(value, size, text, m_scratch);
        Recent &recent = m_recent[field];
        // Matching is on raw bytes, so the same text written once plainly and once with a
        // reference misses and is decoded again.
        for (int i = 0; i < recent.size; ++i) {
            const std::string &written = recent.written[i];
            if (written.size() == size_t(size) && std::memcmp(written.data(), value, size_t(size)) == 0) {
                text = recent.text[i];
                return true;
            }
        }
        if (!SessionXmlScanner::valueText(value, size, text, m_scratch))
            return false;
        // While fewer than kRecent texts are kept, the next free slot is used; after that next
        // cycles through 0 to 11, so the 13th new text replaces slot 0 and the 14th slot 1.
        const int slot = recent.size < kRecent ? recent.size++ : recent.next++ % kRecent;
        recent.written[slot].assign(value, size_t(size));
        recent.text[slot] = text;
        return true;
    }

    SessionFileContent &m_content;
    QByteArray m_scratch;
    Recent m_recent[SessionVoteFields::Count];
};

} // namespace

bool SessionFileScanner::scan(const QByteArray &bytes, SessionFileContent &content)
{
    // Both parts are reset first because the visitor only appends; complete is set only when the
    // whole scan succeeds.
    content.root = SessionAttributes();
    content.questions.clear();
    ContentVisitor visitor(content);
    if (!SessionXmlScanner::scan(bytes, visitor))
        return false;
    content.complete = true;
    return true;
}
