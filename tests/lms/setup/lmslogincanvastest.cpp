/*
 * Drives the LmsLoginCanvas dialog against a local HTTPS test server that plays Canvas. The dialog
 * loads the OAuth2 authorisation page into its web view, and the test clicks authorise or deny
 * there with JavaScript. The dialog then trades the returned code for a token at the token
 * endpoint, lists courses through the API, and shows the LMSSelectCourse picker. Modal windows are
 * answered by class name through ModalScript, and waitFor runs the event loop until a condition
 * holds. Results are judged by the requests the server got, the attributes stored in the wizard
 * file, dialog visibility and the cancelled flag.
 */
#include "loginfixture.h"

#include "lms/connectors/canvasintegrator.h"
#include "lms/setup/lmslogincanvas.h"
#include "support/canvastestserver.h"
#include "support/lmstestcourses.h"
#include "support/logcapture.h"
#include "support/modalscript.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWebFrame>
#include <QWebView>

namespace {

// These are the client credentials expected in the requests when neither global_config.xml nor the
// connection supplies any.
const QString kBuiltInId = QStringLiteral("529386421759806");
const QString kBuiltInSecret = QStringLiteral("T8cUtV8jBk9lKxL1bNo5GxYg6TeIi4BbRl1oMn3OyAb9WeIi7NnUt0IgGl8mPc2F");
const QString kTokenRejected = QStringLiteral(
    "There was an error validating the Authentication token, Please verify that the token is still valid and you are "
    "enrolled as a Teacher in at least one course in Canvas.");

struct CanvasLogin : LoginFixture
{
    explicit CanvasLogin(LocalHttpsServer::Mode mode = LocalHttpsServer::Mode::Https, const QString &extra = {})
        : server(mode)
    {
        // The page-load timeout is set through a static call and one test lowers it, so each
        // fixture resets it.
        LmsLoginCanvas::setPageLoadTimeOutMs(LmsLoginCanvas::Property_PageLoadTimeOut * 1000);
        server.setToken(QStringLiteral("tok-123"));
        server.setCourses(QJsonArray{canvasBiologyCourse()});
        listening = server.listen();
        // One Canvas connection points at the local server, with a stored token "old-token" and a
        // user name. Tests compare against these to see whether a log-in replaced them. Extra
        // attributes are added through %3.
        writeWizard(QStringLiteral(" <CMS Type=\"CANVAS\" URL=\"%1\" ssoKey=\"%2\" UserName=\"dQ==\" %3/>\n")
                        .arg(server.lmsAddress(), LMSConfig::base64_Encode(QStringLiteral("old-token")), extra),
                    true);
    }

    std::unique_ptr<LmsLoginCanvas> dialog(bool saveSelection = false, LMSIntegrator *integrator = nullptr)
    {
        // The dialog always works on connection 0. saveSelection and integrator matter only to the
        // stored-course test.
        return std::make_unique<LmsLoginCanvas>(&settings, nullptr, connection(0), 0u, saveSelection, integrator);
    }

    CanvasTestServer server;
    bool listening = false;
};

QWebView *webView(QWidget *dialog)
{
    return dialog->findChild<QWebView *>(QStringLiteral("webViewLogin"));
}

bool pageTitled(QWidget *dialog, const QString &title, int timeoutMs = 10000)
{
    return waitFor([&] { return webView(dialog)->title() == title; }, timeoutMs);
}

// Follows a link of the authorisation page the way a user's click does.
void follow(QWidget *dialog, const QString &id)
{
    ASSERT_TRUE(pageTitled(dialog, QStringLiteral("Authorize")));
    webView(dialog)->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("document.getElementById('%1').click();").arg(id));
}

// The body is decoded as x-www-form-urlencoded. '+' becomes a space before percent-decoding, so
// "code=a%26b%2Bc+d" gives code "a&b+c d".
QMap<QString, QString> form(const QByteArray &body)
{
    QMap<QString, QString> fields;
    for (const QByteArray &pair : body.split('&')) {
        const int equals = pair.indexOf('=');
        QByteArray value = pair.mid(equals + 1);
        value.replace('+', ' ');
        fields.insert(QString::fromLatin1(pair.left(equals)), QUrl::fromPercentEncoding(value));
    }
    return fields;
}

QList<LocalHttpRequest> apiRequests(const CanvasTestServer &server)
{
    // Only log-in steps after the token exchange call the API, so an empty list means no log-in
    // step ran past the token answer.
    return server.requestsTo(QStringLiteral("/api/v1/"));
}

} // namespace

