// Pictures of the update dialog in each state and of the failure dialogs
// and the gradebook question, in English and in Portuguese. Runs only when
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

#include <gtest/gtest.h>

#include <QTranslator>

using namespace UpdaterTestKit;

namespace {

void save(QWidget *widget, const QString &folder, const QString &name)
{
    widget->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG"));
}

void takePictures(const QString &folder, const QString &language)
{
    TempWorkingFolder working;
    TallyoVariables variables;
    variables.freeDiskSpace = 100000000;
    UpdaterMac updater(nullptr, &variables);
    UpdateDownloadManager downloader(&updater, &variables);
    const QString prefix = language + QStringLiteral("-");
    {
        UpdaterGUI gui(&updater, &downloader, &variables);
        save(&gui, folder, prefix + QStringLiteral("1-checking"));
        Descriptor none;
        none.noUpdate = true;
        gui.setReadyForInfo(descriptorXml(none));
        save(&gui, folder, prefix + QStringLiteral("2-uptodate"));
    }
    UpdaterGUI gui(&updater, &downloader, &variables);
    Descriptor d;
    d.url = QStringLiteral("https://127.0.0.1:9/tyo7files/tallyo-7.14.0.tar.gz");
    d.sizeKb = QStringLiteral("45678");
    gui.setReadyForInfo(descriptorXml(d));
    save(&gui, folder, prefix + QStringLiteral("3-available"));
    gui.showHideDetails();
    save(&gui, folder, prefix + QStringLiteral("4-available-details"));
    gui.setReadyForDownload();
    gui.updateProgressBar(18271560, 45678901);
    save(&gui, folder, prefix + QStringLiteral("5-downloading"));
    gui.setReadyForInstall();
    save(&gui, folder, prefix + QStringLiteral("6-installing"));
    gui.hide();

    TitledAnswerer answerer;
    answerer.onShown([&](QWidget *modal) { save(modal, folder, prefix + modal->objectName()); });
    {
        UpdateFailWarning warning(&variables);
        answerer.answer(warning.windowTitle(), QString());
        warning.exec();
    }
    {
        UpdateFailCritical critical(&variables);
        answerer.answer(critical.windowTitle(), QString());
        critical.exec();
    }
    answerer.answer(gui.windowTitle(), QString());
    QTimer::singleShot(0, [&] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->setObjectName(QStringLiteral("askScorvel"));
    });
    gui.askScorvel();
}

TEST(UpdaterScreenshot, EveryState)
{
    const QString folder = qEnvironmentVariable("TALLYO_UPDATER_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "TALLYO_UPDATER_SCREENSHOTS is not set";
    QDir().mkpath(folder);
    takePictures(folder, QStringLiteral("en"));
    QTranslator portuguese;
    QTranslator qtPortuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    qtPortuguese.load(QStringLiteral(":/translations/qt_pt"));
    QCoreApplication::installTranslator(&qtPortuguese);
    QCoreApplication::installTranslator(&portuguese);
    takePictures(folder, QStringLiteral("pt"));
    QCoreApplication::removeTranslator(&portuguese);
    QCoreApplication::removeTranslator(&qtPortuguese);
}

} // namespace
