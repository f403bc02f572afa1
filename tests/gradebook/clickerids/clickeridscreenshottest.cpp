#include "gradebook/clickerids/addclickerid.h"
#include "gradebook/clickerids/synchronize.h"
#include "gradebook/clickerids/unregisteredclicker.h"
#include "gradebook/clickerids/webregistration.h"
#include "gradebook/window/studentdetails.h"
#include "roster/remoteidfilehandler.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTranslator>
#include <QCoreApplication>

// Draws the dialogs into TALLYO_SCREENSHOT_DIR when it is set, so that they
// can be looked at; without it the test only checks that they draw.
namespace {

void save(QWidget &widget, const QString &name)
{
    widget.adjustSize();
    const QPixmap shot = widget.grab();
    EXPECT_FALSE(shot.isNull()) << name.toStdString();
    const QString dir = qEnvironmentVariable("TALLYO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

TEST(ClickerIdScreenshots, Dialogs)
{
    TempWorkingFolder folder;
    TallyoVariables variables;
    TallyoSettings settings(&variables);
    QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
    QDir().mkpath(folder.filePath(QStringLiteral("Classes/Bio/SessionData")));
    clsGlobalSettingsXml::setTallyoSettings(&settings);
    clsGlobalSettingsXml::setClickerVariables(&variables);
    clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
    settings.setLMS(1);
    settings.setCurrentCoursePath(folder.filePath(QStringLiteral("Classes/Bio")));

    Synchronize sync(nullptr, &settings, &variables, nullptr);
    sync.progressBar()->setRange(0, 50);
    sync.progressBar()->setValue(24);
    sync.progressText()->setText(QStringLiteral("Student 24 of 50"));
    save(sync, QStringLiteral("sync-walking"));
    sync.syncComplete();
    save(sync, QStringLiteral("sync-completed"));
    sync.syncStopped();
    save(sync, QStringLiteral("sync-stopped"));
    {
        QTranslator portuguese;
        ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
        QCoreApplication::installTranslator(&portuguese);
        sync.syncStopped();
        save(sync, QStringLiteral("sync-stopped-pt"));
        QCoreApplication::removeTranslator(&portuguese);
    }

    WebRegistration matching(&settings, nullptr);
    matching.loadUnmatchedRegistration(QStringLiteral("22222222"),
                                       WebRegistration::rowText(QStringLiteral("Ann"), QStringLiteral("Lee"),
                                                                QStringLiteral("X9")));
    folder.writeFile(QStringLiteral("Classes/Bio/roster.txt"), "Adams, Amy, S1\nLee, Ann, S3\nLee, Ann, S4\nBaker, Bob, S2\n");
    matching.loadRoster(QStringLiteral("Ann"), QStringLiteral("Lee"));
    save(matching, QStringLiteral("web-registration"));

    StudentDetails::StudentInfo student{QStringLiteral("s1"), QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}};
    StudentDetails details(&settings, nullptr, student, nullptr, nullptr);
    AddClickerID add(&details);
    add.clickerIDEdit()->setText(QStringLiteral("A1B2C3D4"));
    add.isClickerIDGood();
    save(add, QStringLiteral("add-clicker-id-error"));

    RemoteIDFileHandler registry;
    UnregisteredClicker unregistered(QStringLiteral("#0A1B2C3D"), {"Adams, Amy (s1)", "Baker, Bob (s2)"},
                                     {"Adams", "Baker"}, {"Amy", "Bob"}, {"s1", "s2"}, nullptr, &settings, nullptr,
                                     -1, &registry, nullptr);
    save(unregistered, QStringLiteral("unregistered-clicker"));
    clsGlobalSettingsXml::setTallyoSettings(nullptr);
    clsGlobalSettingsXml::setClickerVariables(nullptr);
}
