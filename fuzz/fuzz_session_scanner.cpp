// A session file as the gradebook loads it: whatever the byte scanner takes,
// the XML reader must read whole and to the same content; a difference stops
// the run.
#include "fuzzsupport.h"

#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessionfilescanner.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    SessionFileContent scanned;
    if (!SessionFileScanner::scan(bytes, scanned))
        return 0;
    SessionFileContent read;
    read.parse(bytes);
    if (!read.complete || !(scanned == read))
        std::abort();
    return 0;
}
