/*
 * Opens, closes and queries a station, one base of either generation per handle, and guards each
 * base against a second open with a per-user lock file. tallyo_station_open builds the lock path
 * from the lock folder, the flattened home folder and a name derived from the device path. It
 * takes an exclusive flock on that file, then creates and opens the matching generation API and
 * routes its events to the caller's callback. Closing runs the same steps in reverse and releases
 * the lock last. The exported tallyo table bundles the public entry points.
 */
#include "tallyostationhandle.h"

#include "platform/serialportenumerator.h"
#include "station/stationlib/tallyohid.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Caps both a device name and a whole lock path at 511 characters, which leaves room for the
// terminator in a 512-byte buffer.
constexpr size_t kNameLimit = 511;

std::mutex g_lockFolderMutex;
// Set by tallyo_lock_folder_set, which always leaves a trailing slash.
std::string g_lockFolder = "/tmp/";

std::string lockFolder()
{
    std::lock_guard<std::mutex> lock(g_lockFolderMutex);
    return g_lockFolder;
}

// Turns a path into a single file-name component, so "/home/user" becomes "-home-user".
void flatten(std::string &text)
{
    for (char &c : text) {
        if (c == '.' || c == '/')
            c = '-';
    }
}

std::string deviceName(const TallyoStationInfo &info)
{
    std::string path;
    // The serial path is wide text. It is converted to multibyte text in the current locale, and a
    // conversion error leaves just the prefix as the name.
    if (info.kind == TALLYO_STATION_24GHZ_SERIAL) {
        char bytes[TALLYO_PATH_SIZE + 1] = {};
        wchar_t wide[TALLYO_PATH_CHARS];
        std::memcpy(wide, info.path.serial, sizeof wide);
        wide[TALLYO_PATH_CHARS - 1] = L'\0';
        std::mbstate_t state{};
        const wchar_t *source = wide;
        const size_t n = std::wcsrtombs(bytes, &source, TALLYO_PATH_SIZE, &state);
        if (n != static_cast<size_t>(-1))
            path.assign(bytes, n);
        path = "tallyo24ghz_ser_" + path;
    } else {
        // HID paths may lack a terminator, so at most TALLYO_PATH_CHARS bytes are taken.
        path.assign(info.path.hid, strnlen(info.path.hid, TALLYO_PATH_CHARS));
        path = (info.kind == TALLYO_STATION_2_HID ? "tallyo2_" : "tallyo24ghz_hid_") + path;
    }
    if (path.size() > kNameLimit)
        path.resize(kNameLimit);
    // Flattening comes after truncation, so the name never contains '.' or '/'.
    flatten(path);
    return path;
}

std::string homeFolder()
{
    // HOME is used first, then the password entry of the real user ID. An empty result makes
    // tallyo_station_open refuse the base.
    const char *home = std::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd entry;
    struct passwd *found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found
        && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

// The lock file sits in a folder every user can write to: it is never
// followed through a symbolic link, is private to its user and must belong
// to that user. Each open gets its own descriptor, so a second open of the
// same base in this process conflicts just like one in another process.
int takeLock(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()
        || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    // The descriptor is kept open for as long as the handle lives, since closing it gives up the
    // lock.
    return fd;
}

void releaseLock(int fd)
{
    if (fd < 0)
        return;
    // The lock file is left in place after it is released.
    flock(fd, LOCK_UN);
    ::close(fd);
}

// The generation layers call this with the handle as context, and it forwards each event together
// with the caller's user_data. Without a callback, events are dropped.
void tyo_async_data_callback_tallyo2(void *context, const TallyoEventData *event)
{
    auto *handle = static_cast<TallyoStationHandle *>(context);
    if (handle && handle->callback)
        handle->callback(handle->user_data, handle, event);
}

void tyo_async_data_callback_tallyo24ghz(void *context, const TallyoEventData *event)
{
    auto *handle = static_cast<TallyoStationHandle *>(context);
    if (handle && handle->callback)
        handle->callback(handle->user_data, handle, event);
}

// Creates and opens the API for the info's kind. Any kind other than the first two is treated as
// newer-generation HID. A failed create returns TYO_BUSY. On any failure the caller must still
// call destroyGeneration.
int openGeneration(TallyoStationHandle *handle, const TallyoStationInfo &info)
{
    if (info.kind == TALLYO_STATION_2_HID) {
        handle->api2 = tallyo2_api_create();
        if (!handle->api2)
            return TYO_BUSY;
        return tallyo2_api_open(handle->api2, info.path.hid, tyo_async_data_callback_tallyo2,
                                handle);
    }
    if (info.kind == TALLYO_STATION_24GHZ_SERIAL) {
        handle->api24 = tallyo24ghz_api_create_serial();
        if (!handle->api24)
            return TYO_BUSY;
        wchar_t path[TALLYO_PATH_CHARS];
        // The path is copied into a local array and terminated, so an unterminated field in info
        // cannot run past its end.
        std::memcpy(path, info.path.serial, sizeof path);
        path[TALLYO_PATH_CHARS - 1] = L'\0';
        return tallyo24ghz_api_open_serial(handle->api24, path,
                                           tyo_async_data_callback_tallyo24ghz, handle);
    }
    handle->api24 = tallyo24ghz_api_create_hid();
    if (!handle->api24)
        return TYO_BUSY;
    char path[TALLYO_PATH_CHARS];
    std::memcpy(path, info.path.hid, sizeof path);
    path[TALLYO_PATH_CHARS - 1] = '\0';
    return tallyo24ghz_api_open_hid(handle->api24, path, tyo_async_data_callback_tallyo24ghz,
                                    handle);
}

// Resets both API pointers to null, so the handle owns neither afterwards.
void destroyGeneration(TallyoStationHandle *handle)
{
    tallyo2_api_destroy(handle->api2);
    handle->api2 = nullptr;
    tallyo24ghz_api_destroy(handle->api24);
    handle->api24 = nullptr;
}

} // namespace

