/*
 * Exercises UpdaterGUI over a real UpdaterMac and UpdateDownloadManager through its states:
 * checking, up to date or update offered, downloading and installing. setReadyForInfo() takes
 * descriptor XML built by descriptorXml(), and each offer is checked against
 * variables.freeDiskSpace. TitledAnswerer answers message boxes by title, and a spy on CancelEntry
 * counts how often an attempt was ended. Tests that check isVisible() call show() first; shown()
 * measures visibility relative to the GUI, so it also works while the window is hidden.
 */
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"
#include "updater/updaterguiform.h"
#include "updater/updatedownloadmanager.h"
#include "updater/updatergui.h"
#include "updater/updatermac.h"
#include "updatertestkit.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QSignalSpy>
#include <QTextDocument>

using namespace UpdaterTestKit;

namespace {

class UpdaterGUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Enough for the default offer: (500 + 400) * 1.05 = 945, in the same kilobyte unit as the
        // descriptor's sizes.
        variables.freeDiskSpace = 1000000;
        updater = std::make_unique<UpdaterMac>(nullptr, &variables);
        downloader = std::make_unique<UpdateDownloadManager>(updater.get(), &variables);
        gui = std::make_unique<UpdaterGUI>(updater.get(), downloader.get(), &variables);
        ui = gui->form();
    }

    void TearDown() override
    {
        downloader->abortDownload();
        gui.reset();
        downloader.reset();
        updater.reset();
    }

    bool shown(QWidget *w) const { return w->isVisibleTo(gui.get()); }

    // Sizes are passed as text, as they arrive in the XML, so a test can also offer text that is
    // not a number.
    void offerUpdate(const QString &sizeKb = QStringLiteral("500"), const QString &packageKb = QStringLiteral("400"))
    {
        Descriptor d;
        d.url = QStringLiteral("https://127.0.0.1:9/tyo7files/tallyo-7.14.0.tar.gz");
        d.sizeKb = sizeKb;
        d.packageSizeKb = packageKb;
        gui->setReadyForInfo(descriptorXml(d));
    }

    TempWorkingFolder folder;
    TallyoVariables variables;
    std::unique_ptr<UpdaterMac> updater;
    std::unique_ptr<UpdateDownloadManager> downloader;
    std::unique_ptr<UpdaterGUI> gui;
    Ui_UpdaterGUI *ui = nullptr;
};

TEST_F(UpdaterGUITest, StartsChecking)
{
    EXPECT_EQ(gui->windowTitle(), QStringLiteral("Tallyo Classic Software Update"));
    EXPECT_EQ(ui->title->text(), QStringLiteral("Checking for available updates ..."));
    EXPECT_TRUE(ui->message->text().startsWith(QStringLiteral("Your class data and settings will not be overwritten")));
    EXPECT_EQ(ui->updateButton->text(), QStringLiteral("Update"));
    EXPECT_FALSE(ui->updateButton->isEnabled());
    EXPECT_EQ(ui->cancelButton->text(), QStringLiteral("Not Now"));
    EXPECT_EQ(ui->details->text(), QStringLiteral("Show Details"));
    EXPECT_FALSE(shown(ui->tableVersion));
    EXPECT_FALSE(shown(ui->rssText));
    EXPECT_FALSE(shown(ui->progressBar));
    EXPECT_EQ(ui->progressBarLabel->text(), QStringLiteral("[-- MB / -- MB]"));
    EXPECT_TRUE(ui->archive->isChecked());
    EXPECT_EQ(gui->getAction(UpdaterGUI::UpdateEntry)->text(), QStringLiteral("Update Tallyo Classic"));
    EXPECT_EQ(gui->getAction(UpdaterGUI::CancelEntry)->text(), QStringLiteral("Cancel update"));
    // An ActionMenu value with no action behind it yields nullptr.
    EXPECT_EQ(gui->getAction(UpdaterGUI::ActionMenu(7)), nullptr);
    // The GUI registers itself as the updater's view when it is constructed.
    EXPECT_EQ(updater->getView(), gui.get());
    EXPECT_EQ(gui->minimumSize(), QSize(550, 210));
    EXPECT_EQ(gui->maximumHeight(), 638);
    EXPECT_TRUE(gui->isModal() || gui->windowModality() == Qt::ApplicationModal);
}