TEST(LmsLoginCanvasDialog, AuthorisationAndTokenRequestsAsTheServerGetsThem)
{
    struct Case
    {
        const char *name;
        QString extra;
        QString id, secret;
        QByteArray setting; // the LmsIntegration group of global_config.xml
    };
    // Three credential sources, in rising precedence: built-in, the global setting (its " 4242 "
    // is trimmed), and custom keys on the connection, which win even over a setting.
    const QList<Case> cases{
        {"built-in", QString(), kBuiltInId, kBuiltInSecret},
        {"setting", QString(), "4242", "from-setting",
         "<canvasClientId> 4242 </canvasClientId><canvasClientSecret>from-setting</canvasClientSecret>"},
        {"custom", QStringLiteral("UseCustomKeys_Canvas=\"True\" DeveloperKey_Canvas=\"%1\" DeveloperSecret_Canvas=\"%2\"")
                       .arg(LMSConfig::base64_Encode(" 77 "), LMSConfig::base64_Encode(" s&c+r=t ")),
         "77", "s&c+r=t", "<canvasClientId>4242</canvasClientId>"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        CanvasLogin fixture(LocalHttpsServer::Mode::Https, each.extra);
        ASSERT_TRUE(fixture.listening);
        fixture.folder.writeFile("Resources/global_config.xml",
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><LmsIntegration>" +
                                     each.setting + "</LmsIntegration></Settings>\n");
        // The code is full of reserved characters, so the token POST must encode it and form()
        // must get it back unchanged.
        fixture.server.setAuthorizationCode(QStringLiteral("a&b+c d/=%"));
        auto dialog = fixture.dialog();
        dialog->show();
        ASSERT_TRUE(pageTitled(dialog.get(), "Authorize"));
        const QList<LocalHttpRequest> auth = fixture.server.requestsTo("/login/oauth2/auth");
        ASSERT_EQ(auth.size(), 1);
        const QUrlQuery query = auth[0].query;
        EXPECT_EQ(query.queryItemValue("client_id", QUrl::FullyDecoded), each.id);
        EXPECT_EQ(query.queryItemValue("response_type"), "code");
        EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), "urn:ietf:wg:oauth:2.0:oob");
        const QString state = query.queryItemValue("state", QUrl::FullyDecoded);
        EXPECT_GE(state.size(), 16);
        // A second dialog builds its own state. The two must differ, which shows the state is not
        // a constant.
        AdminWizardConfig idle = fixture.connection(0);
        idle.lmsURL.clear();
        EXPECT_NE(state, LmsLoginCanvas(&fixture.settings, nullptr, idle, 0, false, nullptr)
                             .computeTargetURL()
                             .section("state=", 1));

        ModalScript script;
        // Cancelling the picker closes the dialog and sets cancelled, which ends the case.
        script.onModal("LMSSelectCourse", [](QWidget *p) { standardButton(p, QDialogButtonBox::Cancel)->click(); });
        follow(dialog.get(), "authorize");
        ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }, 10000));
        const QList<LocalHttpRequest> token = fixture.server.requestsTo("/login/oauth2/token");
        ASSERT_EQ(token.size(), 1);
        EXPECT_EQ(token[0].method, "POST");
        EXPECT_EQ(token[0].headers.value("content-type"), "application/x-www-form-urlencoded; charset=UTF-8");
        const QMap<QString, QString> expected{{"client_id", each.id},
                                              {"redirect_uri", "urn:ietf:wg:oauth:2.0:oob"},
                                              {"client_secret", each.secret},
                                              {"code", "a&b+c d/=%"}};
        EXPECT_EQ(form(token[0].body), expected);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(dialog->cancelled);
    }
}

