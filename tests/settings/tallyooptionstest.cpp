/*
 * Checks that TallyoOptions keeps the selected course as one line in Classes/Options.csv under the
 * folder it is given, and that it reports failure when Classes does not exist.
 */
#include "settings/tallyooptions.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

TEST(TallyoOptions, KeepsOnlyTheLastSelection)
{
    TempWorkingFolder folder;
    QDir().mkpath(folder.filePath(QStringLiteral("Classes")));
    TallyoOptions options;
    // Each save replaces the whole file: the second name's comma and quotes are written as they
    // are, without doubling, and an empty name leaves an empty file that still exists.
    const struct { const char *course; const char *file; } steps[] = {
        {"Biology", "\"SelectedClass\",\"Biology\"\n"},
        {"Chem, \"Lab\"", "\"SelectedClass\",\"Chem, \"Lab\"\"\n"},
        {"", ""},
    };
    for (const auto &step : steps) {
        EXPECT_TRUE(options.savePersistence(QStringLiteral("./"), QString::fromLatin1(step.course)));
        EXPECT_EQ(folder.readFile(QStringLiteral("Classes/Options.csv")), QByteArray(step.file)) << step.course;
    }
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Classes/Options.csv"))));
}

TEST(TallyoOptions, MissingClassesFolderIsReported)
{
    TempWorkingFolder folder;
    TallyoOptions options;
    // No Classes folder was made here, so the save must report failure.
    EXPECT_FALSE(options.savePersistence(QStringLiteral("./"), QStringLiteral("Biology")));
}
