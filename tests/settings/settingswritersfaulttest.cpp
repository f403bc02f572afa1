// The settings files on a nearly full disk: config.csv, Options.csv and
// global_config.xml. Each write below and above the 16 KiB a save file holds
// back must fail, say so, and leave the old file byte for byte.
#include "settingsfixture.h"
#include "settings/tallyooptions.h"
#include "support/logcapture.h"
#include "support/nearlyfullfolder.h"

#include <QDir>

namespace {

// 3000 and 12000 bytes stay under the 16 KiB named above; 16*1024+100 = 16484 is just past it and
// 60000 far past it.
const int sizes[] = {3000, 12000, 16 * 1024 + 100, 60000};

// Little enough room that a file of `size` bytes cannot be written (the
// tmpfs gives room in whole pages of 4 KiB).
qint64 roomBelow(int size)
{
    // A quarter of the size less one page, never below zero: 60000 gives 15000-4096 = 10904 bytes
    // free and 16484 gives 25, while 3000 and 12000 give 0 because 750-4096 and 3000-4096 are
    // negative.
    return qMax(0, size / 4 - 4096);
}

QString longText(int size, char letter)
{
    // One repeated letter, so the old text ('o') and the refused one ('n') can be told apart in
    // the file.
    return QString(size, QLatin1Char(letter));
}

} // namespace

class SettingsWritersFaultTest : public SettingsFixture
{
protected:
    // Every write that must fail is done between leaveFree and release, and each check reads the
    // file after release.
    NearlyFullFolder m_disk;
};

TEST_F(SettingsWritersFaultTest, ConfigCsv)
{
    // Each size gets its own course on the nearly full disk, while settings() returns the same
    // object throughout the loop.
    for (int size : sizes) {
        const QString course = m_disk.path() + QStringLiteral("/Classes/Course%1").arg(size);
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        TallyoSettings &s = settings();
        s.setCurrentCoursePath(course);
        // The first save, with full room, writes a welcome of half the size; that file is what the
        // failing save must leave untouched.
        s.setWelcome(longText(size / 2, 'o'));
        ASSERT_TRUE(s.saveToDisk());
        const QString path = s.configFilePath();
        const QByteArray old = m_disk.readFile(QDir(m_disk.path()).relativeFilePath(path));
        ASSERT_TRUE(old.contains("ooooo"));

        s.setWelcome(longText(size, 'n'));
        // Room is cut only after the new welcome is set, so the save itself meets the full disk,
        // and release comes before the checks so reading back and the last save have room.
        m_disk.leaveFree(roomBelow(size));
        const bool saved = s.saveToDisk();
        m_disk.release();
        EXPECT_FALSE(saved) << size;
        EXPECT_EQ(m_disk.readFile(QDir(m_disk.path()).relativeFilePath(path)), old) << size;
        // With room back the pending welcome saves, so the object still writes after a failure.
        EXPECT_TRUE(s.saveToDisk());
    }
}

TEST_F(SettingsWritersFaultTest, OptionsCsv)
{
    // Options.csv is written into Classes, which savePersistence needs to exist.
    QDir().mkpath(m_disk.filePath(QStringLiteral("Classes")));
    const QString folder = m_disk.path() + QLatin1Char('/');
    TallyoOptions options;
    for (int size : sizes) {
        // Each round first saves half the size with full room, giving the file that must survive
        // the next write.
        ASSERT_TRUE(options.savePersistence(folder, longText(size / 2, 'o')));
        const QByteArray old = m_disk.readFile(QStringLiteral("Classes/Options.csv"));
        m_disk.leaveFree(roomBelow(size));
        const bool saved = options.savePersistence(folder, longText(size, 'n'));
        m_disk.release();
        EXPECT_FALSE(saved) << size;
        EXPECT_EQ(m_disk.readFile(QStringLiteral("Classes/Options.csv")), old) << size;
        // filePath names the same file the writer uses, also after a failed write.
        EXPECT_EQ(options.filePath(folder), m_disk.filePath(QStringLiteral("Classes/Options.csv")));
    }
}

