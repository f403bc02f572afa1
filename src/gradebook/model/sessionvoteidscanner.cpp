/*
 * Collects vote ids from a file's bytes with a SessionXmlScanner visitor that looks only at vote
 * tags inside questions and takes the id attribute of each. Repeats can be dropped by remembering
 * each id's raw bytes. When the scan is declined the list is emptied, so a caller never sees a
 * partial result.
 */
#include "sessionvoteidscanner.h"

#include "gradebook/model/sessionxmlscanner.h"
#include "votemodel/sessionfilenames.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

namespace {

// Keeps the id of every vote the scanner shows.
class VoteIdVisitor final : public SessionXmlScanner::Visitor
{
public:
    VoteIdVisitor(QStringList &ids, bool dropRepeats)
        : m_ids(ids)
        , m_dropRepeats(dropRepeats)
    {
    }

    bool startTag(SessionXmlScanner::Place place, const char *name, int nameSize,
                  const SessionXmlScanner::Attribute *attributes, int count) override
    {
        const QLatin1String vote = SessionFileNames::qVoting_TG;
        const QLatin1String id = SessionFileNames::qClickerId_TG;
        // Anything but a vote tag within a question is accepted and passed over.
        if (place != SessionXmlScanner::Place::InQuestion || nameSize != vote.size()
            || std::memcmp(name, vote.data(), size_t(nameSize)) != 0)
            return true;
        for (int i = 0; i < count; ++i) {
            const SessionXmlScanner::Attribute &each = attributes[i];
            // The scanner has already refused a tag with the same attribute twice, so at most one
            // id attribute matches.
            if (each.nameSize == id.size() && std::memcmp(each.name, id.data(), size_t(id.size())) == 0)
                return takeId(each.value, each.valueSize);
        }
        return true;
    }

private:
    bool takeId(const char *value, int size)
    {
        // The views point into the scanned bytes, which outlive the visitor inside scan. A repeat
        // is found before decoding, while different bytes that decode to the same id are both
        // kept.
        if (m_dropRepeats && !m_seen.insert(std::string_view(value, size_t(size))).second)
            return true;
        QString text;
        if (!SessionXmlScanner::valueText(value, size, text, m_scratch))
            return false;
        const QString id = text.trimmed();
        // An id blank after trimming adds nothing, though its bytes are still marked as seen.
        if (!id.isEmpty())
            m_ids.append(id);
        return true;
    }

    QStringList &m_ids;
    const bool m_dropRepeats;
    QByteArray m_scratch;
    // Ids as written: the same bytes always give the same id.
    std::unordered_set<std::string_view> m_seen;
};

} // namespace

bool SessionVoteIdScanner::scan(const QByteArray &bytes, QStringList &ids, Repeats repeats)
{
    ids.clear();
    VoteIdVisitor visitor(ids, repeats == Repeats::Dropped);
    if (SessionXmlScanner::scan(bytes, visitor))
        return true;
    ids.clear();
    return false;
}
