/*
 * Checks ContainedPath::resolved and ContainedPath::isInside against a temporary tree of real
 * directories and four symbolic links: one pointing outside the folder, one relative link to a
 * sibling, one dangling link and one that points to itself. resolved follows links in whatever
 * prefix of a path exists, keeps the tail that does not exist as written after applying . and ..,
 * and gives an empty string when a link cannot be followed. isInside goes by the resolved form, so
 * a path counts as inside only when it lies strictly below the folder.
 */
#include "platform/containedpath.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Lets gtest print QString values in failure messages as quoted text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

TEST(ContainedPath, ResolvesLinksInThePartThatExists)
{
    QTemporaryDir dir;
    // The canonical form is used because the temporary directory may itself sit under a link, and
    // resolved paths would then differ from expectations built on the raw path.
    const QString root = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/folder/sub")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/elsewhere"), root + QStringLiteral("/folder/out")));
    // A relative target is read against the link's own folder, so folder/in names folder/sub.
    ASSERT_TRUE(QFile::link(QStringLiteral("sub"), root + QStringLiteral("/folder/in")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/nowhere"), root + QStringLiteral("/folder/dangling")));
    // A link to itself can never be followed, so any path through it must fail to resolve.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/folder/loop"), root + QStringLiteral("/folder/loop")));
    const QString folder = root + QStringLiteral("/folder");

    struct Case
    {
        QString path;
        QString resolved;   // empty: cannot be resolved
        bool inside;
    };
    // In out/../folder the .. is applied after out has been followed to elsewhere, so the path
    // lands back in root/folder; folderx shares the folder's name as a text prefix but is not
    // inside, and the folder itself, even named as sub/.., is not inside itself.
    const QList<Case> cases{
        {folder + QStringLiteral("/new.txt"), folder + QStringLiteral("/new.txt"), true},
        {folder + QStringLiteral("/sub/a/b/new.txt"), folder + QStringLiteral("/sub/a/b/new.txt"), true},
        {folder + QStringLiteral("/in/new.txt"), folder + QStringLiteral("/sub/new.txt"), true},
        {folder + QStringLiteral("/out/new.txt"), root + QStringLiteral("/elsewhere/new.txt"), false},
        {folder + QStringLiteral("/out/../folder/new.txt"), root + QStringLiteral("/folder/new.txt"), true},
        {folder + QStringLiteral("/../elsewhere/new.txt"), root + QStringLiteral("/elsewhere/new.txt"), false},
        {folder + QStringLiteral("/a/../../elsewhere/x"), root + QStringLiteral("/elsewhere/x"), false},
        {folder + QStringLiteral("/a/../sub/./x"), folder + QStringLiteral("/sub/x"), true},
        {folder + QStringLiteral("x/new.txt"), folder + QStringLiteral("x/new.txt"), false},
        {folder, folder, false},
        {folder + QStringLiteral("/sub/.."), folder, false},
        {folder + QStringLiteral("/dangling"), QString(), false},
        {folder + QStringLiteral("/dangling/x"), QString(), false},
        {folder + QStringLiteral("/loop/x"), QString(), false},
        {QString(), QString(), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.resolved, ContainedPath::resolved(c.path)) << c.path.toStdString();
        EXPECT_EQ(c.inside, ContainedPath::isInside(c.path, folder)) << c.path.toStdString();
    }
    // The folder itself may be named through a link.
    EXPECT_TRUE(ContainedPath::isInside(root + QStringLiteral("/elsewhere/x"), folder + QStringLiteral("/out")));
    // With the filesystem root as the folder, its name already ends in a separator, and /x must
    // still count as inside.
    EXPECT_TRUE(ContainedPath::isInside(QStringLiteral("/x"), QStringLiteral("/")));
}
