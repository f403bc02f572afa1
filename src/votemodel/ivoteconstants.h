#pragma once

#include "votemodel/votetypes.h"

// Scopes the vote modes and the remote-ID conversions.
class IVoteConstants
{
public:
    enum VoteMode : qint32 {
        MultipleChoice = 102,
        Numeric = 103,
        ShortAnswer = 104,
        BaseReported = 105,   // reported by the base for one of its vote types; no rules of its own
        SelfPaced = 106,
        LongAnswer = 107,
    };

    // Four ID bytes as eight upper-case hexadecimal digits.
    static ClickerID convertCharToStringyClickerID(const unsigned char *id);
    // Decodes the first 2 x count hex digits of id into count bytes; the caller
    // guarantees the text is long enough.
    static void convertStringyToCharClickerID(const ClickerID &id, unsigned char *out, unsigned int count);
    // True when the first eight characters are hex digits and byte 3 is the XOR of bytes 0 to 2.
    static bool validateClickerID(ClickerID &id);
};
