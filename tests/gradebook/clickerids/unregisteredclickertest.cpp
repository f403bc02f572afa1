/*
 * Tests the dialog that assigns an unregistered clicker ID to a roster student. Each test builds
 * the dialog over a temporary course folder, clicks its buttons, and checks the saved and removed
 * flags and the remote ID CSV under SessionData. A click that opens a modal message box blocks
 * inside that box's event loop. So the answer is queued on a zero-delay timer before the click,
 * and the timer fires from within the box.
 */
#include "gradebook/clickerids/unregisteredclicker.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"
#include "support/readonlyfolder.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

class UnregisteredClickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SessionData must exist before a save, and the course path points the dialog at
        // Classes/Bio, where remoteIds() reads the result.
        QDir().mkpath(folder.filePath(QStringLiteral("Classes/Bio/SessionData")));
        settings.setCurrentCoursePath(folder.filePath(QStringLiteral("Classes/Bio")));
    }

    // The four lists run in parallel: display name, surname, first name and student ID share an
    // index, so index 2 is "Cole, Cid" with ID "s3".
    std::unique_ptr<UnregisteredClicker> make(const QString &id)
    {
        return std::make_unique<UnregisteredClicker>(
            id, QStringList{"Adams, Amy (s1)", "Baker, Bob (s2)", "Cole, Cid (s3)"},
            QStringList{"Adams", "Baker", "Cole"}, QStringList{"Amy", "Bob", "Cid"}, QStringList{"s1", "s2", "s3"},
            nullptr, &settings, nullptr, -1, &registry, nullptr);
    }

    // Answers the next message box from the event loop and keeps its text.
    void answerNextBox(QString *seen)
    {
        // The timer runs only once an event loop spins, which is the box's own loop; if no message
        // box is modal by then, nothing is answered and seen stays unchanged.
        QTimer::singleShot(0, [seen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            *seen = box->text();
            box->accept();
        });
    }

    QByteArray remoteIds() const { return folder.readFile(QStringLiteral("Classes/Bio/SessionData/RemoteID.csv")); }

    TempWorkingFolder folder;
    TallyoSettings settings;
    RemoteIDFileHandler registry;
};

TEST_F(UnregisteredClickerTest, SaveAppendsTheLineForTheChosenStudent)
{
    auto dialog = make(QStringLiteral("#0A1B2C3D"));
    // The label drops the leading '#', but the CSV line keeps the ID as given: "#0A1B2C3D" shows
    // as "0A1B2C3D" and is stored as "\"#0A1B2C3D\",\"s3\"\n".
    EXPECT_EQ(dialog->idLabel()->text(), QStringLiteral("0A1B2C3D"));
    dialog->studentNameList()->setCurrentIndex(2);
    dialog->buttonBox()->button(QDialogButtonBox::Save)->click();
    EXPECT_TRUE(dialog->saved);
    EXPECT_EQ(remoteIds(), QByteArray("\"#0A1B2C3D\",\"s3\"\n"));
}

TEST_F(UnregisteredClickerTest, CancelWritesNothing)
{
    auto dialog = make(QStringLiteral("0A1B2C3D"));
    dialog->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(dialog->saved);
    EXPECT_FALSE(dialog->removed);
    EXPECT_TRUE(remoteIds().isEmpty());
}

TEST_F(UnregisteredClickerTest, ASaveThatCannotBeWrittenWarnsAndLeavesTheIdUnregistered)
{
    auto dialog = make(QStringLiteral("0A1B2C3D"));
    // With SessionData read-only, the save fails, the dialog stays unsaved, and its warning text
    // is captured through answerNextBox.
    ReadOnlyFolder readOnly(folder.filePath(QStringLiteral("Classes/Bio/SessionData")));
    QString seen;
    answerNextBox(&seen);
    dialog->buttonBox()->button(QDialogButtonBox::Save)->click();
    EXPECT_FALSE(dialog->saved);
    EXPECT_TRUE(seen.contains(QStringLiteral("could not be registered"))) << seen.toStdString();
}

TEST_F(UnregisteredClickerTest, RemoveAskedAndCancelledChangesNothing)
{
    auto dialog = make(QStringLiteral("0A1B2C3D"));
    // Rejecting the confirmation box makes removeClickerID return false and leaves the removed
    // flag down.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box)
            box->reject();
    });
    EXPECT_FALSE(dialog->removeClickerID());
    EXPECT_FALSE(dialog->removed);
}
