#include "mainwindow/aboutapp.h"
#include "settings/tallyovariables.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <gtest/gtest.h>

TEST(AboutApp, ShowsTheIdentityConstants)
{
    TallyoVariables variables(nullptr);
    AboutApp about(&variables, nullptr);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tallyo Classic"));
    auto *product = about.findChild<QLabel *>(QStringLiteral("tallyoText"));
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->text(), QStringLiteral("Tallyo Classic for Macintosh\nVersion 7.13.0, Build 117"));
    auto *link = about.findChild<QLabel *>(QStringLiteral("webSiteLabel"));
    EXPECT_EQ(link->text(), QStringLiteral("<a href='%1'>%2</a>").arg(variables.webSiteAddress, variables.webSiteHost));
    EXPECT_TRUE(link->openExternalLinks());
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
}

TEST(AboutApp, KeepsItsTextsAcrossALanguageChangeAndRepeatedShows)
{
    TallyoVariables variables(nullptr);
    AboutApp about(&variables, nullptr);
    about.show();
    about.close();
    about.show();
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&about, &change);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tallyo Classic"));
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("tallyoText"))->text(),
              QStringLiteral("Tallyo Classic for Macintosh\nVersion 7.13.0, Build 117"));
    EXPECT_TRUE(about.isVisible());
}
