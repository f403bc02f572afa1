// Pictures of the LMS log-in dialogs, for a person to look at:
// scripts/screenshot-lmssetup.sh runs these on a virtual X display.
#include "loginfixture.h"

#include "lms/setup/lmslogin.h"
#include "lms/setup/lmsloginbb_whatisthis.h"
#include "lms/setup/lmslogincanvas.h"
#include "lms/setup/lmslogincanvas_whatisthis.h"
#include "lms/setup/lmslogind2l.h"
#include "lms/setup/lmsloginmoodle_whatisthis.h"
#include "lms/connectors/d2lintegrator.h"
#include "lms/setup/lmsselectcourse.h"
#include "support/canvastestserver.h"
#include "support/modalscript.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTcpServer>
#include <QTranslator>
#include <QWebFrame>
#include <QWebView>

namespace {

QString shotFolder()
{
    return qEnvironmentVariable("TALLYO_LMSSETUP_SCREENSHOTS");
}

void shoot(QWidget *widget, const QString &name)
{
    widget->show();
    waitFor([] { return false; }, 150);
    const QString path = shotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

} // namespace

TEST(LmsSetupScreenshot, LogInDialogs)
{
    if (shotFolder().isEmpty())
        GTEST_SKIP() << "TALLYO_LMSSETUP_SCREENSHOTS names no folder";
    QDir().mkpath(shotFolder());
    LoginFixture fixture;
    CanvasTestServer server;
    ASSERT_TRUE(server.listen());
    fixture.writeWizard(QStringLiteral(" <CMS Type=\"MOODLE\" UserName=\"dGVhY2hlcg==\" Pwd=\"c2VjcmV0\"/>\n"
                                       " <CMS Type=\"BB\" ssoKey=\"eA==\" UserName=\"dGVhY2hlcg==\" instSSOKey=\"a2V5\"/>\n"
                                       " <CMS Type=\"CANVAS\" URL=\"%1\"/>\n <CMS Type=\"D2L\" URL=\"%1\"/>\n")
                            .arg(server.lmsAddress()),
                        true);

    LMSLogin password(&fixture.settings, nullptr, fixture.connection(0), 0, false, nullptr);
    shoot(&password, QStringLiteral("lmslogin-password"));
    LMSLogin sso(&fixture.settings, nullptr, fixture.connection(1), 1, false, nullptr);
    shoot(&sso, QStringLiteral("lmslogin-securitykey"));

    LMSSelectCourse picker(&fixture.settings, nullptr,
                           {{"101", "Biology 101 : BIO-101"}, {"102 - 7", "Chemistry : CHEM-2 - Lab A"},
                            {"103", "Physics : PHY-1"}},
                           false);
    picker.findChild<QListWidget *>("lstCourse")->setCurrentRow(1);
    shoot(&picker, QStringLiteral("picker"));

    LmsLoginBB_WhatIsThis bb;
    shoot(&bb, QStringLiteral("help-blackboard"));
    LmsLoginMoodle_WhatIsThis moodle;
    shoot(&moodle, QStringLiteral("help-moodle"));
    LmsLoginCanvas_WhatIsThis sakai;
    shoot(&sakai, QStringLiteral("help-sakai"));

    LmsLoginCanvas canvas(&fixture.settings, nullptr, fixture.connection(2), 2, false, nullptr);
    canvas.show();
    auto *view = canvas.findChild<QWebView *>("webViewLogin");
    ASSERT_TRUE(waitFor([&] { return view->title() == "Authorize"; }, 10000));
    shoot(&canvas, QStringLiteral("canvas-authorisation"));
    view->setHtml(LmsLoginCanvas::connectionInterruptedPage(), QUrl());
    shoot(&canvas, QStringLiteral("canvas-interrupted"));

    LmsLoginD2L longText(&fixture.settings, nullptr, fixture.connection(3), 3, false, nullptr);
    shoot(&longText, QStringLiteral("d2l-save-option"));
    fixture.hideSaveOption();
    LmsLoginD2L shortText(&fixture.settings, nullptr, fixture.connection(3), 3, false, nullptr);
    shoot(&shortText, QStringLiteral("d2l-short"));
}

TEST(LmsSetupScreenshot, D2LCallbackPortTaken)
{
    if (shotFolder().isEmpty())
        GTEST_SKIP() << "TALLYO_LMSSETUP_SCREENSHOTS names no folder";
    QDir().mkpath(shotFolder());
    LoginFixture fixture;
    fixture.writeWizard(QStringLiteral(" <CMS Type=\"D2L\" URL=\"https://127.0.0.1:1/\"/>\n"), true);
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    D2LIntegrator::setCallbackPort(busy.serverPort());
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    for (const bool translated : {false, true}) {
        if (translated)
            QCoreApplication::installTranslator(&portuguese);
        LmsLoginD2L dialog(&fixture.settings, nullptr, fixture.connection(0), 0, false, nullptr);
        ModalScript script;
        script.onModal("LmsLoginD2L", [](QWidget *d) { clickLater(standardButton(d, QDialogButtonBox::Ok)); });
        script.onModal("QMessageBox", [&](QWidget *box) {
            waitFor([] { return false; }, 150);
            const QString path = shotFolder() + (translated ? QStringLiteral("/d2l-port-taken-pt.png")
                                                            : QStringLiteral("/d2l-port-taken.png"));
            EXPECT_TRUE(box->grab().save(path)) << path.toStdString();
            static_cast<QMessageBox *>(box)->accept();
        });
        script.onModal("LmsLoginD2L", [](QWidget *d) { clickLater(standardButton(d, QDialogButtonBox::Cancel)); });
        dialog.exec();
        EXPECT_TRUE(script.finished());
        if (translated)
            QCoreApplication::removeTranslator(&portuguese);
    }
    D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
}

TEST(LmsSetupScreenshot, LogInServerRefused)
{
    if (shotFolder().isEmpty())
        GTEST_SKIP() << "TALLYO_LMSSETUP_SCREENSHOTS names no folder";
    QDir().mkpath(shotFolder());
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    LoginFixture fixture;
    fixture.writeWizard(
        QStringLiteral(" <CMS Type=\"MOODLE\" URL=\"http://127.0.0.1:%1/moodle\" UserName=\"dGVhY2hlcg==\" "
                       "Pwd=\"c2VjcmV0\"/>\n")
            .arg(closedPort),
        false);
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    for (const bool translated : {false, true}) {
        if (translated)
            QCoreApplication::installTranslator(&portuguese);
        LMSLogin dialog(&fixture.settings, nullptr, fixture.connection(0), 0, false, nullptr);
        ModalScript script;
        script.onModal("LMSLogin", [](QWidget *d) { clickLater(standardButton(d, QDialogButtonBox::Ok)); });
        script.onModal("QMessageBox", [&](QWidget *box) {
            waitFor([] { return false; }, 150);
            const QString path = shotFolder() + (translated ? QStringLiteral("/lmslogin-refused-pt.png")
                                                            : QStringLiteral("/lmslogin-refused.png"));
            EXPECT_TRUE(box->grab().save(path)) << path.toStdString();
            static_cast<QMessageBox *>(box)->accept();
        });
        script.onModal("LMSLogin", [](QWidget *d) { clickLater(standardButton(d, QDialogButtonBox::Cancel)); });
        dialog.exec();
        EXPECT_TRUE(script.finished());
        if (translated)
            QCoreApplication::removeTranslator(&portuguese);
    }
}
