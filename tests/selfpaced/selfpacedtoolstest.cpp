/*
 * Exercises SelfPacedTools against the shared self-paced fixture. ModalScript answers the settings
 * dialog and the answer key editor when they open modally. Each handler fills in or inspects the
 * dialog and then queues a button press on a zero-delay timer, so the press runs inside the
 * dialog's own event loop.
 */
#include "sppprogressfixture.h"
#include "selfpaced/newanswerkey.h"
#include "selfpaced/selfpacedtools.h"
#include "support/modalscript.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

class SelfPacedToolsTest : public SppProgressTest
{
protected:
    // Built after the base fixture's members, so the controller, settings and progress window it
    // is given already exist.
    SelfPacedTools tools{nullptr, &controller, &settings, nullptr, &progress};
    ModalScript script;
};

void pressLater(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    QPushButton *button = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
    // The zero-delay timer runs the click once control is back in an event loop, here the modal
    // dialog's. With the button as the context, the click is dropped if the button is destroyed
    // first.
    QTimer::singleShot(0, button, &QPushButton::click);
}

} // namespace

TEST_F(SelfPacedToolsTest, TheSettingsDialogAnswersTheStartRequest)
{
    script.onModal("SppSettings", [](QWidget *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("openPollingForRadio"))->click();
        dialog->findChild<QLineEdit *>(QStringLiteral("hoursLineEdit"))->setText(QStringLiteral("2"));
        // A bare file name comes back as the fixture key's full path in the course folder.
        dialog->findChild<QLineEdit *>(QStringLiteral("answerKeyFilenameLineEdit"))->setText(QStringLiteral("quiz.sqlite"));
        pressLater(dialog, QDialogButtonBox::Ok);
    });
    const ISelfPacedTools::SppRequest started = tools.askSelfPacedStart();
    EXPECT_TRUE(started.startRequested);
    // Matches the four rows of the fixture key.
    EXPECT_EQ(started.questions, 4);
    EXPECT_EQ(started.answerKeyFile, keyPath());
    // Two hours are reported as 2 × 3600 = 7200 seconds.
    EXPECT_EQ(started.durationSeconds, 7200);

    script.onModal("SppSettings", [](QWidget *dialog) { pressLater(dialog, QDialogButtonBox::Cancel); });
    // Cancel yields a request with no start asked.
    EXPECT_FALSE(tools.askSelfPacedStart().startRequested);
}

TEST_F(SelfPacedToolsTest, TheEditorOpensTheGivenKeyAndProgressVisibilityIsTheWindows)
{
    int rows = -1;
    script.onModal("NewAnswerKey", [&rows](QWidget *dialog) {
        // The editor opens on the given key, so it holds the fixture key's four rows.
        rows = static_cast<NewAnswerKey *>(dialog)->model()->rowCount();
        pressLater(dialog, QDialogButtonBox::Cancel);
    });
    tools.editAnswerKey(keyPath());
    EXPECT_EQ(rows, 4);
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());

    settings.setSelfPacedProgressAlertShow(false);
    // With the alert turned off, visibility follows the progress window alone.
    EXPECT_FALSE(tools.isProgressVisible());
    progress.displayProgressWindow();
    EXPECT_TRUE(tools.isProgressVisible());
}
