#include "gradebook/clickerids/addclickerid.h"
#include "gradebook/clickerids/removedclickerid.h"
#include "gradebook/clickerids/tallyoremoteidvalidator.h"
#include "gradebook/window/studentdetails.h"
#include "support/readonlyfolder.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

TEST(RemoteIdCheckSum, PartExamples)
{
    const QList<QPair<QString, bool>> cases = {
        {"A1B2C3D4", false}, {"A1B2C3D0", true}, {"a1b2c3d0", true}, {"00000000", true},
        {"A1B2C3D0F", false}, {"", false},       {"A1B2C3", false},  {"1A2B3C4D", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tallyoRemoteIDValidator::checkSum(c.first), c.second) << c.first.toStdString();
}

class RemovedClickerIDTest : public ::testing::Test
{
protected:
    QString course() const { return folder.filePath(QStringLiteral("Classes/Bio")); }
    void writeRemoved(const QByteArray &bytes)
    {
        folder.writeFile(QStringLiteral("Classes/Bio/SessionData/GradebookRemovedID.csv"), bytes);
    }
    QByteArray removedFile() const
    {
        return folder.readFile(QStringLiteral("Classes/Bio/SessionData/GradebookRemovedID.csv"));
    }
    TempWorkingFolder folder;
};

TEST_F(RemovedClickerIDTest, OnlyWholeEntryLinesCount)
{
    const QString cloud = QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9").remove(QLatin1Char('-'));
    writeRemoved("\"#0A1B2C3D\"\n\"#0a1b2c3d\"\n \"#0F0F0F0F\"\n\"#0A1B2C3D\",\"x\"\n\"#1234567\"\n\"#"
                 + QByteArray(37, 'A') + "\"\n\"#" + QByteArray(36, 'B') + "\"\n\"#" + QByteArray(36, 'b') + "\"\n");
    RemovedClickerID removed;
    const QMap<QString, QString> ids = removed.loadRemovedClickerID(course());
    EXPECT_EQ(ids.keys(), (QStringList{"#0A1B2C3D", "#" + QString(36, QLatin1Char('B'))}));
    EXPECT_EQ(ids.value("#0A1B2C3D"), QStringLiteral("#0A1B2C3D"));
    Q_UNUSED(cloud)
}

TEST_F(RemovedClickerIDTest, MissingFileIsEmpty)
{
    RemovedClickerID removed;
    EXPECT_TRUE(removed.loadRemovedClickerID(course()).isEmpty());
    EXPECT_FALSE(removed.deleteExistingRemoteID(course(), QStringLiteral("0A1B2C3D")));
}

TEST_F(RemovedClickerIDTest, AppendAndDelete)
{
    writeRemoved("\"#0A1B2C3D\"\n\n\"#0A1B2C3D\"\n\"#11111111\"\nnot an entry\nnot an entry\n");
    RemovedClickerID removed;
    ASSERT_TRUE(removed.deleteExistingRemoteID(course(), QStringLiteral("0A1B2C3D")));
    EXPECT_EQ(removedFile(), QByteArray("\"#11111111\"\nnot an entry\n"));
    ASSERT_TRUE(removed.appendRemoteID(course(), QStringLiteral("22222222")));
    EXPECT_EQ(removedFile(), QByteArray("\"#11111111\"\nnot an entry\n\"#22222222\"\n"));
}

TEST_F(RemovedClickerIDTest, AFailedRewriteKeepsEveryRemovedId)
{
    writeRemoved("\"#0A1B2C3D\"\n\"#11111111\"\n");
    {
        ReadOnlyFolder readOnly(folder.filePath(QStringLiteral("Classes/Bio/SessionData")));
        RemovedClickerID removed;
        EXPECT_FALSE(removed.deleteExistingRemoteID(course(), QStringLiteral("0A1B2C3D")));
        EXPECT_FALSE(removed.appendRemoteID(course(), QStringLiteral("22222222")));
    }
    EXPECT_EQ(removedFile(), QByteArray("\"#0A1B2C3D\"\n\"#11111111\"\n"));
}

class AddClickerIDTest : public ::testing::Test
{
protected:
    TempWorkingFolder folder;
};

TEST_F(AddClickerIDTest, RefusalsAndTheUpperCasedHandOver)
{
    StudentDetails::StudentInfo student{QStringLiteral("s1"), QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}};
    StudentDetails details(nullptr, nullptr, student, nullptr, nullptr);
    details.addClickerIdToListWidget(QStringLiteral("00000000"));
    AddClickerID dialog(&details);
    struct Case
    {
        QString typed;
        bool good;
        QString error;
    };
    const QList<Case> cases = {
        {"A1B2C3D", false, "Invalid entry. Please try again."},
        {"A1B2C3D4", false, "Invalid entry. Please try again."},
        {"00000000", false, "Duplicate entry. Please try again."},
        {"a1b2c3d0", true, QString()},
    };
    for (const Case &c : cases) {
        dialog.clickerIDEdit()->setText(c.typed);
        EXPECT_EQ(dialog.isClickerIDGood(), c.good) << c.typed.toStdString();
        if (!c.good) {
            EXPECT_FALSE(dialog.errorLabel()->isHidden());
            EXPECT_EQ(dialog.errorLabel()->text(), c.error);
        }
    }
    EXPECT_TRUE(details.ifClickerIDAssingedToStudent(QStringLiteral("A1B2C3D0")));
}
