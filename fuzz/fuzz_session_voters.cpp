// The vote ids of a session file as the duplicate-clicker check reads them:
// whatever the scanner takes, the XML reader must read whole and find the
// same ids in; a difference stops the run.
#include "fuzzsupport.h"

#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessionvoteidscanner.h"

#include <QSet>
#include <QStringList>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    QStringList all;
    const bool taken = SessionVoteIdScanner::scan(bytes, all);
    QStringList once;
    if (SessionVoteIdScanner::scan(bytes, once, SessionVoteIdScanner::Repeats::Dropped) != taken)
        std::abort();
    if (!taken)
        return 0;
    SessionFileContent full;
    full.parse(bytes);
    const QStringList expected = full.voteIds();
    if (!full.complete || all != expected)
        std::abort();
    if (QSet<QString>(once.cbegin(), once.cend()) != QSet<QString>(expected.cbegin(), expected.cend()))
        std::abort();
    return 0;
}
