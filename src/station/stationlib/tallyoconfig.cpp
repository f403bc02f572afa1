/*
 * Implements the C config get and set over a station handle for either base generation. Items are
 * matched by name to five keys; locate keeps the first item of each key and rejects duplicate
 * names. Get reads each present key from the base or, for the old base's welcome and display
 * lines, from text stored in the handle after a successful write. Set validates every present
 * item, then writes frequencies, the welcome text and, on the old base, the display lines,
 * stopping at the first failure. All work runs under the handle's recursive mutex, and each result
 * carries ok, an error code and the failing item's index.
 */
#include "tallyostationhandle.h"

#include <cstring>

namespace {

// The values index TallyoConfigParamConsts; KeyCount only counts the keys.
enum Key { Line1 = 0, Line2, Welcome, RoomCode, FixRoom, KeyCount };

struct Located
{
    int index[KeyCount];
};

// The index is 0 whenever the error is TALLYO_ERR_NONE.
TallyoConfigResult configResult(int error, int index = 0)
{
    return TallyoConfigResult{error == TALLYO_ERR_NONE ? 1 : 0, error,
                              error == TALLYO_ERR_NONE ? 0 : index};
}

// Compares only within the key field; an unknown name gives -1 and the item is ignored.
int keyOf(const TallyoConfigParam &item)
{
    for (int k = 0; k < KeyCount; ++k) {
        if (strncmp(item.key, TallyoConfigParamConsts[k], sizeof item.key) == 0)
            return k;
    }
    return -1;
}

// Finds the first item of each key; the later item of the first duplicate
// pair is reported through duplicate.
Located locate(const TallyoConfigParam *items, size_t count, int &duplicate)
{
    Located found;
    for (int &i : found.index)
        i = -1;
    duplicate = -1;
    // Every name is compared, known or not. Example: names X, Y, X give duplicate 2.
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = 0; j < i && duplicate < 0; ++j) {
            if (strncmp(items[i].key, items[j].key, sizeof items[i].key) == 0)
                duplicate = static_cast<int>(i);
        }
        const int key = keyOf(items[i]);
        if (key >= 0 && found.index[key] < 0)
            found.index[key] = static_cast<int>(i);
    }
    return found;
}

// The value is zeroed first so the copy is terminated; callers pass at most 16 characters.
void setText(TallyoConfigParam &item, const char *text, size_t length)
{
    std::memset(item.value, 0, sizeof item.value);
    std::memcpy(item.value, text, length);
    item.type = TALLYO_CONFIG_TYPE_TEXT;
}

int readPair(TallyoStationHandle *handle, bool fixed, char *pair)
{
    if (tyo_handle_is_old(handle)) {
        if (fixed)
            return tallyo2_api_freq_fixed_get(handle->api2, pair);
        return tallyo2_api_status_get(handle->api2, pair, nullptr, nullptr, nullptr);
    }
    if (fixed)
        return tallyo24ghz_api_room_code_fixed_get(handle->api24, pair);
    return tallyo24ghz_api_room_code_get(handle->api24, pair);
}

// The old base reports no fixed pair as two zero bytes, the new one as "EE".
bool isNoFixedPair(TallyoStationHandle *handle, const char *pair)
{
    if (tyo_handle_is_old(handle))
        return pair[0] == 0 && pair[1] == 0;
    return pair[0] == 'E' && pair[1] == 'E';
}

// No fixed pair becomes empty text. On the new base the welcome text comes from the base and the
// display lines are left alone; on the old base welcome and lines come from the handle only once
// written, else the item is untouched.
int readItem(TallyoStationHandle *handle, int key, TallyoConfigParam &item)
{
    const bool old = tyo_handle_is_old(handle);
    if (key == RoomCode || key == FixRoom) {
        char pair[2] = {};
        const int result = readPair(handle, key == FixRoom, pair);
        if (result != TYO_OK)
            return result;
        const bool none = key == FixRoom && isNoFixedPair(handle, pair);
        setText(item, pair, none ? 0 : 2);
        return TYO_OK;
    }
    if (key == Welcome && !old) {
        char text[8];
        const int result = tallyo24ghz_api_welcome_message_get(handle->api24, text);
        if (result == TYO_OK)
            setText(item, text, 8);
        return result;
    }
    if (!old)
        return TYO_OK;
    if (key == Welcome && handle->welcome_set)
        setText(item, handle->welcome, strnlen(handle->welcome, 8));
    else if (key == Line1 && handle->line1_set)
        setText(item, handle->line1, strnlen(handle->line1, 16));
    else if (key == Line2 && handle->line2_set)
        setText(item, handle->line2, strnlen(handle->line2, 16));
    return TYO_OK;
}