bool tyo_handle_is_old(const TallyoStationHandle *handle)
{
    return handle->kind == TALLYO_STATION_2_HID;
}

bool tyo_handle_connected(TallyoStationHandle *handle)
{
    if (handle->kind == TALLYO_STATION_2_HID)
        return tallyo2_api_is_connected(handle->api2);
    if (handle->kind == TALLYO_STATION_24GHZ_SERIAL || handle->kind == TALLYO_STATION_24GHZ_HID)
        return tallyo24ghz_api_is_connected(handle->api24);
    // Kinds outside the three known ones count as disconnected.
    return false;
}

extern "C" {

void tallyo_lock_folder_set(const char *folder)
{
    std::lock_guard<std::mutex> lock(g_lockFolderMutex);
    // A null or empty folder restores the default, and a missing trailing slash is added, so
    // "/var/lock" becomes "/var/lock/".
    g_lockFolder = (folder && *folder) ? folder : "/tmp/";
    if (g_lockFolder.back() != '/')
        g_lockFolder += '/';
}

int tallyo_station_lock_path(const TallyoStationInfo *info, const char *home, char *dst,
                             size_t dst_size)
{
    // Returns 0 for a null argument or a dst too small for the whole path plus its terminator, and
    // 1 once dst holds the path.
    if (!info || !home || !dst || dst_size == 0)
        return 0;
    std::string flatHome(home, strnlen(home, kNameLimit));
    flatten(flatHome);
    // Only the home folder and device name are flattened, because the lock folder must keep its
    // slashes.
    std::string path = lockFolder() + flatHome + "-" + deviceName(*info) + ".lock";
    if (path.size() > kNameLimit)
        path.resize(kNameLimit);
    if (path.size() + 1 > dst_size)
        return 0;
    std::memcpy(dst, path.c_str(), path.size() + 1);
    return 1;
}

TallyoStationList *tallyo_station_enumerate(void)
{
    // Older-generation entries come first, followed by the newer ones. Either list may be null.
    TallyoStationList *older = tallyo2_api_enumerate();
    TallyoStationList *newer = tallyo24ghz_api_enumerate();
    if (!older)
        return newer;
    TallyoStationList *tail = older;
    while (tail->next)
        tail = tail->next;
    tail->next = newer;
    return older;
}

int tallyo_station_arrivals_announced(void)
{
    const char *simulated = std::getenv(SerialPortEnumerator::OverrideVariable);
    // Arrivals count as announced only with the system HID table and no non-empty serial port
    // override variable.
    return tallyo_hid_functions_are_system() && !(simulated && *simulated) ? 1 : 0;
}

void tallyo_station_enumerate_free(TallyoStationList *list)
{
    // Each node is released with std::free, so the nodes must come from matching allocations.
    while (list) {
        TallyoStationList *next = list->next;
        std::free(list);
        list = next;
    }
}

TallyoResult tallyo_station_open(TallyoStationCallback callback, void *user_data,
                                 TallyoStationHandle **handle_out, TallyoStationInfo info)
{
    if (!handle_out)
        return tyo_result(TALLYO_ERR_INVALID_PARAM);
    *handle_out = nullptr;
    if (info.kind < 0 || info.kind > TALLYO_STATION_24GHZ_HID)
        return tyo_result(TALLYO_ERR_INVALID_PARAM);

    const std::string home = homeFolder();
    char lockPath[kNameLimit + 1];
    // A missing home folder, or a path that does not fit, is reported as the device being in use.
    if (home.empty() || !tallyo_station_lock_path(&info, home.c_str(), lockPath, sizeof lockPath))
        return tyo_result(TALLYO_ERR_DEVICE_IN_USE);
    // The lock is taken before any allocation, so a base that is already open elsewhere is refused
    // before its API is touched.
    const int fd = takeLock(lockPath);
    if (fd < 0)
        return tyo_result(TALLYO_ERR_DEVICE_IN_USE);

    auto *handle = new (std::nothrow) TallyoStationHandle;
    if (!handle) {
        releaseLock(fd);
        return tyo_result(TALLYO_ERR_DATA_ALLOC);
    }
    handle->lock_fd = fd;
    handle->kind = info.kind;
    handle->callback = callback;
    handle->user_data = user_data;

    const int result = openGeneration(handle, info);
    // The steps are undone in reverse: the generation API first, then the lock, then the handle.
    if (result != TYO_OK) {
        destroyGeneration(handle);
        releaseLock(handle->lock_fd);
        delete handle;
        return tyo_layer_result(result);
    }
    *handle_out = handle;
    return tyo_result(TALLYO_ERR_NONE);
}

TallyoResult tallyo_station_close(TallyoStationHandle *handle)
{
    // Closing a null handle succeeds and does nothing.
    if (!handle)
        return tyo_result(TALLYO_ERR_NONE);
    const int fd = handle->lock_fd;
    // The descriptor is cleared before the APIs close, and the lock is released only after they
    // are destroyed. This way another opener cannot take the base while it is still open here.
    handle->lock_fd = -1;
    if (handle->api2)
        tallyo2_api_close(handle->api2);
    if (handle->api24)
        tallyo24ghz_api_close(handle->api24);
    destroyGeneration(handle);
    releaseLock(fd);
    delete handle;
    return tyo_result(TALLYO_ERR_NONE);
}

int tallyo_station_is_connected(TallyoStationHandle *handle)
{
    if (!handle)
        return 0;
    // Takes the handle's recursive mutex directly instead of going through tyo_guarded, and
    // returns 0 for a null handle.
    std::lock_guard<std::recursive_mutex> lock(handle->mutex);
    return tyo_handle_connected(handle) ? 1 : 0;
}

TallyoResult tallyo_station_fw_rev_get(TallyoStationHandle *handle, TallyoFirmwareRev *rev_out)
{
    // rev_out is zeroed before the handle is checked, so it never keeps stale content after a
    // failed call.
    if (rev_out)
        std::memset(rev_out, 0, sizeof *rev_out);
    if (!rev_out)
        return tyo_result(TALLYO_ERR_INVALID_PARAM);
    return tyo_guarded(handle, [&]() {
        if (tyo_handle_is_old(handle)) {
            // kind records the generation: 0 for the older and 1 for the newer.
            rev_out->kind = 0;
            return tyo_layer_result(
                tallyo2_api_firmware_revision_get(handle->api2, rev_out->bytes));
        }
        rev_out->kind = 1;
        return tyo_layer_result(
            tallyo24ghz_api_firmware_revision_get(handle->api24, rev_out->bytes));
    });
}

TallyoResult tallyo_station_check_frequency(TallyoStationHandle *handle, uint16_t freq)
{
    return tyo_guarded(handle, [&]() {
        // The low byte becomes the first character and the high byte the second, so 0x4241 gives
        // the pair {'A', 'B'}.
        const char pair[2] = {static_cast<char>(freq & 0xFF), static_cast<char>(freq >> 8)};
        if (tyo_handle_is_old(handle))
            return tyo_layer_result(tallyo2_api_base_listen(handle->api2, pair, 5));
        return tyo_layer_result(tallyo24ghz_api_base_listen(handle->api24, pair));
    });
}

// Filled by position, so the order must match the fields of TallyoOperations, with the last entry
// left null.
const TallyoOperations tallyo = {
    tallyo_station_enumerate,   tallyo_station_enumerate_free, tallyo_station_open,
    tallyo_station_close,       tallyo_station_is_connected,   tallyo_station_fw_rev_get,
    tallyo_station_check_frequency, tallyo_config_get,         tallyo_config_set,
    tallyo_state_enter_login,   tallyo_state_exit_login,       tallyo_state_enter_voting,
    tallyo_state_exit_voting,   tallyo_error_get_message,      tallyo_time_ms_get,
    nullptr};

} // extern "C"
