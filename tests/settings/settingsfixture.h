/*
 * Test fixture giving each settings test its own temporary working folder and one TallyoSettings,
 * built on first use from the fixture's TallyoVariables. Constructor and destructor both reset the
 * static state of clsGlobalSettingsXml, so a test starts with the update flag cleared and ends
 * with no settings or variables registered there. makeCourse and courseConfig build and read a
 * course's SessionData/config.csv under Classes in that folder.
 */
#pragma once

#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTextStream>

#include <memory>

// A fresh working folder per test, and a global settings file that has not
// yet made its first lookup of the "run".
class SettingsFixture : public ::testing::Test
{
protected:
    SettingsFixture()
    {
        clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated = false;
        // Debug output of this category is turned off for every test built on the fixture.
        QLoggingCategory::setFilterRules(QStringLiteral("tyo7Category.debug=false"));
    }
    ~SettingsFixture() override
    {
        // The settings object goes first, while m_variables, whose address it was given, and
        // m_folder still exist; only then are the registered pointers and the flag cleared.
        m_settings.reset();
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
        clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated = false;
    }

    TallyoSettings &settings()
    {
        // Resetting m_settings makes the next call build a fresh object, as the clock tests do for
        // each case.
        if (!m_settings)
            m_settings = std::make_unique<TallyoSettings>(&m_variables);
        return *m_settings;
    }

    // Makes <working folder>/Classes/<name>/SessionData and returns the course path.
    QString makeCourse(const QString &name, const QByteArray &config = QByteArray(), bool withConfig = false)
    {
        const QString course = m_folder.filePath(QStringLiteral("Classes/") + name);
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        // Without withConfig the course has no config.csv, which is how tests model a new course.
        if (withConfig)
            m_folder.writeFile(QStringLiteral("Classes/") + name + QStringLiteral("/SessionData/config.csv"), config);
        return course;
    }

    QByteArray courseConfig(const QString &name) const
    {
        // Returns the file's raw bytes, so tests can check line endings, quoting and damaged bytes
        // exactly.
        return m_folder.readFile(QStringLiteral("Classes/") + name + QStringLiteral("/SessionData/config.csv"));
    }

    TempWorkingFolder m_folder;
    TallyoVariables m_variables;
    std::unique_ptr<TallyoSettings> m_settings;
};
