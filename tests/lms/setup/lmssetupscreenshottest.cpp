// The LMS log-in dialogs, in English and in Portuguese, show their texts whole
// and inside their windows. Pictures for a person to look at are written only
// when TALLYO_LMSSETUP_SCREENSHOTS names a folder
// (scripts/screenshot-lmssetup.sh runs these on a virtual X display).
#include "loginfixture.h"

#include "lms/connectors/d2lintegrator.h"
#include "lms/setup/lmslogin.h"
#include "lms/setup/lmsloginbb_whatisthis.h"
#include "lms/setup/lmslogincanvas.h"
#include "lms/setup/lmslogincanvas_whatisthis.h"
#include "lms/setup/lmslogind2l.h"
#include "lms/setup/lmsloginmoodle_whatisthis.h"
#include "lms/setup/lmsselectcourse.h"
#include "support/canvastestserver.h"
#include "support/modalscript.h"
#include "support/waitfor.h"
#include "support/windowcheck.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTcpServer>
#include <QTranslator>
#include <QWebFrame>
#include <QWebView>

namespace {

// Empty when the variable is unset. It is handed to WindowCheck::shownRight as the picture folder.
QString shotFolder()
{
    return qEnvironmentVariable("TALLYO_LMSSETUP_SCREENSHOTS");
}

// Goes through the installed translators, so the expected texts match whichever language the pass
// installed.
QString text(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

// Checks that the widget and the expected texts show right; name labels the picture, and the
// caller adds the language suffix.
void shoot(QWidget *widget, const QString &name, const QStringList &expected = {})
{
    EXPECT_TRUE(WindowCheck::shownRight(widget, expected, shotFolder(), name));
}

// Connections 0 to 3 follow the order of the entries writeWizard wrote: password log-in, security
// key, the web authorisation page, and the D2L log-in.
void checkLogInDialogs(LoginFixture &fixture, const QString &suffix)
{

    LMSLogin password(&fixture.settings, nullptr, fixture.connection(0), 0, false, nullptr);
    shoot(&password, QStringLiteral("lmslogin-password") + suffix,
          {text("LMSLogin", "LMS Username:"), text("LMSLogin", "LMS Password:")});
    LMSLogin sso(&fixture.settings, nullptr, fixture.connection(1), 1, false, nullptr);
    shoot(&sso, QStringLiteral("lmslogin-securitykey") + suffix, {text("LMSLogin", "Security Key:")});

    // Each pair is an id and a shown label; row 1 carries the longest label.
    LMSSelectCourse picker(&fixture.settings, nullptr,
                           {{"101", "Biology 101 : BIO-101"}, {"102 - 7", "Chemistry : CHEM-2 - Lab A"},
                            {"103", "Physics : PHY-1"}},
                           false);
    // A selected row puts the highlighted, longest label into the picture.
    picker.findChild<QListWidget *>("lstCourse")->setCurrentRow(1);
    shoot(&picker, QStringLiteral("picker") + suffix,
          {text("LMSSelectCourse", "Select your course:"), text("LMSSelectCourse", "Log Out")});

    LmsLoginBB_WhatIsThis bb;
    shoot(&bb, QStringLiteral("help-blackboard") + suffix,
          {text("LmsLoginBB_WhatIsThis", "Copy the key from Blackboard and paste it into Tallyo. ")});
    LmsLoginMoodle_WhatIsThis moodle;
    shoot(&moodle, QStringLiteral("help-moodle") + suffix, {text("LmsLoginMoodle_WhatIsThis", "OK")});
    LmsLoginCanvas_WhatIsThis sakai;
    shoot(&sakai, QStringLiteral("help-sakai") + suffix, {text("LmsLoginCanvas_WhatIsThis", "OK")});

    // Connection 2 points at the CanvasTestServer address, so the view loads that server's page.
    LmsLoginCanvas canvas(&fixture.settings, nullptr, fixture.connection(2), 2, false, nullptr);
    canvas.show();
    auto *view = canvas.findChild<QWebView *>("webViewLogin");
    // Waits up to 10 s for the page to load, judged by its title.
    ASSERT_TRUE(waitFor([&] { return view->title() == "Authorize"; }, 10000));
    // The page itself is the service's; what can be checked is that it came
    // and that the view has room.
    EXPECT_TRUE(view->isVisible());
    EXPECT_GE(view->width(), 200);
    EXPECT_GE(view->height(), 200);
    shoot(&canvas, QStringLiteral("canvas-authorisation") + suffix,
          {text("LmsLoginCanvas", "Log in to your learning management system")});
    // Replaces the loaded page with the dialog's own interrupted page, then waits until its
    // translated text is in the frame.
    view->setHtml(LmsLoginCanvas::connectionInterruptedPage(), QUrl());
    const QString interrupted = text("LmsLoginCanvas", "Internet connection is interrupted.");
    EXPECT_TRUE(waitFor([&] { return view->page()->mainFrame()->toPlainText().contains(interrupted); }, 10000));
    shoot(&canvas, QStringLiteral("canvas-interrupted") + suffix);

    LmsLoginD2L longText(&fixture.settings, nullptr, fixture.connection(3), 3, false, nullptr);
    shoot(&longText, QStringLiteral("d2l-save-option") + suffix,
          {text("LmsLoginD2L", "Save my credentials and automatically log me in to my LMS")});
    // After this call the second D2L dialog, on the same connection, is built without the
    // save-credentials option and shows the short text.
    fixture.hideSaveOption();
    LmsLoginD2L shortText(&fixture.settings, nullptr, fixture.connection(3), 3, false, nullptr);
    shoot(&shortText, QStringLiteral("d2l-short") + suffix, {text("LmsLoginD2L", "Log in to your learning management system")});
}

} // namespace

TEST(LmsSetupScreenshot, LogInDialogs)
{
    CanvasTestServer server;
    // The server has to listen before writeWizard reads its address into the connection entries.
    ASSERT_TRUE(server.listen());
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    for (const bool translated : {false, true}) {
        if (translated)
            QCoreApplication::installTranslator(&portuguese);
        // A new fixture each pass, so settings from the English pass do not carry into the
        // Portuguese one.
        LoginFixture fixture;
        fixture.writeWizard(QStringLiteral(" <CMS Type=\"MOODLE\" UserName=\"dGVhY2hlcg==\" Pwd=\"c2VjcmV0\"/>\n"
                                           " <CMS Type=\"BB\" ssoKey=\"eA==\" UserName=\"dGVhY2hlcg==\" instSSOKey=\"a2V5\"/>\n"
                                           " <CMS Type=\"CANVAS\" URL=\"%1\"/>\n <CMS Type=\"D2L\" URL=\"%1\"/>\n")
                                .arg(server.lmsAddress()),
                            true);
        checkLogInDialogs(fixture, translated ? QStringLiteral("-pt") : QString());
        // Called in both passes. In the English pass the translator was never installed, so Qt
        // returns false and nothing changes.
        QCoreApplication::removeTranslator(&portuguese);
    }
}

TEST(LmsSetupScreenshot, D2LCallbackPortTaken)
{
    LoginFixture fixture;
    fixture.writeWizard(QStringLiteral(" <CMS Type=\"D2L\" URL=\"https://127.0.0.1:1/\"/>\n"), true);
    // Listening on port 0 lets the system choose a free port, which the D2L callback is then told
    // to use while this server holds it.
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    D2LIntegrator::setCallbackPort(busy.serverPort());
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    for (const bool translated : {false, true}) {
        if (translated)
            QCoreApplication::installTranslator(&portuguese);
        LmsLoginD2L dialog(&fixture.settings, nullptr, fixture.connection(0), 0, false, nullptr);
        // The handlers run in order for successive modal windows: press Ok on the log-in, picture
        // and accept the port message, then press Cancel on the log-in that comes back.
        ModalScript script;
        script.onModal("LmsLoginD2L", [](QWidget *d) { clickLater(standardButton(d, QDialogButtonBox::Ok)); });
        script.onModal("QMessageBox", [&](QWidget *box) {
            shoot(box, translated ? QStringLiteral("d2l-port-taken-pt") : QStringLiteral("d2l-port-taken"));
            static_cast<QMessageBox *>(box)->accept();
        });
        script.onModal("LmsLoginD2L", [](QWidget *d) { clickLater(standardButton(d, QDialogButtonBox::Cancel)); });
        dialog.exec();
        EXPECT_TRUE(script.finished());
        if (translated)
            QCoreApplication::removeTranslator(&portuguese);
    }
    // Restores the default port so later tests are not affected by the busy one.
    D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
}

TEST(LmsSetupScreenshot, LogInServerRefused)
{
    // The probe takes a free port and closes at the end of the block, leaving a port that refuses
    // connections.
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
            // The connector's no-reply message, as it returned it, in either language.
            shoot(box, translated ? QStringLiteral("lmslogin-refused-pt") : QStringLiteral("lmslogin-refused"),
                  {QStringLiteral("The server is not responding and has timed out. Please check your entries and "
                                  "try again.")});
            static_cast<QMessageBox *>(box)->accept();
        });
        // The log-in dialog comes back after the message and is cancelled, which ends exec().
        script.onModal("LMSLogin", [](QWidget *d) { clickLater(standardButton(d, QDialogButtonBox::Cancel)); });
        dialog.exec();
        EXPECT_TRUE(script.finished());
        if (translated)
            QCoreApplication::removeTranslator(&portuguese);
    }
}
