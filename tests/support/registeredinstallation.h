#pragma once

#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "support/tempworkingfolder.h"

#include <QRegularExpression>
#include <QString>

// Makes a working folder a registered installation before the application
// starts: the registration reminder stays away, and the start-up send goes to
// a closed port on 127.0.0.1, never to a real host. Tests that name their own
// service write their own global settings file afterwards.
inline void writeRegisteredInstallation(const TempWorkingFolder &folder)
{
    {
        TallyoVariables vars(nullptr);
        TallyoSettings store(&vars);
        clsGlobalSettingsXml::setTallyoSettings(&store);
        clsGlobalSettingsXml::setClickerVariables(&vars);
        clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
    }
    QString config = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
    config.replace(QRegularExpression(QStringLiteral("<instructorRegistrationHost>[^<]*</instructorRegistrationHost>")),
                   QStringLiteral("<instructorRegistrationHost>127.0.0.1:1</instructorRegistrationHost>"));
    folder.writeFile(QStringLiteral("Resources/global_config.xml"), config.toUtf8());
    folder.writeFile(QStringLiteral("Resources/instructor_registration.json"),
                     R"({"api":{"id":"test-record","email":"instructor@example.edu","firstName":"Ines",
                         "lastName":"Rocha","institutionId":"0a1b2c3d-0000-4000-8000-0000000000e2",
                         "institutionName":"Example University","course":[],"lms":[],"instructorRemote":[]},
                         "local":{"sendSuccess":true,"serverTime":"2026-01-01T00:00:00Z","localTime":"2026-01-01"}})");
}
