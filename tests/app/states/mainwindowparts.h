/*
 * Builds a real MainWindow inside a temporary working folder for state tests. The constructor
 * creates the Resources folder and registers the settings and variables with the static
 * clsGlobalSettingsXml. It then writes the default global settings file and creates the course
 * model and the window, using stub VU and Nimbo managers. The destructor destroys the window
 * before clearing those static pointers. useWebVoting() edits the written file in place.
 */
#pragma once

#include "core/actionlist.h"
#include "core/inimbomanager.h"
#include "core/ivumanager.h"
#include "mainwindow/coursemodel.h"
#include "mainwindow/mainwindow.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

#include <memory>

// Stubs report the enabled flag set by the test. Loading does nothing, and deleting a course
// always succeeds.
class StubVuManager final : public IVuManager
{
public:
    void loadData() override {}
    void loadDataForOneCourse() override {}
    bool getClickerVuEnabled() const override { return enabled; }
    bool deleteCourse(const QString &) override { return true; }
    bool enabled = false;
};

class StubNimboManager final : public INimboManager
{
public:
    bool isNimboCourseEnabled() override { return enabled; }
    bool getClickerNimboEnabled() const override { return enabled; }
    bool enabled = false;
};

// A real main window in a temporary working folder with its own global
// settings file (cloud polling selected unless useWebVoting() is called).
class MainWindowParts
{
public:
    MainWindowParts()
    {
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        // The static settings must be registered before the default file is written and before the
        // window is built. The destructor unregisters them.
        clsGlobalSettingsXml::setTallyoSettings(&settings);
        clsGlobalSettingsXml::setClickerVariables(&variables);
        clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
        // qobject_cast yields null if the running application is not a QApplication.
        model = std::make_unique<CourseModel>(qobject_cast<QApplication *>(QCoreApplication::instance()));
        MainWindowServices services;
        services.vuManager = &vuManager;
        services.nimboManager = &nimboManager;
        window = std::make_unique<MainWindow>(model.get(), &settings, &qtSettings, &actions, &variables, nullptr,
                                              services);
        // A pause of zero keeps course switches from waiting during tests.
        window->setCourseSwitchPause(0);
    }
    ~MainWindowParts()
    {
        // The window goes first, while the registered settings and variables still point at live
        // members.
        window.reset();
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
    }

    void useWebVoting() const
    {
        QString text = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
        // The search for the enabled tag starts at the NIMBO group, so only the first such tag
        // after it is changed. 23 is the length of "<enabled>true</enabled>". If either search
        // fails, the text is written back unchanged.
        const int group = text.indexOf(QStringLiteral("<NIMBO>"));
        const int at = text.indexOf(QStringLiteral("<enabled>true</enabled>"), group);
        if (group >= 0 && at >= 0)
            text.replace(at, 23, QStringLiteral("<enabled>false</enabled>"));
        folder.writeFile(QStringLiteral("Resources/global_config.xml"), text.toUtf8());
    }

    // Declared first so the folder exists before qtSettings uses a path inside it. settings
    // follows variables because it takes a pointer to it.
    TempWorkingFolder folder;
    TallyoVariables variables{nullptr};
    TallyoSettings settings{&variables};
    QSettings qtSettings{folder.filePath(QStringLiteral("qtsettings.ini")), QSettings::IniFormat};
    ActionList actions{QStringLiteral("Tallyo Classic")};
    StubVuManager vuManager;
    StubNimboManager nimboManager;
    std::unique_ptr<CourseModel> model;
    std::unique_ptr<MainWindow> window;
};
