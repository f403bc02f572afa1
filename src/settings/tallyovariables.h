#pragma once

#include <QObject>
#include <QString>

// Which application this is: names, version, build, update channel and
// platform. One instance per run, built early at start-up; read-only after.
class TallyoVariables : public QObject
{
    Q_OBJECT
public:
    explicit TallyoVariables(QObject *parent = nullptr);

    // The build number of this build, for code that runs without an instance.
    static QString defaultBuildNumber();

    QString applicationDisplayName;
    QString updateProductName;
    QString webVotingProductName;
    QString gradebookAppName;
    QString applicationName;
    QString bundleName;
    QString organizationName;
    QString organizationKey;
    QString webSiteHost;
    QString webSiteAddress;
    QString versionMajor;
    QString versionMajorMinor;
    QString versionFull;
    QString buildDate;
    QString buildNumber;
    QString frameworkVersion;
    QString displayVersion;
    QString userAgentVersion;
    QString updateDescriptorName;
    QString updateChannel;
    QString platformCode;
    QString platformName;
    // Space available on the working folder's volume, in thousands of
    // bytes; start-up measures it once.
    quint64 freeDiskSpace = 0;
};