TEST(LmsLoginCanvasDialog, TokenAnswers)
{
    using Answer = CanvasTestServer::TokenAnswer;
    struct Case
    {
        const char *name;
        Answer answer;
        bool loggedIn;         // the picker came
        QString message;       // the box shown, if any
    };
    // Only a JSON object with an access_token logs in. A null token or a non-JSON body stops
    // silently, while a missing member shows kTokenRejected.
    const QList<Case> cases{
        {"token", Answer::Token, true, QString()},
        {"null token", Answer::NullToken, false, QString()},
        {"no token member", Answer::NoTokenMember, false, kTokenRejected},
        {"not JSON", Answer::NotJson, false, QString()},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        CanvasLogin fixture;
        fixture.server.setTokenAnswer(each.answer);
        auto dialog = fixture.dialog();
        dialog->show();
        ModalScript script;
        bool picked = false;
        QString shown;
        if (each.loggedIn)
            script.onModal("LMSSelectCourse", [&](QWidget *p) {
                picked = true;
                p->findChild<QListWidget *>("lstCourse")->setCurrentRow(1);
                standardButton(p, QDialogButtonBox::Ok)->click();
            });
        if (!each.message.isEmpty())
            script.onModal("QMessageBox", [&](QWidget *w) {
                auto *box = static_cast<QMessageBox *>(w);
                shown = box->text();
                EXPECT_EQ(box->windowTitle(), "Learning Management System");
                EXPECT_EQ(box->icon(), QMessageBox::Information);
                box->accept();
            });
        follow(dialog.get(), "authorize");
        ASSERT_TRUE(waitFor([&] { return fixture.server.requestsTo("/login/oauth2/token").size() == 1; }, 10000));
        // When nothing should appear, a short wait gives any late box time to show before the
        // checks.
        if (each.loggedIn || !each.message.isEmpty())
            ASSERT_TRUE(waitFor([&] { return script.finished(); }, 10000));
        else
            QTest::qWait(200);
        EXPECT_EQ(picked, each.loggedIn);
        EXPECT_EQ(shown, each.message);
        EXPECT_EQ(dialog->isVisible(), !each.loggedIn);
        // API requests are expected both on success and in the rejected case, where the message
        // follows them. A null or non-JSON answer stops before any API call.
        EXPECT_EQ(apiRequests(fixture.server).isEmpty(), !each.loggedIn && each.message.isEmpty());
        QString course, section;
        EXPECT_EQ(dialog->isCourseSelected(course, section), each.loggedIn);
        if (each.loggedIn) {
            EXPECT_EQ(course, "11|Biology - Lab A");
            EXPECT_EQ(section, "22");
        }
        // Box checked: the new token is stored, the user name cleared.
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(0, "ssoKey")), each.loggedIn ? "tok-123" : "old-token");
        EXPECT_EQ(fixture.stored(0, "UserName"), each.loggedIn ? "" : "dQ==");
    }
}

TEST(LmsLoginCanvasDialog, AccessDeniedOtherErrorsAndForeignAnswers)
{
    CanvasLogin fixture;
    auto dialog = fixture.dialog();
    dialog->show();
    ASSERT_TRUE(pageTitled(dialog.get(), "Authorize"));
    const QString state = QUrlQuery(QUrl(dialog->computeTargetURL())).queryItemValue("state");
    // Each probe loads a crafted redirect, waits for "Done", then moves to another page. That way
    // the next probe's wait cannot pass on the page left by the previous one.
    const auto go = [&](const QString &query) {
        webView(dialog.get())->load(QUrl(fixture.server.lmsAddress() + "login/oauth2/auth?" + query));
        ASSERT_TRUE(pageTitled(dialog.get(), "Done"));
        webView(dialog.get())->setHtml("<title>Elsewhere</title>");
        ASSERT_TRUE(pageTitled(dialog.get(), "Elsewhere"));
    };
    // A code or error for another log-in, and an error other than a denial, change nothing.
    go("code=foreign&state=other");
    go("code=foreign");
    go("error=access_denied&state=other");
    go("error=Access_Denied&state=" + state);
    go("code=%20%20&state=" + state);
    EXPECT_TRUE(fixture.server.requestsTo("/login/oauth2/token").isEmpty());
    EXPECT_TRUE(dialog->isVisible());

    ModalScript script;
    QString text;
    script.onModal("QMessageBox", [&](QWidget *w) {
        text = static_cast<QMessageBox *>(w)->text();
        static_cast<QMessageBox *>(w)->accept();
    });
    // A fresh authorisation page with the real state lets the deny link return a matching
    // access_denied.
    webView(dialog.get())->load(QUrl(fixture.server.lmsAddress() + "login/oauth2/auth?response_type=code&state=" + state));
    follow(dialog.get(), "deny");
    ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }, 10000));
    EXPECT_EQ(text, "Access denied request cancelled by user.");
    // A denial shows its message and closes the dialog, but it does not count as a cancel, and the
    // stored token stays.
    EXPECT_FALSE(dialog->cancelled);
    EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(0, "ssoKey")), "old-token");
}

