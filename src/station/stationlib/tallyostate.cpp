/*
 * Moves a station handle between idle, login, voting and quizzing by sending each change to the
 * older or the newer generation's API. Which API is used is chosen per handle by
 * tyo_handle_is_old. Each public entry point runs its work through tyo_guarded, checks the current
 * state first, and changes handle->state only after the base has accepted every command. Entering
 * voting or quizzing records the state it came from in previous_state. Leaving returns to that
 * state, so a poll started from login goes back to login. Quizzing exists only for the older
 * generation.
 */
#include "tallyostationhandle.h"

#include <cstring>

namespace {

// Values written to the newer generation's base state for idle, login and voting.
constexpr uint8_t kBaseIdle = 0x00;
constexpr uint8_t kBaseLogin = 0x40;
constexpr uint8_t kBaseVoting = 0x80;

int tellLogin(TallyoStationHandle *handle)
{
    if (tyo_handle_is_old(handle))
        return tallyo2_api_login_start(handle->api2);
    return tallyo24ghz_api_base_state_set(handle->api24, kBaseLogin);
}

// Older generation: stop the poll and go back to the state before it.
TallyoResult leavePollOld(TallyoStationHandle *handle)
{
    // A failed stop leaves the state unchanged. The voting mode reset that follows is sent without
    // checking its result.
    const int stopped = tallyo2_api_poll_stop(handle->api2);
    if (stopped != TYO_OK)
        return tyo_layer_result(stopped);
    tallyo2_api_voting_mode_set(handle->api2, 0, 0, 0);
    // If restarting login fails here, the poll has already stopped but handle->state still reads
    // voting or quizzing.
    if (handle->previous_state == TALLYO_STATE_LOGIN) {
        const int login = tallyo2_api_login_start(handle->api2);
        if (login != TYO_OK)
            return tyo_layer_result(login);
        handle->state = TALLYO_STATE_LOGIN;
    } else {
        handle->state = TALLYO_STATE_IDLE;
    }
    return tyo_result(TALLYO_ERR_NONE);
}

// Accepted shapes: no answers with a count of 0, or one to four answers that are each exactly one
// character long. Remote IDs may be absent with a count of 0 or -1, or present with a count of 0
// or more. Every present ID must pass its checksum. A null remote_ids with a count of 3 is
// rejected, and so is a non-null one with -1.
int validateExit(const char (*answers)[TALLYO_TEXT_SIZE], int answer_count,
                 const uint8_t (*remote_ids)[4], int remote_count)
{
    if (!answers && answer_count != 0)
        return TALLYO_ERR_INVALID_PARAM;
    if (answers && (answer_count < 0 || answer_count > 4))
        return TALLYO_ERR_INVALID_PARAM;
    if (!remote_ids && remote_count != 0 && remote_count != -1)
        return TALLYO_ERR_INVALID_PARAM;
    if (remote_ids && remote_count < 0)
        return TALLYO_ERR_INVALID_PARAM;
    for (int i = 0; answers && i < answer_count; ++i) {
        if (strnlen(answers[i], TALLYO_TEXT_SIZE) != 1)
            return TALLYO_ERR_INVALID_PARAM;
    }
    for (int i = 0; remote_ids && i < remote_count; ++i) {
        if (!tallyo_remote_id_checksum_validate(remote_ids[i]))
            return TALLYO_ERR_INVALID_PARAM;
    }
    return TALLYO_ERR_NONE;
}

int sendCorrectAnswers(TallyoStationHandle *handle, const char (*answers)[TALLYO_TEXT_SIZE],
                       int answer_count, const uint8_t (*remote_ids)[4], int remote_count)
{
    // Nothing is sent without answers, and nothing is sent when remote_count is 0 either, even if
    // answers are given.
    if (!answers || answer_count <= 0 || remote_count == 0)
        return TYO_OK;
    // Four slots suffice because validateExit caps answer_count at 4.
    char letters[4];
    for (int i = 0; i < answer_count; ++i)
        letters[i] = answers[i][0];
    // A count of -1 sends the answers with a last argument of 0 and no ID list.
    if (remote_count == -1)
        return tallyo24ghz_api_send_correct_answers(handle->api24, letters, answer_count, 0);
    int result = tallyo24ghz_api_send_correct_answers(handle->api24, letters, answer_count, 1);
    // IDs go out in groups of at most five after the answers. With 12 IDs the groups are 5, 5 and
    // 2. Sending stops at the first failure, and that failure is returned.
    for (int first = 0; result == TYO_OK && first < remote_count; first += 5) {
        const int count = remote_count - first < 5 ? remote_count - first : 5;
        result = tallyo24ghz_api_send_remote_ids(handle->api24, remote_ids + first, count);
    }
    return result;
}

TallyoResult leavePollNew(TallyoStationHandle *handle, const char (*answers)[TALLYO_TEXT_SIZE],
                          int answer_count, const uint8_t (*remote_ids)[4], int remote_count)
{
    // Parameters are checked before anything is sent, so a bad call leaves the base untouched.
    const int invalid = validateExit(answers, answer_count, remote_ids, remote_count);
    if (invalid != TALLYO_ERR_NONE)
        return tyo_result(invalid);
    const int sent = sendCorrectAnswers(handle, answers, answer_count, remote_ids, remote_count);
    if (sent != TYO_OK)
        return tyo_layer_result(sent);
    const bool toLogin = handle->previous_state == TALLYO_STATE_LOGIN;
    // The base returns to whichever of login or idle the poll was started from.
    const int result =
        tallyo24ghz_api_base_state_set(handle->api24, toLogin ? kBaseLogin : kBaseIdle);
    if (result != TYO_OK)
        return tyo_layer_result(result);
    handle->state = toLogin ? TALLYO_STATE_LOGIN : TALLYO_STATE_IDLE;
    return tyo_result(TALLYO_ERR_NONE);
}

} // namespace

