#pragma once

#include <QByteArray>
#include <QStringList>

// Reads the vote ids of a session file straight from its bytes, without an
// XML reader: the course-wide duplicate-clicker check reads every file of a
// semester for them alone. It vouches only for a whole, well-formed UTF-8
// document built of elements, attributes, text, the predefined and
// character references, comments and CDATA sections; anything else (a
// fault, a cut-short file, a document type, processing instructions,
// namespaces, another encoding) it declines, and the caller reads that file
// with the XML reader instead.
class SessionVoteIdScanner final
{
public:
    // Kept: every vote's id. Dropped: a vote whose id is written exactly as
    // an earlier vote's adds nothing (for callers that want the set).
    enum class Repeats { Kept, Dropped };

    // The trimmed, non-empty id of every vote ("v" anywhere below a question,
    // a "p" that is not the root and not inside another question), in file
    // order, as the XML reader finds them; false when the bytes are declined.
    static bool scan(const QByteArray &bytes, QStringList &ids, Repeats repeats = Repeats::Kept);

private:
    SessionVoteIdScanner() = default;
};