// Exactly two characters, both frequency letters.
bool isPair(const char *value)
{
    return strnlen(value, 32) == 2 && tyo_is_frequency_letter(value[0])
           && tyo_is_frequency_letter(value[1]);
}

// Checks keys in a fixed order and returns the first invalid item's index, or -1; display lines
// are skipped on the new base. length below the field size means the value is terminated inside
// it.
int validate(TallyoStationHandle *handle, const TallyoConfigParam *items, const Located &found)
{
    static const int kOrder[] = {RoomCode, FixRoom, Welcome, Line1, Line2};
    for (int key : kOrder) {
        const int i = found.index[key];
        if (i < 0 || ((key == Line1 || key == Line2) && !tyo_handle_is_old(handle)))
            continue;
        const TallyoConfigParam &item = items[i];
        const size_t length = strnlen(item.value, sizeof item.value);
        bool valid = item.type == TALLYO_CONFIG_TYPE_TEXT && length < sizeof item.value;
        if (key == RoomCode)
            valid = valid && isPair(item.value);
        else if (key == FixRoom)
            valid = valid && (length == 0 || isPair(item.value));
        else if (key == Welcome)
            valid = valid && length <= 8;
        else
            valid = valid && length <= 16;
        if (!valid)
            return i;
    }
    return -1;
}

// On a failed read voting or state stays false, so callers must check result as well.
bool baseIsCollecting(TallyoStationHandle *handle, int &result)
{
    if (tyo_handle_is_old(handle)) {
        bool voting = false;
        result = tallyo2_api_status_get(handle->api2, nullptr, nullptr, &voting, nullptr);
        return voting;
    }
    uint8_t state = 0;
    result = tallyo24ghz_api_base_state_get(handle->api24, &state);
    return state != 0;
}

int setRoomCode(TallyoStationHandle *handle, const char *pair)
{
    if (tyo_handle_is_old(handle))
        return tallyo2_api_configure(handle->api2, pair);
    return tallyo24ghz_api_room_code_set(handle->api24, pair);
}

int clearFixedPair(TallyoStationHandle *handle)
{
    if (tyo_handle_is_old(handle)) {
        const char none[2] = {0, 0};
        return tallyo2_api_freq_fixed_set(handle->api2, none);
    }
    return tallyo24ghz_api_room_code_fixed_set(handle->api24, "EE");
}

// On the old base the room code is set to the same pair once the fixed pair is stored.
int setFixedPair(TallyoStationHandle *handle, const char *pair)
{
    if (!tyo_handle_is_old(handle))
        return tallyo24ghz_api_room_code_fixed_set(handle->api24, pair);
    const int result = tallyo2_api_freq_fixed_set(handle->api2, pair);
    return result == TYO_OK ? tallyo2_api_configure(handle->api2, pair) : result;
}

// Refused while the base is collecting. With both keys, only an empty fixed value is allowed: the
// fixed pair is cleared, then the room code set. A room code alone needs no fixed pair stored,
// else DATA_CONFLICT; a fixed value alone clears when empty and sets otherwise.
TallyoConfigResult writeFrequencies(TallyoStationHandle *handle, const TallyoConfigParam *items,
                                    const Located &found)
{
    const int room = found.index[RoomCode];
    const int fix = found.index[FixRoom];
    if (room < 0 && fix < 0)
        return configResult(TALLYO_ERR_NONE);
    // Errors before a specific write name the room item when present.
    const int failingIndex = room >= 0 ? room : fix;
    int result = TYO_OK;
    if (baseIsCollecting(handle, result))
        return configResult(TALLYO_ERR_STATE_CONFLICT, failingIndex);
    if (result != TYO_OK)
        return configResult(tyo_layer_to_error(result), failingIndex);
    if (room >= 0 && fix >= 0 && items[fix].value[0] != '\0')
        return configResult(TALLYO_ERR_INVALID_PARAM, fix);

    if (room >= 0 && fix >= 0) {
        result = clearFixedPair(handle);
        if (result != TYO_OK)
            return configResult(tyo_layer_to_error(result), fix);
        result = setRoomCode(handle, items[room].value);
        return configResult(tyo_layer_to_error(result), room);
    }
    if (room >= 0) {
        char fixed[2] = {};
        result = readPair(handle, true, fixed);
        if (result != TYO_OK)
            return configResult(tyo_layer_to_error(result), room);
        if (!isNoFixedPair(handle, fixed))
            return configResult(TALLYO_ERR_DATA_CONFLICT, room);
        result = setRoomCode(handle, items[room].value);
        return configResult(tyo_layer_to_error(result), room);
    }
    result = items[fix].value[0] == '\0' ? clearFixedPair(handle)
                                         : setFixedPair(handle, items[fix].value);
    return configResult(tyo_layer_to_error(result), fix);
}