TEST_F(UpdaterGUITest, UpToDate)
{
    Descriptor d;
    d.noUpdate = true;
    gui->show();
    gui->setReadyForInfo(descriptorXml(d));
    EXPECT_EQ(ui->title->text(), QStringLiteral("Your Tallyo Classic software is up to date."));
    // The message names the running version.
    EXPECT_EQ(ui->message->text(), QStringLiteral("Tallyo Classic v7.13.0 \nThis version of the software is the most "
                                                  "current version at this time."));
    EXPECT_EQ(ui->cancelButton->text(), QStringLiteral("Close"));
    EXPECT_FALSE(ui->updateButton->isVisible());
    EXPECT_FALSE(ui->details->isVisible());
    EXPECT_FALSE(ui->rssText->isVisible());
    EXPECT_FALSE(ui->quitScorvel->isVisible());
}

TEST_F(UpdaterGUITest, UpdateAvailable)
{
    gui->show();
    offerUpdate();
    EXPECT_EQ(ui->title->text(), QStringLiteral("A new version of Tallyo Classic is available. \nWould you like to "
                                                "download it now?"));
    EXPECT_TRUE(ui->updateButton->isEnabled());
    EXPECT_EQ(updater->getPackageName(), QStringLiteral("tallyo-7.14.0.tar.gz"));
    EXPECT_EQ(ui->tableVersion->item(0, 0)->text(), QStringLiteral("Tallyo Classic v7.14.0"));
    // The size column shows sizeKb, not the package size: 500 KB becomes 0.50 MB.
    EXPECT_EQ(ui->tableVersion->item(0, 2)->text(), QStringLiteral("0.50 MB"));
    EXPECT_FALSE(ui->tableVersion->item(0, 1)->text().isEmpty());
    EXPECT_FALSE(ui->tableVersion->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(ui->tableVersion->currentColumn(), 0);
    EXPECT_TRUE(ui->rssText->toPlainText().contains(QStringLiteral("Tallyo Classic 7.14.0")));
    EXPECT_FALSE(ui->quitScorvel->isVisible());

    // Details toggles the notes, the version table and its own label together.
    ui->details->click();
    EXPECT_TRUE(ui->rssText->isVisible());
    EXPECT_TRUE(ui->tableVersion->isVisible());
    EXPECT_EQ(ui->details->text(), QStringLiteral("Hide Details"));
    ui->details->click();
    EXPECT_FALSE(ui->rssText->isVisible());
    EXPECT_EQ(ui->details->text(), QStringLiteral("Show Details"));
}

TEST_F(UpdaterGUITest, UnreadableReplyShowsTheServerError)
{
    TitledAnswerer answerer;
    answerer.answer(QStringLiteral("Software update error"), QStringLiteral("OK"));
    QSignalSpy cancelled(gui->getAction(UpdaterGUI::CancelEntry), &QAction::triggered);
    // An empty reply cannot be read: the server-error box appears, the attempt is cancelled once,
    // and the GUI stays in its checking state.
    gui->setReadyForInfo(QByteArray());
    EXPECT_EQ(answerer.seenTitles(), QStringList{QStringLiteral("Software update error")});
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(ui->title->text(), QStringLiteral("Checking for available updates ..."));
    EXPECT_FALSE(gui->isDetailsShown());
}

TEST_F(UpdaterGUITest, ASizeThatDoesNotFitShowsTheServerErrorAndOffersNothing)
{
    variables.freeDiskSpace = 1000;
    TitledAnswerer answerer;
    answerer.answer(QStringLiteral("Software update error"), QStringLiteral("OK"));
    QSignalSpy cancelled(gui->getAction(UpdaterGUI::CancelEntry), &QAction::triggered);
    // A size this large is reported as a server error, not as the not-enough-space warning.
    offerUpdate(QStringLiteral("3000000000"), QStringLiteral("400"));
    EXPECT_EQ(answerer.seenTitles(), QStringList{QStringLiteral("Software update error")});
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(ui->updateButton->isEnabled());
    EXPECT_EQ(ui->title->text(), QStringLiteral("Checking for available updates ..."));
}

TEST_F(UpdaterGUITest, DiskSpaceBoundary)
{
    // An update needs (size + package) * 1.05: 1000 * 1.05 = 1050 fits exactly into 1050 free,
    // while 1001 * 1.05 = 1051.05 does not and brings the space warning. With nothing free, zero
    // sizes still fit, and sizes that are not numbers are let through.
    const struct {
        quint64 free;
        const char *size;
        const char *package;
        bool enabled;
    } cases[] = {
        {0, "0", "0", true},
        {1050, "600", "400", true},   // (600 + 400) * 1.05 equals the free space
        {1050, "601", "400", false},  // one kilobyte more
        {1000000, "x", "y", true},
    };
    for (const auto &c : cases) {
        variables.freeDiskSpace = c.free;
        TitledAnswerer answerer;
        if (!c.enabled)
            answerer.answer(QStringLiteral("Warning: not enough space on disk"), QStringLiteral("OK"));
        offerUpdate(QString::fromLatin1(c.size), QString::fromLatin1(c.package));
        EXPECT_EQ(ui->updateButton->isEnabled(), c.enabled) << c.size;
        // A queued warning answer must have been used, so a refused offer must have shown the
        // warning.
        EXPECT_EQ(answerer.pendingCount(), 0);
    }
}

TEST_F(UpdaterGUITest, Progress)
{
    gui->show();
    // 1234567 of 45678901 is 2.7 %, shown as 2, and the label gives millions of bytes to one
    // decimal, 1.2 and 45.7. An unknown total, more than the total, or nothing received leaves the
    // bar and label as the second case set them.
    const struct {
        qint64 received;
        qint64 total;
        int value;
        const char *label;
    } cases[] = {
        {1234567, 45678901, 2, "[1.2 MB/ 45.7 MB]"},
        {45678901, 45678901, 100, "[45.7 MB/ 45.7 MB]"},
        {500, -1, 100, "[45.7 MB/ 45.7 MB]"},   // unknown total: unchanged
        {600, 500, 100, "[45.7 MB/ 45.7 MB]"},  // more than the total: unchanged
        {0, 500, 100, "[45.7 MB/ 45.7 MB]"},
    };
    for (const auto &c : cases) {
        gui->updateProgressBar(c.received, c.total);
        EXPECT_TRUE(ui->progressBar->isVisible());
        EXPECT_TRUE(ui->progressBarLabel->isVisible());
        EXPECT_EQ(ui->progressBar->value(), c.value) << c.received;
        EXPECT_EQ(ui->progressBarLabel->text(), QString::fromLatin1(c.label));
    }
}

TEST_F(UpdaterGUITest, DownloadingAndInstallingStates)
{
    gui->show();
    offerUpdate();
    // While downloading, the update button is locked and cancelling is the only action left.
    gui->setReadyForDownload();
    EXPECT_EQ(ui->updateButton->text(), QStringLiteral("Downloading ..."));
    EXPECT_FALSE(ui->updateButton->isEnabled());
    EXPECT_EQ(ui->cancelButton->text(), QStringLiteral("Cancel Update"));
    EXPECT_TRUE(ui->cancelButton->isEnabled());

    ui->archive->setChecked(false);
    // Entering the install copies the archive check box into the updater and locks cancelling and
    // the check box.
    gui->setReadyForInstall();
    EXPECT_FALSE(updater->isArchive());
    EXPECT_FALSE(updater->isForceScorvel());
    EXPECT_EQ(ui->updateButton->text(), QStringLiteral("Installing ..."));
    EXPECT_FALSE(ui->cancelButton->isEnabled());
    EXPECT_FALSE(gui->getAction(UpdaterGUI::CancelEntry)->isEnabled());
    EXPECT_FALSE(ui->archive->isEnabled());

    // Closing is refused while installing.
    QCloseEvent refused;
    QCoreApplication::sendEvent(gui.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(UpdaterGUITest, ClosingWhileDownloadingCancels)
{
    gui->show();
    offerUpdate();
    gui->setReadyForDownload();
    QSignalSpy cancelled(gui->getAction(UpdaterGUI::CancelEntry), &QAction::triggered);
    QCloseEvent close;
    // While downloading, a close is accepted and cancels the attempt once, resetting the button.
    QCoreApplication::sendEvent(gui.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(ui->updateButton->text(), QStringLiteral("Update"));
}

TEST_F(UpdaterGUITest, EscapeCancelsButNotDuringTheInstall)
{
    gui->show();
    offerUpdate();
    QSignalSpy cancelled(gui->getAction(UpdaterGUI::CancelEntry), &QAction::triggered);
    gui->setReadyForInstall();
    // reject(), which Escape calls on a dialog, is ignored during the install and leaves the
    // window open.
    gui->reject();
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_TRUE(gui->isVisible());
    gui->exitFromInstallation();
    gui->show();
    gui->reject();
    // Two cancels: one from exitFromInstallation() and one from reject() after it.
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_FALSE(gui->isVisible());
}

TEST_F(UpdaterGUITest, NotesViewLoadsNothingAndFollowsNoLinks)
{
    // A real image is on disk, so the empty results below come from the view refusing to load it,
    // not from a missing file.
    writeFile(folder.filePath(QStringLiteral("picture.png")), readFile(QStringLiteral(":/resources/Icons/splash_screen.png")));
    QTextDocument *notes = ui->rssText->document();
    // Neither an absolute file URL nor a relative name is loaded.
    EXPECT_FALSE(notes->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(folder.filePath("picture.png"))).isValid());
    EXPECT_FALSE(notes->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("picture.png"))).isValid());
    EXPECT_FALSE(ui->rssText->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    EXPECT_TRUE(ui->rssText->isReadOnly());
}

TEST_F(UpdaterGUITest, DetailsSurviveARestartAndAnExit)
{
    gui->show();
    offerUpdate();
    gui->showHideDetails();
    QSignalSpy cancelled(gui->getAction(UpdaterGUI::CancelEntry), &QAction::triggered);
    // Ending the install triggers CancelEntry once but leaves the details open.
    gui->exitFromInstallation();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(ui->details->text(), QStringLiteral("Hide Details"));
    EXPECT_TRUE(ui->rssText->isVisible());

    // Restarting goes back to checking and starts a download, which is aborted at the end; the
    // details stay open.
    gui->reStartUpdateProcess();
    EXPECT_EQ(ui->title->text(), QStringLiteral("Checking for available updates ..."));
    EXPECT_EQ(ui->updateButton->text(), QStringLiteral("Downloading ..."));
    EXPECT_EQ(ui->details->text(), QStringLiteral("Hide Details"));
    downloader->abortDownload();
}

TEST_F(UpdaterGUITest, NotesAreEscapedText)
{
    // The framework text holds an escaped tag, one item holds an img element and another holds
    // escaped script text; weights 2 and 10 appear in that order.
    const QByteArray xml = "<build><mergedHistory><description><framework>Tallyo &lt;b&gt;</framework>"
                           "<version>7.14</version><date>2017-06-20</date><preamble>Intro text</preamble></description>"
                           "<changes app=\"Tallyo\"><list kind=\"New\">"
                           "<li weight=\"2\"><desc>Second</desc><longDesc>two<img src=\"file:///etc/hosts\"/></longDesc></li>"
                           "<li weight=\"10\"><desc>First</desc><longDesc>&lt;script&gt;x()&lt;/script&gt;</longDesc></li>"
                           "</list></changes></mergedHistory></build>";
    const QString html = gui->evaluateText(QString::fromUtf8(xml));
    // Escaped source text stays escaped in the output.
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Tallyo &lt;b&gt; 7.14</h2>"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Released on 2017-06-20")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h3>Tallyo</h3>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h4>New</h4>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;")));
    // The img element is dropped, and the script text never becomes markup.
    EXPECT_FALSE(html.contains(QStringLiteral("<img")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script")));
    // Items are ordered by weight, highest first, so First (10) comes before Second (2).
    EXPECT_LT(html.indexOf(QStringLiteral("First")), html.indexOf(QStringLiteral("Second")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>First. </b>")));
    // Input that is not well-formed XML gives an empty string.
    EXPECT_TRUE(gui->evaluateText(QStringLiteral("not xml <")).isEmpty());
}

TEST_F(UpdaterGUITest, AskScorvel)
{
    for (const QString &choice : {QStringLiteral("Cancel Update"), QStringLiteral("Close Scorvel and Update")}) {
        TitledAnswerer answerer;
        answerer.answer(QStringLiteral("Tallyo Classic Software Update"), choice);
        const bool agreed = gui->askScorvel();
        // Only Cancel Update refuses; the other choice agrees.
        EXPECT_EQ(agreed, choice != QLatin1String("Cancel Update"));
        EXPECT_EQ(answerer.pendingCount(), 0);
    }
}

} // namespace
