#pragma once

#include "station/stationlib/tallyostation.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Bytes as "0A 1B 2C", so that a failed comparison shows which byte differs.
inline std::string hex(const std::vector<uint8_t> &m)
{
    std::string text;
    char digits[4];
    for (uint8_t b : m) {
        std::snprintf(digits, sizeof digits, text.empty() ? "%02X" : " %02X", b);
        text += digits;
    }
    return text;
}

inline std::vector<std::string> hexAll(const std::vector<std::vector<uint8_t>> &messages)
{
    std::vector<std::string> texts;
    for (const auto &m : messages)
        texts.push_back(hex(m));
    return texts;
}

// A text item for the base's configuration calls.
inline TallyoConfigParam item(const char *key, const char *value)
{
    TallyoConfigParam param = {};
    std::strncpy(param.key, key, sizeof param.key - 1);
    std::strncpy(param.value, value, sizeof param.value - 1);
    param.type = TALLYO_CONFIG_TYPE_TEXT;
    return param;
}