TEST_F(SettingsWritersFaultTest, GlobalConfigXml)
{
    // global_config.xml lives in the current folder's Resources; the error
    // log stays in the test's own folder, where there is room.
    for (int size : sizes) {
        // A settings document with an Admin note of size bytes, so the file is about as big as the
        // size under test.
        const QByteArray old = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><Build>1</Build><Admin><note>"
                               + QByteArray(size, 'o') + "</note></Admin></Settings>\n";
        m_disk.writeFile(QStringLiteral("Resources/global_config.xml"), old);
        // The global file is looked up under the current folder, so the current folder moves to
        // the disk only for the call and is put back before the checks.
        const QString previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_disk.path()));
        // The capture starts before the update runs, so the report written on failure is in the
        // log checked below.
        LogCapture log;
        m_disk.leaveFree(roomBelow(size));
        clsGlobalSettingsXml::updateGlobalSettingsXmlFileIfNecessary();
        m_disk.release();
        QDir::setCurrent(previous);
        EXPECT_EQ(m_disk.readFile(QStringLiteral("Resources/global_config.xml")), old) << size;
        // The failure must be reported naming the file, and the listing, hidden files included,
        // shows nothing else left behind in Resources.
        EXPECT_TRUE(log.contains(QStringLiteral("global_config.xml"))) << size;
        QStringList left = QDir(m_disk.filePath(QStringLiteral("Resources"))).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, QStringList{QStringLiteral("global_config.xml")}) << size;
    }
}

TEST_F(SettingsWritersFaultTest, ConfigCsvKeepsWhatItCannotReadOnRewrite)
{
    // Each case makes one line unreadable as text, with explicit lengths so the zero bytes stay in
    // the QByteArray. The welcome line after the damage must still load, and a save must write the
    // damaged bytes back unchanged beside the known settings.
    const struct { const char *what; QByteArray config; QByteArray kept; } cases[] = {
        {"a NUL inside a line", QByteArray("\"Timer\",\"30\"\nbroken\0line\n\"WelcomeMessage\",\"HI\"\n", 47),
         QByteArray("broken\0line\n", 12)},
        {"invalid bytes", QByteArray("\xff\xfe\xfd\n\"WelcomeMessage\",\"HI\"\n"), QByteArray("\xff\xfe\xfd\n")},
        {"a NUL alone", QByteArray("\0\n\"WelcomeMessage\",\"HI\"\n", 24), QByteArray("\0\n", 2)},
    };
    for (const auto &c : cases) {
        // Each case's description also names its course folder.
        const QString course = makeCourse(QString::fromLatin1(c.what), c.config, true);
        TallyoSettings &s = settings();
        s.setCurrentCoursePath(course);
        EXPECT_EQ(s.getWelcome(), QStringLiteral("HI")) << c.what << ": the line after the damage was read";
        ASSERT_TRUE(s.saveToDisk());
        const QByteArray written = courseConfig(QString::fromLatin1(c.what));
        EXPECT_TRUE(written.contains(c.kept)) << c.what;
        EXPECT_TRUE(written.contains("\"WelcomeMessage\",\"HI\"")) << c.what;
        // A second load and save changes nothing more.
        s.setCurrentCoursePath(course);
        ASSERT_TRUE(s.saveToDisk());
        EXPECT_EQ(courseConfig(QString::fromLatin1(c.what)).toStdString(), written.toStdString()) << c.what;
    }
}

// global_config.csv holds one short line, far below 16 KiB.
TEST_F(SettingsWritersFaultTest, GlobalConfigCsv)
{
    // The file holds version 1296 and the object 1297, so a completed write would change the file;
    // with no free room the save must fail and leave the old line, and with room back 1297 is
    // written.
    const QByteArray old = "\"BaseFirmwareVersion\",\"1296\"\n";
    m_disk.writeFile(QStringLiteral("Resources/global_config.csv"), old);
    TallyoSettings &s = settings();
    s.setBaseFirmwareVersion(1297);
    m_disk.leaveFree(0);
    // The folder passed is the one holding Resources; the file checked is
    // Resources/global_config.csv under it.
    const bool saved = s.saveGlobalPersistence(m_disk.path() + QLatin1Char('/'));
    m_disk.release();
    EXPECT_FALSE(saved);
    EXPECT_EQ(m_disk.readFile(QStringLiteral("Resources/global_config.csv")), old);
    EXPECT_TRUE(s.saveGlobalPersistence(m_disk.path() + QLatin1Char('/')));
    EXPECT_TRUE(m_disk.readFile(QStringLiteral("Resources/global_config.csv")).contains("1297"));
}
