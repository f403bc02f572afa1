/*
 * Tests the per-user lock file that guards opening a station: how its path is built from the home
 * folder and the device name, and how tallyo_station_open uses it. The open tests run against a
 * BaseSimulator's serial device with HOME set to a fixed folder, so lockFile() can predict the
 * exact path. They check that a second open in the same process is refused until the first closes,
 * and that the lock file survives with mode 0600. They also check that a symbolic link or another
 * user's file at that path is refused as in use.
 */
#include "eventrecorder.h"
#include "stationtestenvironment.h"
#include "support/basesimulator.h"
#include "support/testlockfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds the path into a 512-byte buffer; a failed build is recorded as a test failure, but the
// text is still returned.
std::string lockPath(const TallyoStationInfo &info, const char *home)
{
    char path[512];
    EXPECT_TRUE(tallyo_station_lock_path(&info, home, path, sizeof path));
    return path;
}

} // namespace

TEST(TallyoStationLockTest, LockFileNamesFlattenHomeAndDevice)
{
    // A null folder selects the /tmp seen in the expected paths; restore() at the end undoes this.
    tallyo_lock_folder_set(nullptr);
    // Slashes and dots in both the home folder and the device become dashes, and the station kind
    // picks the tallyo2, tallyo24ghz_ser or tallyo24ghz_hid part.
    EXPECT_EQ(lockPath(hidInfo(TALLYO_STATION_2_HID, "USB_1881_0150_a.b"), "/Users/teacher"),
              "/tmp/-Users-teacher-tallyo2_USB_1881_0150_a-b.lock");
    EXPECT_EQ(lockPath(serialInfo("/dev/tty.usbmodem1"), "/Users/x.y"),
              "/tmp/-Users-x-y-tallyo24ghz_ser_-dev-tty-usbmodem1.lock");
    EXPECT_EQ(lockPath(hidInfo(TALLYO_STATION_24GHZ_HID, "/dev/hidraw3"), "/home/t"),
              "/tmp/-home-t-tallyo24ghz_hid_-dev-hidraw3.lock");

    // A 700-character home cannot fit, so the path is cut to 511 characters, leaving room for the
    // terminator in the 512-byte buffer.
    const std::string longHome(700, 'h');
    const std::string cut = lockPath(hidInfo(TALLYO_STATION_2_HID, "x"), longHome.c_str());
    EXPECT_EQ(cut.size(), 511u);
    TestLockFolder::restore();
}

class TallyoStationOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved so TearDown can put it back; an unset HOME comes back as an empty one.
        m_savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
        setenv("HOME", "/home/lock.test", 1);
        ASSERT_TRUE(m_sim.start());
    }
    void TearDown() override { setenv("HOME", m_savedHome.c_str(), 1); }

    std::string lockFile() const
    {
        return lockPath(serialInfo(m_sim.slavePath()), "/home/lock.test");
    }

    StationTestEnvironment m_env;
    BaseSimulator m_sim;
    EventRecorder m_events;
    std::string m_savedHome;
};

TEST_F(TallyoStationOpenTest, SecondOpenInTheSameProcessIsRefusedUntilTheFirstCloses)
{
    TallyoStationHandle *first = nullptr;
    ASSERT_TRUE(tallyo_station_open(EventRecorder::callback, &m_events, &first,
                                    serialInfo(m_sim.slavePath()))
                    .ok);
    // A non-null sentinel shows that the refused open writes nullptr into the out pointer.
    TallyoStationHandle *second = reinterpret_cast<TallyoStationHandle *>(0x1);
    const TallyoResult refused = tallyo_station_open(EventRecorder::callback, &m_events, &second,
                                                     serialInfo(m_sim.slavePath()));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, TALLYO_ERR_DEVICE_IN_USE);
    EXPECT_EQ(second, nullptr);

    EXPECT_TRUE(tallyo_station_close(first).ok);
    struct stat info;
    ASSERT_EQ(stat(lockFile().c_str(), &info), 0) << "the lock file stays on disk";
    // Only the owner's read and write bits may be set.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // After close the same path opens again, so the lock is released even though the file is kept.
    ASSERT_TRUE(tallyo_station_open(EventRecorder::callback, &m_events, &second,
                                    serialInfo(m_sim.slavePath()))
                    .ok);
    tallyo_station_close(second);
}

TEST_F(TallyoStationOpenTest, LockFileIsNotFollowedThroughALink)
{
    const std::string target = m_env.path("victim");
    // A link already sits where the lock would be created, pointing at a file that does not exist.
    ASSERT_EQ(symlink(target.c_str(), lockFile().c_str()), 0);
    TallyoStationHandle *handle = nullptr;
    const TallyoResult result = tallyo_station_open(EventRecorder::callback, &m_events, &handle,
                                                    serialInfo(m_sim.slavePath()));
    EXPECT_EQ(result.error, TALLYO_ERR_DEVICE_IN_USE);
    EXPECT_EQ(access(target.c_str(), F_OK), -1) << "nothing was created through the link";
    // The refusal comes before the serial device is opened, so the simulator receives no bytes.
    EXPECT_TRUE(m_sim.received().empty()) << "nothing else was opened";
}

TEST_F(TallyoStationOpenTest, LockFileOfAnotherUserIsRefused)
{
    // Handing a file to another owner needs root, so the test is skipped otherwise.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs to hand a file to another user";
    const int fd = ::open(lockFile().c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fchown(fd, 65534, 65534), 0);
    ::close(fd);
    TallyoStationHandle *handle = nullptr;
    EXPECT_EQ(tallyo_station_open(EventRecorder::callback, &m_events, &handle,
                                  serialInfo(m_sim.slavePath()))
                  .error,
              TALLYO_ERR_DEVICE_IN_USE);
}

TEST_F(TallyoStationOpenTest, UnknownKindAndMissingDeviceFail)
{
    TallyoStationInfo info = serialInfo(m_sim.slavePath());
    // Kind 3 is not accepted, which gives an invalid parameter even with null callbacks.
    info.kind = 3;
    TallyoStationHandle *handle = nullptr;
    EXPECT_EQ(tallyo_station_open(nullptr, nullptr, &handle, info).error,
              TALLYO_ERR_INVALID_PARAM);
    EXPECT_EQ(tallyo_station_open(nullptr, nullptr, &handle, serialInfo(m_env.path("no-tty"))).error,
              TALLYO_ERR_DEVICE_NOT_FOUND);
    EXPECT_EQ(handle, nullptr);
    // A null handle reads as state -1 and as not connected.
    EXPECT_EQ(tallyo_state_get(nullptr), -1);
    EXPECT_FALSE(tallyo_station_is_connected(nullptr));
}
