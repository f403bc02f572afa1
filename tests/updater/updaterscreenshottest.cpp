// The update dialog in each state, the failure dialogs and the gradebook
// question, in English and in Portuguese: each shows its texts whole and
// inside its window. Pictures are written only when
// TALLYO_UPDATER_SCREENSHOTS names the folder (scripts/screenshot-updater.sh).
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"
#include "updater/updatedownloadmanager.h"
#include "updater/updatefailcritical.h"
#include "updater/updatefailwarning.h"
#include "updater/updatergui.h"
#include "updater/updaterguiform.h"
#include "updater/updatermac.h"
#include "updatertestkit.h"
#include "support/windowcheck.h"

#include <gtest/gtest.h>

#include <QTranslator>

using namespace UpdaterTestKit;

namespace {

// Translates through whatever translators are installed, so the expected texts follow the language
// in use.
QString text(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

void save(QWidget *widget, const QString &folder, const QString &name, const QStringList &expected = {})
{
    // Each expected text must show in full inside the window; the picture is stored under name in
    // folder.
    EXPECT_TRUE(WindowCheck::shownRight(widget, expected, folder, name));
}

void takePictures(const QString &folder, const QString &language)
{
    TempWorkingFolder working;
    TallyoVariables variables;
    // Set on the variables before the updater, downloader and dialogs are built from them.
    variables.freeDiskSpace = 100000000;
    UpdaterMac updater(nullptr, &variables);
    UpdateDownloadManager downloader(&updater, &variables);
    const QString prefix = language + QStringLiteral("-");
    {
        UpdaterGUI gui(&updater, &downloader, &variables);
        save(&gui, folder, prefix + QStringLiteral("1-checking"),
             {text("UpdaterGUI", "Checking for available updates ...")});
        Descriptor none;
        none.noUpdate = true;
        gui.setReadyForInfo(descriptorXml(none));
        save(&gui, folder, prefix + QStringLiteral("2-uptodate"), {text("UpdaterGUI", "Close")});
    }
    UpdaterGUI gui(&updater, &downloader, &variables);
    Descriptor d;
    d.url = QStringLiteral("https://127.0.0.1:9/tyo7files/tallyo-7.14.0.tar.gz");
    d.sizeKb = QStringLiteral("45678");
    gui.setReadyForInfo(descriptorXml(d));
    save(&gui, folder, prefix + QStringLiteral("3-available"),
         {text("UpdaterGUI", "Not Now"), text("UpdaterGUI", "Show Details")});
    gui.showHideDetails();
    save(&gui, folder, prefix + QStringLiteral("4-available-details"), {text("UpdaterGUI", "Hide Details")});
    gui.setReadyForDownload();
    // 18271560 of 45678901 bytes, about 40 percent.
    gui.updateProgressBar(18271560, 45678901);
    save(&gui, folder, prefix + QStringLiteral("5-downloading"),
         {text("UpdaterGUI", "Downloading ..."), text("UpdaterGUI", "Cancel Update")});
    gui.setReadyForInstall();
    save(&gui, folder, prefix + QStringLiteral("6-installing"), {text("UpdaterGUI", "Installing ...")});
    gui.hide();

    TitledAnswerer answerer;
    QStringList expected;
    // Each modal is pictured under its object name before the answerer acts on it.
    answerer.onShown([&](QWidget *modal) { save(modal, folder, prefix + modal->objectName(), expected); });
    {
        UpdateFailWarning warning(&variables);
        expected =
            QStringList{text("UpdateFailWarning", "Try Again"), text("UpdateFailWarning", "Download Manually")};
        // An empty button text closes the dialog once it has been pictured.
        answerer.answer(warning.windowTitle(), QString());
        warning.exec();
    }
    {
        UpdateFailCritical critical(&variables);
        expected = QStringList{text("UpdateFailCritical", "Try restore again"),
                               text("UpdateFailCritical", "Download Manually")};
        answerer.answer(critical.windowTitle(), QString());
        critical.exec();
    }
    expected = QStringList{text("UpdaterGUI", "Cancel Update")};
    answerer.answer(gui.windowTitle(), QString());
    // A zero-delay timer fires inside askScorvel's modal loop, naming the question box so its
    // picture file ends in askScorvel.
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->setObjectName(QStringLiteral("askScorvel"));
    });
    gui.askScorvel();
}

TEST(UpdaterScreenshot, EveryState)
{
    // Empty when the variable is unset.
    const QString folder = qEnvironmentVariable("TALLYO_UPDATER_SCREENSHOTS");
    takePictures(folder, QStringLiteral("en"));
    QTranslator portuguese;
    QTranslator qtPortuguese;
    // Only the application's translation must load; the Qt one is optional.
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    qtPortuguese.load(QStringLiteral(":/translations/qt_pt"));
    QCoreApplication::installTranslator(&qtPortuguese);
    // Installed last, so Qt searches it first.
    QCoreApplication::installTranslator(&portuguese);
    takePictures(folder, QStringLiteral("pt"));
    // Removed so later tests run in English.
    QCoreApplication::removeTranslator(&portuguese);
    QCoreApplication::removeTranslator(&qtPortuguese);
}

} // namespace
