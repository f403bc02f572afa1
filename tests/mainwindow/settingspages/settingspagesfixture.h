/*
 * Shared GoogleTest fixtures for the settings pages. SettingsPagesFixture builds a settings store
 * over a temporary folder with one course path set. It registers the store and the variables with
 * clsGlobalSettingsXml for the test's lifetime. PollingToolbar assembles a toolbar out of the
 * objects it is built on. In both, members are constructed in declaration order, so each object
 * that takes another's address is declared after it.
 */
#pragma once

#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/sessionsparameters.h"
#include "core/votetimer.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/dialoganswerer.h"
#include "support/tempworkingfolder.h"
#include "toolbar/stylewhite.h"
#include "toolbar/tallyolite.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QToolBar>
#include <QLocale>
#include <QWidget>

#include <memory>

// The real polling toolbar over a settings store, with what it is built on.
class PollingToolbar
{
public:
    // The stack and the other parts are declared before the toolbar, so they exist when the
    // toolbar receives their addresses. The stack works on the same store.
    explicit PollingToolbar(TallyoSettings &settings)
        : stack(nullptr, &settings, nullptr, nullptr)
        , toolbar(qobject_cast<QApplication *>(QCoreApplication::instance()), &stack, &params, &settings, &actions,
                  &timer, &events, &style)
    {
    }
    // Tells which style was applied by comparing the toolbar's style sheet with the style's small
    // and normal sheets.
    bool isSmall() const { return toolbar.styleSheet() == style.getSmallStyleSheet(); }
    bool isNormal() const { return toolbar.styleSheet() == style.getNormalStyleSheet(); }

    VoteSessionStack stack;
    SessionsParameters params;
    ActionList actions{QStringLiteral("Tallyo Classic")};
    VoteTimer timer{0, 10};
    BaseManagementEventsQt events;
    StyleWhite style;
    TallyoLite toolbar;
};

// A settings store over a temporary working folder with one current course.
class SettingsPagesFixture : public ::testing::Test
{
protected:
    SettingsPagesFixture()
    {
        // The working folder gets a Resources folder before the store is first used.
        QDir().mkpath(m_folder.filePath(QStringLiteral("Resources")));
        // The global registration is undone in the destructor, so no later test sees a pointer to
        // this test's store.
        clsGlobalSettingsXml::setTallyoSettings(&m_settings);
        clsGlobalSettingsXml::setClickerVariables(&m_variables);
        m_coursePath = m_folder.filePath(QStringLiteral("Classes/Biology"));
        // SessionData is where the course's config.csv is written, which is the file courseConfig
        // reads.
        QDir().mkpath(m_coursePath + QStringLiteral("/SessionData"));
        m_settings.setCurrentCoursePath(m_coursePath);
    }
    ~SettingsPagesFixture() override
    {
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
        // A test that switches the default locale leaves US English behind for the next one.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    QString courseConfig() const
    {
        // Gives the written course config as text, for substring checks on its quoted key-value
        // pairs.
        return QString::fromUtf8(m_folder.readFile(QStringLiteral("Classes/Biology/SessionData/config.csv")));
    }

    TempWorkingFolder m_folder;
    TallyoVariables m_variables;
    // Declared after m_variables, so the address it receives is that of a constructed object.
    TallyoSettings m_settings{&m_variables};
    QString m_coursePath;
    // Closes the message boxes that refused or failed saves open. Tests prime it before the action
    // that shows the box.
    DialogAnswerer m_answerer;
};
