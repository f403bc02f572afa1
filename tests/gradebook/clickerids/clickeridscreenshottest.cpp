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
#include "support/windowcheck.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTranslator>
#include <QCoreApplication>

// The clicker-ID dialogs, in English and in Portuguese, show their texts whole
// and inside their windows; they are drawn into TALLYO_SCREENSHOT_DIR when it
// is set, so that they can be looked at.
namespace {

QString text(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

void save(QWidget &widget, const QString &name, const QStringList &expected = {})
{
    widget.adjustSize();
    EXPECT_TRUE(WindowCheck::shownRight(&widget, expected, qEnvironmentVariable("TALLYO_SCREENSHOT_DIR"), name));
    widget.hide();
}

void checkDialogs(TempWorkingFolder &folder, TallyoSettings &settings, TallyoVariables &variables,
                  const QString &suffix)
{
    Synchronize sync(nullptr, &settings, &variables, nullptr);
    sync.progressBar()->setRange(0, 50);
    sync.progressBar()->setValue(24);
    sync.progressText()->setText(QStringLiteral("Student 24 of 50"));
    save(sync, QStringLiteral("sync-walking") + suffix,
         {text("Synchronize", "Synchronizing student Tallyo remote and Tallyo NIMBO registrations...")});
    sync.syncComplete();
    save(sync, QStringLiteral("sync-completed") + suffix, {text("Synchronize", "Synchronization complete.")});

    WebRegistration matching(&settings, nullptr);
    matching.loadUnmatchedRegistration(QStringLiteral("22222222"),
                                       WebRegistration::rowText(QStringLiteral("Ann"), QStringLiteral("Lee"),
                                                                QStringLiteral("X9")));
    folder.writeFile(QStringLiteral("Classes/Bio/roster.txt"), "Adams, Amy, S1\nLee, Ann, S3\nLee, Ann, S4\nBaker, Bob, S2\n");
    matching.loadRoster(QStringLiteral("Ann"), QStringLiteral("Lee"));
    save(matching, QStringLiteral("web-registration") + suffix,
         {text("WebRegistration", "Accept"), text("WebRegistration", "Ignore All")});

    StudentDetails::StudentInfo student{QStringLiteral("s1"), QStringLiteral("Ann"), QStringLiteral("Lee"), {}, {}};
    StudentDetails details(&settings, nullptr, student, nullptr, nullptr);
    AddClickerID add(&details);
    add.clickerIDEdit()->setText(QStringLiteral("A1B2C3D4"));
    add.isClickerIDGood();
    save(add, QStringLiteral("add-clicker-id-error") + suffix,
         {text("AddClickerID", "<html><head/><body><p>Add new remote ID:</p></body></html>")});

    RemoteIDFileHandler registry;
    UnregisteredClicker unregistered(QStringLiteral("#0A1B2C3D"), {"Adams, Amy (s1)", "Baker, Bob (s2)"},
                                     {"Adams", "Baker"}, {"Amy", "Bob"}, {"s1", "s2"}, nullptr, &settings, nullptr,
                                     -1, &registry, nullptr);
    save(unregistered, QStringLiteral("unregistered-clicker") + suffix,
         {text("UnregisteredClicker", "Unregistered Clicker:"), text("UnregisteredClicker", "Assign to student ID:")});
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

    checkDialogs(folder, settings, variables, QString());
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    checkDialogs(folder, settings, variables, QStringLiteral("-pt"));
    QCoreApplication::removeTranslator(&portuguese);
    clsGlobalSettingsXml::setTallyoSettings(nullptr);
    clsGlobalSettingsXml::setClickerVariables(nullptr);
}
