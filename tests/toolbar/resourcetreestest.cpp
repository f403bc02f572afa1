/*
 * Checks that the compiled-in Qt resource trees hold what the interface loads by path. The listed
 * images must load, every gradebook toolbar icon must exist, and lookups must be case sensitive
 * with no images folder at the root.
 */
#include <QFile>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

// The compiled-in trees register themselves when the library loads.
TEST(ResourceTreesTest, ImagesAreFoundUnderTheirPaths)
{
    // Both PNG and SVG paths; QImage stays null when the path is absent or cannot be read as an
    // image.
    const QStringList images = {
        ":/resources/images/tallyo_nimbo_logo.png", ":/resources/images/tallyo_nimbo_logo2.png",
        ":/resources/images/tallyo_cloud_logo.png", ":/resources/images/nimbo_polling_logo.png",
        ":/resources/images/nimbo_warning.png", ":/resources/images/WebUpdateIcon.png",
        ":/new/bb/resources/images/Bb_SSOkey.png", ":/new/Sakai/resources/images/sakai_sso_link.png",
        ":/new/Moodle/resources/images/tallyomoodle.png", ":/Styles/loanClickerScreen/transmit_ON.png",
        ":/Styles/loanClickerScreen/transmit_OFF.png", ":/Styles/startScreen/status_green.png",
        ":/resources/Icons/no_screenshot.svg", ":/resources/Icons/left_arrow.svg",
        ":/resources/Icons/right_arrow.svg", ":/Styles/gradebookScreen/roster_import.svg",
    };
    for (const QString &path : images) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(QImage(path).isNull());
    }
}

TEST(ResourceTreesTest, EveryGradebookToolbarIconExists)
{
    // Each name becomes ":/Styles/gradebookScreen/<name>.svg".
    for (const char *name : {"sync", "scoring", "export", "syncscores", "summary", "reports", "students", "settings",
                             "roster_import"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/Styles/gradebookScreen/%1.svg").arg(QLatin1String(name))));
    }
}

TEST(ResourceTreesTest, NoImagesFolderAtTheRootAndPathsAreCaseSensitive)
{
    // Resource paths are case sensitive: only "Styles" with "mainWin" matches.
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/images/TallyoLogo.png")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Styles/mainWin-style.qss")));
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/Styles/MainWin-style.qss")));
    EXPECT_FALSE(QFile::exists(QStringLiteral(":/styles/mainWin-style.qss")));
}
