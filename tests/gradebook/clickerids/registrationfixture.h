/*
 * Provides a gtest fixture that gives each test a temporary working folder with a freshly written
 * default global settings file, and registers the fixture's settings and variables with the global
 * settings class for the test's lifetime. Helpers rewrite one settings element in that file, point
 * the registration lookup at a local server and read the error log. SetUp must run before
 * setGlobal or useService, since the file they edit is created there. TearDown clears the global
 * pointers so that no later code reads the members of a destroyed fixture.
 */
#pragma once

#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/localhttpsserver.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// Lets gtest print QString values in failure messages as quoted text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Prints a string list as one parenthesised line with its items separated by " | ".
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '(' << texts.join(QStringLiteral(" | ")).toStdString() << ')';
}

// A temporary working folder with its own global settings file, whose
// registration host and cloud switch the tests choose.
class RegistrationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Resources folder must exist before the default settings file is written into it.
        QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
        variables.versionFull = QStringLiteral("7.13.0");
        clsGlobalSettingsXml::setTallyoSettings(&settings);
        clsGlobalSettingsXml::setClickerVariables(&variables);
        clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
        // Cloud polling starts off in every test, and the tests that need it turn it back on.
        setGlobal(QStringLiteral("enabled"), QStringLiteral("false"));
    }

    void TearDown() override
    {
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
    }

    // Replaces one element's text in the global settings file.
    void setGlobal(const QString &element, const QString &value)
    {
        const QString path = folder.filePath(QStringLiteral("Resources/global_config.xml"));
        QString text = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
        // Matches only an element with text and no child elements, such as
        // <enabled>false</enabled>; the element name goes into the pattern as it is.
        const QRegularExpression pattern(QStringLiteral("<%1>[^<]*</%1>").arg(element));
        const QString replacement = QStringLiteral("<%1>%2</%1>").arg(element, value);
        // An absent element is added just after each opening NIMBO tag instead.
        if (text.contains(pattern))
            text.replace(pattern, replacement);
        else
            text.replace(QStringLiteral("<NIMBO>"), QStringLiteral("<NIMBO>") + replacement);
        folder.writeFile(QStringLiteral("Resources/global_config.xml"), text.toUtf8());
        Q_UNUSED(path)
    }

    // Points the registration lookup service at a local server.
    void useService(const LocalHttpsServer &server, bool secure = true)
    {
        setGlobal(QStringLiteral("registrationHost"), QStringLiteral("127.0.0.1:%1").arg(server.port()));
        setGlobal(QStringLiteral("registrationSecure"), secure ? QStringLiteral("true") : QStringLiteral("false"));
    }

    QString errorLog() const
    {
        return QString::fromUtf8(folder.readFile(QStringLiteral("errorlog.txt")));
    }

    TempWorkingFolder folder;
    TallyoVariables variables;
    // Declared after variables, so it is built with a pointer to an already constructed member.
    TallyoSettings settings{&variables};
};
