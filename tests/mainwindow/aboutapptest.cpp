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
    EXPECT_EQ(link->text(), QStringLiteral("<a href='%1'>%2</a>").arg(variables.webSiteAddress, variables.webSiteHost));
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
}

// The link goes through the application's opener, which tells the instructor
// when nothing can open it; Escape closes the window; it opens centred.
TEST(AboutApp, OpensItsLinkClosesOnEscapeAndOpensCentred)
{
    TallyoVariables variables(nullptr);
    AboutApp about(&variables, nullptr);
    QList<QUrl> opened;
    UrlOpener::setHandler([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    auto *link = about.findChild<QLabel *>(QStringLiteral("webSiteLabel"));
    emit link->linkActivated(variables.webSiteAddress);
    UrlOpener::setHandler({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(variables.webSiteAddress));

    QWidget anchor;
    anchor.setGeometry(300, 200, 800, 600);
    anchor.show();
    about.showCentredOn(&anchor);
    EXPECT_TRUE(about.isVisible());
    EXPECT_LE((about.frameGeometry().center() - anchor.frameGeometry().center()).manhattanLength(), 4);
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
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
              QStringLiteral("Tallyo Classic for Linux\nVersion 7.13.0, Build 117"));
    EXPECT_TRUE(about.isVisible());
}
