/*
 * Checks the update-failure dialog (Update error) and the restore-failure dialog (Restore error):
 * their titles, texts, buttons and the value exec() returns for each button. UrlOpener's handler
 * is swapped for one that records each URL and reports success, so Download Manually can be
 * checked without opening anything; TearDown clears it again.
 */
#include "platform/urlopener.h"
#include "settings/tallyovariables.h"
#include "updater/updatefailcritical.h"
#include "updater/updatefailwarning.h"
#include "updatertestkit.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

using namespace UpdaterTestKit;

namespace {

class UpdateFailDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UrlOpener::setHandler([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override { UrlOpener::setHandler({}); }

    QStringList buttonTexts(QDialog &dialog) const
    {
        QStringList texts;
        // Mnemonic ampersands are removed and the texts sorted, so neither shortcut markers nor
        // button order affect the comparison.
        for (QAbstractButton *b : dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->buttons())
            texts << b->text().remove(QLatin1Char('&'));
        texts.sort();
        return texts;
    }

    TallyoVariables variables;
    QList<QUrl> opened;
};

TEST_F(UpdateFailDialogsTest, WarningTextsAndButtons)
{
    UpdateFailWarning dialog(&variables);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Update error"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("label_warnBold"))->text(),
              QStringLiteral("An error occurred during the update process."));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("label_warn"))->text(),
              QStringLiteral("You can choose to try again to update, cancel updating, or quit and download Tallyo "
                             "Classic manually."));
    EXPECT_EQ(buttonTexts(dialog), (QStringList{"Cancel", "Download Manually", "Try Again"}));
    EXPECT_EQ(dialog.size(), QSize(400, 200));
    // The dialog blocks the whole application, not just one window.
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
}

TEST_F(UpdateFailDialogsTest, CriticalTextsAndButtons)
{
    UpdateFailCritical dialog(&variables);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Restore error"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("label_failBold"))->text(),
              QStringLiteral("An error occurred while restoring Tallyo Classic to a previous version."));
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("label_fail"));
    EXPECT_EQ(label->text(), QStringLiteral("You can choose to try restore again or quit and manually download Tallyo "
                                            "Classic from <a href='http://www.halvorn.com'>www.halvorn.com</a>."));
    // The label does not open its link on its own.
    EXPECT_FALSE(label->openExternalLinks());
    EXPECT_EQ(buttonTexts(dialog), (QStringList{"Download Manually", "Try restore again"}));
}

// exec() is 1 only through the first button; "Download Manually" also opens
// the web site.
TEST_F(UpdateFailDialogsTest, Results)
{
    // An empty button name gives 0 and opens nothing, like Cancel; each Download Manually records
    // exactly one URL, and the two dialogs record different ones.
    const struct {
        bool critical;
        const char *button;
        int result;
        const char *url;
    } cases[] = {
        {false, "Try Again", 1, nullptr},
        {false, "Cancel", 0, nullptr},
        {false, "Download Manually", 0, "https://www.halvorn.com/"},
        {false, "", 0, nullptr},
        {true, "Try restore again", 1, nullptr},
        {true, "Download Manually", 0, "http://www.halvorn.com"},
        {true, "", 0, nullptr},
    };
    for (const auto &c : cases) {
        opened.clear();
        TitledAnswerer answerer;
        int result = -1;
        if (c.critical) {
            UpdateFailCritical dialog(&variables);
            // The answer is queued under the dialog's own title before exec() blocks.
            answerer.answer(dialog.windowTitle(), QString::fromLatin1(c.button));
            result = dialog.exec();
        } else {
            UpdateFailWarning dialog(&variables);
            answerer.answer(dialog.windowTitle(), QString::fromLatin1(c.button));
            result = dialog.exec();
        }
        EXPECT_EQ(result, c.result) << c.button;
        // Exactly the expected URL is opened, or none at all.
        if (c.url)
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QString::fromLatin1(c.url))});
        else
            EXPECT_TRUE(opened.isEmpty()) << c.button;
    }
}

} // namespace
