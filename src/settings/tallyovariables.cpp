/*
 * Fills each identity field of TallyoVariables once, at construction.
 */
#include "tallyovariables.h"

TallyoVariables::TallyoVariables(QObject *parent)
    : QObject(parent)
{
    // Texts a user reads go through tr() so that a translation can replace them; identifiers that
    // code and files depend on are plain literals.
    applicationDisplayName = tr("Tallyo Classic");
    updateProductName = tr("Tallyo Classic");
    webVotingProductName = tr("Tallyo Vu");
    gradebookAppName = tr("Scorvel");
    applicationName = QStringLiteral("tallyo");
    bundleName = QStringLiteral("tallyo.app");
    organizationName = QStringLiteral("Halvorn");
    organizationKey = QStringLiteral("halvorn");
    webSiteHost = tr("www.halvorn.com");
    webSiteAddress = tr("http://%1").arg(webSiteHost);
    versionMajor = QStringLiteral("7");
    versionMajorMinor = QStringLiteral("7.13");
    versionFull = QStringLiteral("7.13.0");
    buildDate = QStringLiteral("Fri Jun 9 00:01:20 2017");
    // Taken from defaultBuildNumber(), so the instance agrees with code that runs without one.
    buildNumber = defaultBuildNumber();
    frameworkVersion = QStringLiteral("5.3.2");
    displayVersion = QStringLiteral("7.13.0");
    userAgentVersion = QStringLiteral("7.13.0");
    updateChannel = QStringLiteral("QA");
    // Built from three fields set above as applicationName-updateChannel-buildNumber; moving this
    // line earlier would pick up empty strings.
    updateDescriptorName = QStringLiteral("%1-%2-%3").arg(applicationName, updateChannel, buildNumber);
    // The update service knows this installation's packages by the code it
    // was given; what the user reads names the system it actually runs on.
    platformCode = QStringLiteral("mac");
    platformName = QStringLiteral("Linux");
}

QString TallyoVariables::defaultBuildNumber()
{
    return QStringLiteral("117");
}