TEST(LmsLoginCanvasDialog, InterruptedPageOnSilenceAndUntrustedCertificate)
{
    for (const bool untrusted : {false, true}) {
        SCOPED_TRACE(untrusted);
        CanvasLogin fixture(untrusted ? LocalHttpsServer::Mode::HttpsUntrusted : LocalHttpsServer::Mode::Https);
        // The first pass never answers the auth page, with the timeout cut to 100 ms. The second
        // pass serves an untrusted certificate. Both must end on the interrupted-connection page
        // without a token request.
        if (!untrusted) {
            CanvasTestServer::Canned silence;
            silence.noAnswer = true;
            fixture.server.setOverride("/login/oauth2/auth", silence);
            LmsLoginCanvas::setPageLoadTimeOutMs(100);
        }
        auto dialog = fixture.dialog();
        dialog->show();
        EXPECT_TRUE(waitFor(
            [&] {
                return webView(dialog.get())->page()->mainFrame()->toPlainText().contains(
                    "Internet connection is interrupted.");
            },
            10000));
        EXPECT_TRUE(webView(dialog.get())->page()->mainFrame()->toPlainText().contains(
            "Tallyo cannot communicate with Canvas. Please check your internet connection and try again."));
        EXPECT_TRUE(fixture.server.requestsTo("/login/oauth2/token").isEmpty());
        // The static timeout is put back so later passes and tests do not inherit 100 ms.
        LmsLoginCanvas::setPageLoadTimeOutMs(LmsLoginCanvas::Property_PageLoadTimeOut * 1000);
    }
}

TEST(LmsLoginCanvasDialog, StoringRulesAndAutoLogInFlag)
{
    struct Case
    {
        bool showOption;
        bool checked;
        bool tokenValid;
        QString autoLogin;
        QString ssoKey;
    };
    // AutoLogin follows the checkbox only while it is shown. The token is stored only if the box
    // is shown and checked and the token is valid, so a rejected token still leaves AutoLogin
    // "True".
    const QList<Case> cases{
        {true, true, true, "True", "tok-123"},
        {true, false, true, "False", "old-token"},
        {false, true, true, "False", "old-token"},
        {true, true, false, "True", "old-token"},
    };
    for (const Case &each : cases) {
        // The trace number packs the three flags as bits: checked 1, shown 2, valid 4.
        SCOPED_TRACE(each.checked + 2 * each.showOption + 4 * each.tokenValid);
        CanvasLogin fixture;
        if (!each.showOption)
            fixture.hideSaveOption();
        auto dialog = fixture.dialog();
        dialog->show();
        auto *box = dialog->findChild<QCheckBox *>("chkSaveCredentials");
        EXPECT_EQ(box->isVisible(), each.showOption);
        if (box->isVisible())
            box->setChecked(each.checked);
        if (!each.tokenValid)
            fixture.server.setTokenAnswer(CanvasTestServer::TokenAnswer::NoTokenMember);
        ModalScript script;
        if (each.tokenValid)
            script.onModal("LMSSelectCourse", [](QWidget *p) { standardButton(p, QDialogButtonBox::Cancel)->click(); });
        else
            script.pressButton(QDialogButtonBox::Ok);
        follow(dialog.get(), "authorize");
        ASSERT_TRUE(waitFor([&] { return script.finished(); }, 10000));
        // Storing happens after the modal closes, so a short wait lets it finish before the file
        // is read.
        QTest::qWait(20);
        EXPECT_EQ(fixture.storedFlag("AutoLogin"), each.autoLogin);
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(0, "ssoKey")), each.ssoKey);
        EXPECT_EQ(dialog->isVisible(), !each.tokenValid);
    }
}

TEST(LmsLoginCanvasDialog, StoredCourseIsHandedToTheCallersConnector)
{
    // With saveSelection on, the stored course map skips the picker. A course the server lists,
    // "11 - 22", is handed to the caller's integrator; "99" is not listed, so a not-found box
    // appears instead.
    for (const QString &stored : {QStringLiteral("11 - 22|Lab"), QStringLiteral("99|Gone")}) {
        SCOPED_TRACE(stored.toStdString());
        CanvasLogin fixture;
        fixture.settings.setSelectedCourseMapForLms(stored);
        CanvasIntegrator caller(nullptr, fixture.connection(0), 0);
        auto dialog = fixture.dialog(true, &caller);
        dialog->show();
        ModalScript script;
        QString detail;
        if (stored.startsWith("99"))
            script.onModal("QMessageBox", [&](QWidget *w) {
                detail = static_cast<QMessageBox *>(w)->text() + "/" + static_cast<QMessageBox *>(w)->detailedText();
                static_cast<QMessageBox *>(w)->accept();
            });
        follow(dialog.get(), "authorize");
        ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }, 10000));
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(dialog->cancelled);
        QString course, section;
        // The course goes to the integrator and not to the dialog, so isCourseSelected stays
        // false.
        EXPECT_FALSE(dialog->isCourseSelected(course, section));
        if (stored.startsWith("99")) {
            EXPECT_EQ(detail, "Course not found in LMS/Previously selected course was not found in LMS");
            EXPECT_EQ(caller.m_courseId, "");
            continue;
        }
        EXPECT_EQ(caller.m_courseId, "11 - 22");
        EXPECT_EQ(caller.m_accessToken, "tok-123");
        EXPECT_EQ(caller.m_ssoKey, "old-token");
        EXPECT_EQ(caller.m_lmsUrl, fixture.server.lmsAddress());
    }
}

