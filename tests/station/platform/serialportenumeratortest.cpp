/*
 * Tests SerialPortEnumerator against a fake sysfs tree built in a temporary folder. Each tty gets
 * a class/tty entry whose device link points into a USB device directory holding idVendor and
 * idProduct, and find() matches those IDs and returns device paths under the given dev folder. An
 * environment variable can name a file that stands in for a port. The test clears and restores
 * that variable around its checks.
 */
#include "platform/serialportenumerator.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

namespace {

// Creates the parent folders first, because QFile does not create missing directories.
void writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A sysfs tree with a tty whose USB device sits two levels above it.
void addTty(const QString &root, const QString &name, const QByteArray &vendor,
            const QByteArray &product)
{
    const QString usb = root + "/devices/usb1/1-" + name;
    // The ID files end in a newline, as sysfs files do, so the enumerator has to strip it before
    // comparing.
    writeText(usb + "/idVendor", vendor + "\n");
    writeText(usb + "/idProduct", product + "\n");
    QDir().mkpath(usb + "/1-1:1.0/tty/" + name);
    QDir().mkpath(root + "/class/tty/" + name);
    // The device link targets the interface folder; the enumerator has to walk up from it to find
    // the ID files.
    ASSERT_EQ(symlink((usb + "/1-1:1.0").toUtf8().constData(),
                      (root + "/class/tty/" + name + "/device").toUtf8().constData()),
              0);
}

} // namespace

TEST(SerialPortEnumeratorTest, FindsPortsByUsbVendorAndProduct)
{
    TempWorkingFolder folder;
    const QString root = folder.filePath("sys");
    addTty(root, "ttyACM1", "1881", "0800");
    addTty(root, "ttyACM0", "1881", "0800");
    addTty(root, "ttyUSB0", "0403", "6001");
    // A tty with no device link, which has to be skipped without error.
    QDir().mkpath(root + "/class/tty/ttyS0");

    unsetenv(SerialPortEnumerator::OverrideVariable);
    const SerialPortEnumerator enumerator(root.toStdString(), "/dev");
    // Results are sorted by name even though ttyACM1 was created first.
    EXPECT_EQ(enumerator.find(0x1881, 0x0800),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyACM1"}));
    EXPECT_EQ(enumerator.find(0x0403, 0x6001), std::vector<std::string>{"/dev/ttyUSB0"});
    EXPECT_TRUE(enumerator.find(0x1881, 0x0150).empty());

    const QString simulated = folder.filePath("sim.tty");
    writeText(simulated, "");
    setenv(SerialPortEnumerator::OverrideVariable, simulated.toUtf8().constData(), 1);
    // An override naming an existing file is returned first for the 0x1881/0x0800 pair only.
    EXPECT_EQ(enumerator.find(0x1881, 0x0800).front(), simulated.toStdString());
    EXPECT_EQ(enumerator.find(0x0403, 0x6001).size(), 1u) << "only the 2.4 GHz base is simulated";
    setenv(SerialPortEnumerator::OverrideVariable, folder.filePath("gone").toUtf8().constData(), 1);
    EXPECT_EQ(enumerator.find(0x1881, 0x0800).size(), 2u) << "a missing device is not reported";
    unsetenv(SerialPortEnumerator::OverrideVariable);
}
