/*
 * Checks the texts a default TallyoVariables holds, both fixed ones and those joined from parts,
 * such as the web address built from its host and the full version matching the display version.
 */
#include "settings/appsettings.h"
#include "settings/tallyovariables.h"

#include <gtest/gtest.h>

TEST(TallyoVariables, DerivedTextsJoinTheirParts)
{
    const TallyoVariables variables;
    EXPECT_EQ(variables.updateDescriptorName, QStringLiteral("tallyo-QA-117"));
    EXPECT_EQ(variables.webSiteAddress, QStringLiteral("http://") + variables.webSiteHost);
    EXPECT_EQ(variables.buildNumber, QStringLiteral("117"));
    EXPECT_EQ(variables.versionFull, variables.displayVersion);
    EXPECT_EQ(variables.organizationKey, QStringLiteral("halvorn"));
    EXPECT_EQ(variables.applicationName, QStringLiteral("tallyo"));
}
