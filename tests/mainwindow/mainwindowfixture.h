/*
 * Builds a MainWindow over a fresh temporary working folder for one test. The constructor prepares
 * the course folders, the global settings file and the last-course value. The test may then set
 * fake fields or write files. Only build() or buildWith() creates the course model and the window,
 * so everything the window reads at start-up must be in place before that call. The helpers find
 * widgets and actions by object name and read the options file the window writes.
 */
#pragma once

#include "core/actionlist.h"
#include "mainwindow/coursemodel.h"
#include "mainwindow/mainwindow.h"
#include "mainwindowfakes.h"
#include "qstringprinting.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QSplashScreen>
#include <QToolButton>

#include <memory>

// A main window over a temporary working folder with the given course
// folders, every collaborator replaced by a recording double.
class MainWindowFixture
{
public:
    explicit MainWindowFixture(const QStringList &courses = {}, const QString &lastCourseUsed = QString())
    {
        // Every fixture gets its own global settings file with the defaults:
        // cloud polling selected and the mobile tab shown.
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        // The global settings object is pointed at this fixture's stores before its default file
        // is written.
        clsGlobalSettingsXml::setTallyoSettings(&settings);
        clsGlobalSettingsXml::setClickerVariables(&variables);
        settings.setMobileTab(true);
        clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
        for (const QString &course : courses)
            QDir().mkpath(folder.filePath(QStringLiteral("Classes/") + course + QStringLiteral("/SessionData")));
        // A null string leaves the key unset, while an empty non-null string would be stored.
        if (!lastCourseUsed.isNull())
            qtSettings.setValue(QStringLiteral("lastCourseUsed"), lastCourseUsed);
    }

    ~MainWindowFixture()
    {
        // The global settings file keeps raw pointers to the store.
        window.reset();
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
    }

    // Selects the web-voting service instead of cloud polling.
    void useWebVoting() const
    {
        QString text = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
        const int group = text.indexOf(QStringLiteral("<NIMBO>"));
        // The search starts at the NIMBO group, so only the first enabled flag after it is
        // switched.
        const int at = text.indexOf(QStringLiteral("<enabled>true</enabled>"), group);
        // Nothing changes if either tag is missing; 23 is the length of "<enabled>true</enabled>".
        if (group >= 0 && at >= 0)
            text.replace(at, 23, QStringLiteral("<enabled>false</enabled>"));
        folder.writeFile(QStringLiteral("Resources/global_config.xml"), text.toUtf8());
    }

    MainWindow *build() { return buildWith(&controller); }

    // Accepts any controller, so a test can pass its own instead of the recording one.
    MainWindow *buildWith(IMainWindowController *hub)
    {
        model = std::make_unique<CourseModel>(qobject_cast<QApplication *>(QCoreApplication::instance()));
        MainWindowServices services;
        services.controller = hub;
        services.vuManager = &vuManager;
        services.nimboManager = &nimboManager;
        services.resumeSessionParser = &resumeParser;
        services.selfPaced = &selfPaced;
        services.statistics = &statistics;
        services.legacyConverter = &converter;
        window = std::make_unique<MainWindow>(model.get(), &settings, &qtSettings, &actions, &variables, splash,
                                              services);
        window->setCourseSwitchPause(0);
        return window.get();
    }

    QAction *action(const char *name) const { return window->findChild<QAction *>(QLatin1String(name)); }
    QListWidget *list() const { return window->findChild<QListWidget *>(QStringLiteral("courseListWidget")); }
    template<typename T>
    T *widget(const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QStringList listTexts() const
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }
    QString optionsFile() const
    {
        return QString::fromUtf8(folder.readFile(QStringLiteral("Classes/Options.csv")));
    }

    // Declared first because qtSettings takes its path from it, and members are destroyed in
    // reverse order, so the folder outlives everything that uses it.
    TempWorkingFolder folder;
    TallyoVariables variables{nullptr};
    // Depends on variables, which must be declared before it.
    TallyoSettings settings{&variables};
    QSettings qtSettings{folder.filePath(QStringLiteral("qtsettings.ini")), QSettings::IniFormat};
    ActionList actions{QStringLiteral("Tallyo Classic")};
    FakeController controller;
    FakeVuManager vuManager;
    FakeNimboManager nimboManager;
    FakeResumeParser resumeParser;
    FakeSelfPacedTools selfPaced;
    FakeStatisticsWindows statistics;
    FakeLegacyConverter converter;
    // Null unless a test sets a splash screen before build().
    QSplashScreen *splash = nullptr;
    std::unique_ptr<CourseModel> model;
    std::unique_ptr<MainWindow> window;
};