extern "C" {

TallyoResult tallyo_state_enter_login(TallyoStationHandle *handle, const uint8_t *instructor_id)
{
    return tyo_guarded(handle, [&]() {
        // Login can only be entered from idle, including when already in login.
        if (handle->state != TALLYO_STATE_IDLE)
            return tyo_result(TALLYO_ERR_STATE_CONFLICT);
        // A null instructor_id is allowed and clears any stored instructor ID instead of setting
        // one.
        if (instructor_id && !tallyo_remote_id_checksum_validate(instructor_id))
            return tyo_result(TALLYO_ERR_INVALID_PARAM);
        int result = TYO_OK;
        if (tyo_handle_is_old(handle))
            result = instructor_id ? tallyo2_api_instructor_id_set(handle->api2, instructor_id)
                                   : tallyo2_api_instructor_id_clear(handle->api2);
        else
            result = instructor_id ? tallyo24ghz_api_instructor_id_set(handle->api24, instructor_id)
                                   : tallyo24ghz_api_instructor_id_clear(handle->api24);
        // Login is only started after the instructor ID was set or cleared successfully.
        if (result == TYO_OK)
            result = tellLogin(handle);
        if (result != TYO_OK)
            return tyo_layer_result(result);
        handle->state = TALLYO_STATE_LOGIN;
        return tyo_result(TALLYO_ERR_NONE);
    });
}

TallyoResult tallyo_state_exit_login(TallyoStationHandle *handle)
{
    return tyo_guarded(handle, [&]() {
        // Leaving login while already idle succeeds without contacting the base.
        if (handle->state == TALLYO_STATE_IDLE)
            return tyo_result(TALLYO_ERR_NONE);
        if (handle->state != TALLYO_STATE_LOGIN)
            return tyo_result(TALLYO_ERR_STATE_CONFLICT);
        const bool old = tyo_handle_is_old(handle);
        // The older generation leaves login by stopping its poll, and the newer one by setting the
        // base back to idle.
        const int result = old ? tallyo2_api_poll_stop(handle->api2)
                               : tallyo24ghz_api_base_state_set(handle->api24, kBaseIdle);
        if (result != TYO_OK)
            return tyo_layer_result(result);
        // The instructor ID is cleared only after the base has left login, and the result of
        // clearing it is not checked.
        if (old)
            tallyo2_api_instructor_id_clear(handle->api2);
        else
            tallyo24ghz_api_instructor_id_clear(handle->api24);
        handle->state = TALLYO_STATE_IDLE;
        return tyo_result(TALLYO_ERR_NONE);
    });
}

TallyoResult tallyo_state_enter_voting(TallyoStationHandle *handle, int voting_mode)
{
    return tyo_guarded(handle, [&]() {
        const int32_t state = handle->state;
        if (state != TALLYO_STATE_IDLE && state != TALLYO_STATE_LOGIN)
            return tyo_result(TALLYO_ERR_STATE_CONFLICT);
        int result = TYO_OK;
        if (tyo_handle_is_old(handle)) {
            // The older generation accepts voting modes 0 to 2, while the newer one accepts only
            // 0.
            if (voting_mode < 0 || voting_mode > 2)
                return tyo_result(TALLYO_ERR_INVALID_PARAM);
            result = tallyo2_api_voting_mode_set(handle->api2, voting_mode, 0, 0);
            // The poll starts only if the mode was set. A failure of either step leaves the state
            // unchanged.
            if (result == TYO_OK)
                result = tallyo2_api_poll_start(handle->api2);
        } else {
            if (voting_mode != 0)
                return tyo_result(TALLYO_ERR_INVALID_PARAM);
            result = tallyo24ghz_api_base_state_set(handle->api24, kBaseVoting);
        }
        if (result != TYO_OK)
            return tyo_layer_result(result);
        // Only idle or login can reach this point, so previous_state always holds one of them.
        handle->previous_state = state;
        handle->state = TALLYO_STATE_VOTING;
        return tyo_result(TALLYO_ERR_NONE);
    });
}

TallyoResult tallyo_state_exit_voting(TallyoStationHandle *handle,
                                      const char (*answers)[TALLYO_TEXT_SIZE], int answer_count,
                                      const uint8_t (*remote_ids)[4], int remote_count)
{
    return tyo_guarded(handle, [&]() {
        if (handle->state != TALLYO_STATE_VOTING)
            return tyo_result(TALLYO_ERR_STATE_CONFLICT);
        // The answers and remote IDs are used only by the newer generation and are ignored for the
        // older one.
        if (tyo_handle_is_old(handle))
            return leavePollOld(handle);
        return leavePollNew(handle, answers, answer_count, remote_ids, remote_count);
    });
}

TallyoResult tallyo_state_enter_quizzing(TallyoStationHandle *handle, int quiz_type, int quiz_id,
                                         int question_count)
{
    return tyo_guarded(handle, [&]() {
        const int32_t state = handle->state;
        if (state != TALLYO_STATE_IDLE && state != TALLYO_STATE_LOGIN)
            return tyo_result(TALLYO_ERR_STATE_CONFLICT);
        // The state is checked first, so a newer-generation handle in voting gets a state conflict
        // rather than an invalid parameter.
        if (!tyo_handle_is_old(handle))
            return tyo_result(TALLYO_ERR_INVALID_PARAM);
        // The ranges keep quiz_id and question_count within the uint8_t casts below.
        if ((quiz_type != 1 && quiz_type != 2) || quiz_id < 0 || quiz_id > 255
            || question_count < 1 || question_count > 99)
            return tyo_result(TALLYO_ERR_INVALID_PARAM);
        // Quiz type 1 maps to mode 3 and type 2 to mode 4.
        int result = tallyo2_api_voting_mode_set(handle->api2, quiz_type == 1 ? 3 : 4,
                                                 static_cast<uint8_t>(question_count),
                                                 static_cast<uint8_t>(quiz_id));
        if (result == TYO_OK)
            result = tallyo2_api_poll_start(handle->api2);
        if (result != TYO_OK)
            return tyo_layer_result(result);
        handle->previous_state = state;
        handle->state = TALLYO_STATE_QUIZZING;
        return tyo_result(TALLYO_ERR_NONE);
    });
}

TallyoResult tallyo_state_exit_quizzing(TallyoStationHandle *handle)
{
    return tyo_guarded(handle, [&]() {
        // Unlike entering, leaving checks the generation before the state.
        if (!tyo_handle_is_old(handle))
            return tyo_result(TALLYO_ERR_INVALID_PARAM);
        if (handle->state != TALLYO_STATE_QUIZZING)
            return tyo_result(TALLYO_ERR_STATE_CONFLICT);
        return leavePollOld(handle);
    });
}

int tallyo_state_get(TallyoStationHandle *handle)
{
    // A null handle yields -1 instead of a state. The state is read atomically without taking the
    // handle's lock.
    return handle ? handle->state.load() : -1;
}

} // extern "C"