TEST(LmsLoginCanvasDialog, EscapeAndCloseBoxCountAsCancel)
{
    CanvasLogin fixture;
    for (const bool escape : {true, false}) {
        auto dialog = fixture.dialog();
        ModalScript script;
        // The script targets the dialog itself, because exec() blocks until it closes.
        script.onModal("LmsLoginCanvas", [escape](QWidget *d) {
            if (escape)
                pressEscape(d);
            else
                d->close();
        });
        dialog->exec();
        EXPECT_TRUE(dialog->cancelled);
        EXPECT_FALSE(dialog->loggedOut);
    }
}

TEST(LmsLoginCanvasDialog, CancelDuringLoginAndLateTokenReplyEndEverything)
{
    for (const bool duringLogin : {true, false}) {
        SCOPED_TRACE(duringLogin);
        // Cancel lands either while the course request hangs or while a token reply is held for
        // 400 ms.
        CanvasLogin fixture;
        CanvasTestServer::Canned slow;
        if (duringLogin) {
            slow.noAnswer = true;
            fixture.server.setOverride("/api/v1/courses", slow);
        } else {
            slow.delayMs = 400;
            slow.body = "{\"access_token\":\"tok-123\"}";
            fixture.server.setOverride("/login/oauth2/token", slow);
        }
        auto dialog = fixture.dialog();
        ModalScript script;
        QElapsedTimer clock;
        const QString wanted = duringLogin ? "/api/v1/" : "/login/oauth2/token";
        // Cancel comes from its own timer event, as a user's click does, while
        // the log-in waits in its nested loop.
        QTimer cancel;
        cancel.setInterval(5);
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            if (fixture.server.requestsTo(wanted).isEmpty())
                return;
            cancel.stop();
            clock.start();
            standardButton(dialog.get(), QDialogButtonBox::Cancel)->click();
        });
        script.onModal("LmsLoginCanvas", [&](QWidget *d) {
            follow(d, "authorize");
            cancel.start();
        });
        // Anything modal shown after the Cancel is recorded and closed.
        bool shownAfterCancel = false;
        QTimer guard;
        guard.setInterval(5);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (clock.isValid() && modal && modal != dialog.get()) {
                shownAfterCancel = true;
                modal->close();
            }
        });
        guard.start();
        dialog->exec();
        // exec must return soon after Cancel even though a request is still pending.
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_TRUE(dialog->cancelled);
        // The wait outlasts the 400 ms delayed reply, so a late token would have arrived. It must
        // not open a window, store a token, or reach the API.
        QTest::qWait(600);
        EXPECT_FALSE(shownAfterCancel);
        EXPECT_EQ(LMSConfig::base64_Decode(fixture.stored(0, "ssoKey")), "old-token");
        if (!duringLogin)
            EXPECT_TRUE(apiRequests(fixture.server).isEmpty());
        QString course, section;
        EXPECT_FALSE(dialog->isCourseSelected(course, section));
    }
}

TEST(LmsLoginCanvasDialog, NoSecretInTheDebugLog)
{
    CanvasLogin fixture;
    fixture.server.setAuthorizationCode(QStringLiteral("code-777"));
    LogCapture log;
    auto dialog = fixture.dialog();
    dialog->show();
    ModalScript script;
    script.onModal("LMSSelectCourse", [](QWidget *p) {
        p->findChild<QListWidget *>("lstCourse")->setCurrentRow(0);
        standardButton(p, QDialogButtonBox::Ok)->click();
    });
    follow(dialog.get(), "authorize");
    ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }, 10000));
    ASSERT_FALSE(log.messages().isEmpty());
    // The authorisation code, the token, the built-in secret and the token's base64 form as stored
    // must all stay out of the log.
    for (const QString &secret : {QStringLiteral("code-777"), QStringLiteral("tok-123"), kBuiltInSecret,
                                  LMSConfig::base64_Encode("tok-123")})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}
