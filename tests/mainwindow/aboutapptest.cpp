/*
 * Checks the about window. Its title and product text are fixed, its website link is built from
 * the variables object, and its size is fixed. Activating the link must go through the replaceable
 * UrlOpener handler, Escape must leave the window open, and the texts must survive reshowing and a
 * language-change event.
 */
#include "mainwindow/aboutapp.h"
#include "platform/urlopener.h"
#include "settings/tallyovariables.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

TEST(AboutApp, ShowsTheIdentityConstants)
{
    TallyoVariables variables(nullptr);
    AboutApp about(&variables, nullptr);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tallyo Classic"));
    auto *product = about.findChild<QLabel *>(QStringLiteral("tallyoText"));
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(product->text(), QStringLiteral("Tallyo Classic for Linux\nVersion 7.13.0, Build 117"));
    auto *link = about.findChild<QLabel *>(QStringLiteral("webSiteLabel"));
    // The link is built from the same variables the window reads, so the test follows their values
    // rather than fixed strings.
    EXPECT_EQ(link->text(), QStringLiteral("<a href='%1'>%2</a>").arg(variables.webSiteAddress, variables.webSiteHost));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
}

// The link goes through the application's opener. The window is a plain
// one: Escape does not close it.
TEST(AboutApp, OpensItsLinkAndStaysOpenOnEscape)
{
    TallyoVariables variables(nullptr);
    AboutApp about(&variables, nullptr);
    QList<QUrl> opened;
    // This handler replaces the real opener and records each URL it receives. Clearing it before
    // the assertions restores the default, even if an assertion ends the test early.
    UrlOpener::setHandler([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    auto *link = about.findChild<QLabel *>(QStringLiteral("webSiteLabel"));
    // Emitting linkActivated has the same effect as clicking the link, and does not need a shown
    // window.
    emit link->linkActivated(variables.webSiteAddress);
    UrlOpener::setHandler({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(variables.webSiteAddress));

    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(about.isVisible());
    about.close();
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutApp, KeepsItsTextsAcrossALanguageChangeAndRepeatedShows)
{
    TallyoVariables variables(nullptr);
    AboutApp about(&variables, nullptr);
    about.show();
    about.close();
    about.show();
    // A LanguageChange event sent while the window is shown makes it retranslate. With no
    // translator installed, the texts must come out unchanged.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&about, &change);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Tallyo Classic"));
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("tallyoText"))->text(),
              QStringLiteral("Tallyo Classic for Linux\nVersion 7.13.0, Build 117"));
    EXPECT_TRUE(about.isVisible());
}
