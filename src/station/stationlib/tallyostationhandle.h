#pragma once

// The open-base record behind the public handle, shared by the public
// layer's source files.

#include "tallyo24ghzapi.h"
#include "tallyo2api.h"
#include "tallyointernal.h"

#include <atomic>
#include <mutex>

struct TallyoStationHandle
{
    int lock_fd = -1;
    std::recursive_mutex mutex;
    int32_t kind = 0;
    std::atomic<int32_t> state{TALLYO_STATE_IDLE};
    int32_t previous_state = TALLYO_STATE_IDLE;
    TallyoStationCallback callback = nullptr;
    void *user_data = nullptr;
    Tallyo2Api *api2 = nullptr;
    Tallyo24ghzApi *api24 = nullptr;
    // The older base cannot report its texts back, so the last ones written
    // are kept here.
    bool line1_set = false;
    char line1[16] = {};
    bool line2_set = false;
    char line2[16] = {};
    bool welcome_set = false;
    char welcome[8] = {};
};

bool tyo_handle_is_old(const TallyoStationHandle *handle);
bool tyo_handle_connected(TallyoStationHandle *handle);

inline TallyoResult tyo_result(int error)
{
    return TallyoResult{error == TALLYO_ERR_NONE ? 1 : 0, error};
}

inline TallyoResult tyo_layer_result(int layer_code)
{
    return tyo_result(tyo_layer_to_error(layer_code));
}

// Runs an operation under the handle's lock once the base is known to be
// connected.
template<typename Operation>
TallyoResult tyo_guarded(TallyoStationHandle *handle, Operation operation)
{
    if (!handle)
        return tyo_result(TALLYO_ERR_INVALID_PARAM);
    std::lock_guard<std::recursive_mutex> lock(handle->mutex);
    if (!tyo_handle_connected(handle))
        return tyo_result(TALLYO_ERR_IO);
    return operation();
}
