// Input reports of the older-generation HID base as its decoder takes them
// on the input thread, and the answer-text decoders behind it.
#include "fuzzsupport.h"

#include "station/stationlib/tallyo2decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Every event the decoder hands on must carry terminated texts.
void checkEvent(void *, const TallyoEventData *event)
{
    if (!event)
        __builtin_trap();
    if (event->type == TALLYO_EVENT_VOTE_TEXT && !std::memchr(event->data.vote.text, 0, sizeof event->data.vote.text))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte sets the decoder's state; the rest is a run of 64-byte reports.
    const uint8_t mode = data[0];
    ++data;
    --size;
    Tallyo2Decoder decoder;
    decoder.setSink(checkEvent, nullptr);
    if (mode & 1) {
        const uint8_t instructor[4] = {0xAB, 0xCD, 0xEF, 0xAB ^ 0xCD ^ 0xEF};
        decoder.setInstructor(instructor);
    }
    if (mode & 2)
        decoder.startListening();
    const size_t reportSize = (mode & 4) ? 64 : 65;
    for (size_t offset = 0; offset < size; offset += reportSize) {
        const size_t length = std::min(reportSize, size - offset);
        // A copy of exactly the report's length, so a read past it shows.
        std::unique_ptr<uint8_t[]> report(new uint8_t[length ? length : 1]);
        std::memcpy(report.get(), data + offset, length);
        decoder.handleReport(report.get(), int(length));
    }
    if (mode & 2)
        decoder.stopListening();

    char text[256];
    const int numeric = int(std::min<size_t>(size, 5));
    tallyo2_decode_numeric_vote(data, numeric, text);
    const int alpha = int(std::min<size_t>(size, 16));
    tallyo2_decode_alpha_vote(data, alpha, text);
    std::string asText(reinterpret_cast<const char *>(data), std::min<size_t>(size, 32));
    tallyo2_instructor_key_code(asText.c_str());
    return 0;
}
