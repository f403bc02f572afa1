#pragma once

#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/dialoganswerer.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QWidget>

#include <memory>

// A polling toolbar stand-in: records the looks the Toolbar page asks for.
class RecordingToolbarWidget final : public QWidget
{
    Q_OBJECT
public:
    QStringList calls;

public slots:
    void switchNormalStyle() { calls << QStringLiteral("normal"); }
    void switchSmallStyle() { calls << QStringLiteral("small"); }
};

// A settings store over a temporary working folder with one current course.
class SettingsPagesFixture : public ::testing::Test
{
protected:
    SettingsPagesFixture()
    {
        QDir().mkpath(m_folder.filePath(QStringLiteral("Resources")));
        clsGlobalSettingsXml::setTallyoSettings(&m_settings);
        clsGlobalSettingsXml::setClickerVariables(&m_variables);
        m_coursePath = m_folder.filePath(QStringLiteral("Classes/Biology"));
        QDir().mkpath(m_coursePath + QStringLiteral("/SessionData"));
        m_settings.setCurrentCoursePath(m_coursePath);
    }
    ~SettingsPagesFixture() override
    {
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    QString courseConfig() const
    {
        return QString::fromUtf8(m_folder.readFile(QStringLiteral("Classes/Biology/SessionData/config.csv")));
    }

    TempWorkingFolder m_folder;
    TallyoVariables m_variables;
    TallyoSettings m_settings{&m_variables};
    QString m_coursePath;
    DialogAnswerer m_answerer;
};
