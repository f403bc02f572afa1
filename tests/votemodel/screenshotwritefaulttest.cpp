// The question picture on a nearly full disk: the save fails and the
// picture saved before stays byte for byte.
#include "support/nearlyfullfolder.h"
#include "votemodel/screenshot.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

namespace {

// A plain picture compresses to a few KiB; noise to far more than 16 KiB.
QImage picture(bool noisy)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    if (noisy) {
        QRandomGenerator random(7);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, random.generate());
    }
    return image;
}

} // namespace

TEST(ScreenshotWriteFault, AFullDiskKeepsTheEarlierPicture)
{
    for (bool noisy : {false, true}) {
        NearlyFullFolder disk;
        ASSERT_TRUE(disk.isValid());
        const QString course = disk.filePath(QStringLiteral("Course"));
        QDir().mkpath(course + QStringLiteral("/Images"));
        const QString file = Screenshot::screenshotFileName(course, QStringLiteral("L1"), Screenshot::ChartShot, 1);
        ASSERT_TRUE(Screenshot::saveScreenshot(course, QStringLiteral("L1"), picture(!noisy), Screenshot::ChartShot, 1));
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray old = saved.readAll();
        saved.close();

        disk.leaveFree(0);
        const bool ok = Screenshot::saveScreenshot(course, QStringLiteral("L1"), picture(noisy), Screenshot::ChartShot, 1);
        disk.release();
        EXPECT_FALSE(ok) << (noisy ? "noisy" : "plain");
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), old) << (noisy ? "noisy" : "plain");
    }
}