// On the old base the text is cut to 8 characters, unsupported ones become spaces, and the result
// is stored for config get.
int writeWelcome(TallyoStationHandle *handle, const char *value)
{
    if (!tyo_handle_is_old(handle))
        return tallyo24ghz_api_welcome_message_set(handle->api24, value);
    char text[9] = {};
    std::strncpy(text, value, 8);
    tallyo2_api_welcome_message_convert(text);
    const int result = tallyo2_api_welcome_message_set(handle->api2, text);
    if (result == TYO_OK) {
        std::memcpy(handle->welcome, text, 8);
        handle->welcome_set = true;
    }
    return result;
}

// The text is cut to 16 characters and stored for config get only after the base accepted it.
int writeLine(TallyoStationHandle *handle, int line, const char *value)
{
    char text[17] = {};
    std::strncpy(text, value, 16);
    const int result = tallyo2_api_front_panel_display_set(handle->api2, line, text);
    if (result != TYO_OK)
        return result;
    char *stored = line == 2 ? handle->line2 : handle->line1;
    std::memcpy(stored, text, 16);
    (line == 2 ? handle->line2_set : handle->line1_set) = true;
    return TYO_OK;
}

// Null items are allowed only with count 0. Connection and duplicate checks run under the lock,
// before the operation.
template<typename Operation>
TallyoConfigResult guardedConfig(TallyoStationHandle *handle, TallyoConfigParam *items,
                                 size_t count, Operation operation)
{
    if (!handle || (!items && count > 0))
        return configResult(TALLYO_ERR_INVALID_PARAM);
    std::lock_guard<std::recursive_mutex> lock(handle->mutex);
    if (!tyo_handle_connected(handle))
        return configResult(TALLYO_ERR_IO);
    int duplicate = -1;
    const Located found = locate(items, count, duplicate);
    if (duplicate >= 0)
        return configResult(TALLYO_ERR_INVALID_PARAM, duplicate);
    return operation(found);
}

} // namespace

extern "C" {

TallyoConfigResult tallyo_config_get(TallyoStationHandle *handle, TallyoConfigParam *items,
                                     size_t count)
{
    // Types are reset before any check, so items not read are left with type 0 even when an error
    // is returned.
    for (size_t i = 0; items && i < count; ++i)
        items[i].type = 0;
    // Reads in key order and stops at the first failure; items read before it stay filled.
    return guardedConfig(handle, items, count, [&](const Located &found) {
        for (int key = 0; key < KeyCount; ++key) {
            const int i = found.index[key];
            if (i < 0)
                continue;
            const int result = readItem(handle, key, items[i]);
            if (result != TYO_OK)
                return configResult(tyo_layer_to_error(result), i);
        }
        return configResult(TALLYO_ERR_NONE);
    });
}

TallyoConfigResult tallyo_config_set(TallyoStationHandle *handle, TallyoConfigParam *items,
                                     size_t count)
{
    // Every item is validated before any write, so an invalid one changes nothing; a later write
    // failure leaves earlier writes in place.
    return guardedConfig(handle, items, count, [&](const Located &found) {
        const int invalid = validate(handle, items, found);
        if (invalid >= 0)
            return configResult(TALLYO_ERR_INVALID_PARAM, invalid);
        const TallyoConfigResult frequencies = writeFrequencies(handle, items, found);
        if (!frequencies.ok)
            return frequencies;
        if (found.index[Welcome] >= 0) {
            const int result = writeWelcome(handle, items[found.index[Welcome]].value);
            if (result != TYO_OK)
                return configResult(tyo_layer_to_error(result), found.index[Welcome]);
        }
        for (int key : {Line1, Line2}) {
            const int i = found.index[key];
            if (i < 0 || !tyo_handle_is_old(handle))
                continue;
            const int result = writeLine(handle, key == Line2 ? 2 : 1, items[i].value);
            if (result != TYO_OK)
                return configResult(tyo_layer_to_error(result), i);
        }
        return configResult(TALLYO_ERR_NONE);
    });
}

} // extern "C"
