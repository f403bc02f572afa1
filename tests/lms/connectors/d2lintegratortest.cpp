// The Desire2Learn connector's frame, browser log-in, courses and sections.
#include "d2lfixture.h"
#include "support/d2lbrowserstandin.h"
#include "support/logcapture.h"
#include "support/readonlyfolder.h"
#include "support/waitfor.h"

#include <QJsonDocument>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>

#include <sys/ioctl.h>

namespace {
// Fixed clock handed to setClock so the x_t stamp, and with it the signed text, is the same on
// every run.
QDateTime fixedTime()
{
    return QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
}

QUrlQuery queryOf(const QString &url)
{
    return QUrlQuery(QUrl(url));
}

// A free port on 127.0.0.1 for the log-in callback.
quint16 freePort()
{
    // Binding port 0 makes the system choose an unused port; the probe releases it when it goes
    // out of scope on return, leaving the port free for the connector's listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The D2L entry starts with empty user ID and key attributes, so the log-in tests can read back
// whether keys were stored, while AutoLogin is written as True or False.
void writeWizard(LmsCourseFixture &course, bool autoLogin)
{
    course.folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                            QStringLiteral("<Wizard><CmsInfo AutoLogin=\"%1\"/><CMS Type=\"MOODLE\"/>"
                                           "<CMS Type=\"D2L\" D2L_Userid=\"\" D2L_Userkey=\"\"/></Wizard>")
                                .arg(autoLogin ? "True" : "False")
                                .toUtf8());
}

// Whether the log-in listener has taken in all the stand-in browser sent (or
// dropped the connection): on the loopback the bytes are in the listener's
// socket as soon as they were sent, so none left there means all were read.
bool callbackConsumed(const D2LIntegrator &d2l, const D2LBrowserStandIn &browser)
{
    QTcpSocket *socket = d2l.m_clientSocket;
    if (!browser.sent || !socket)
        return false;
    // A socket that is no longer connected counts as consumed, since the listener has dropped the
    // connection.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return true;
    int pending = 0;
    // FIONREAD asks the kernel how many bytes are still unread on the descriptor; if the call
    // fails the answer is "not yet", so the watch keeps polling.
    if (::ioctl(int(socket->socketDescriptor()), FIONREAD, &pending) != 0)
        return false;
    // Both the kernel buffer and Qt's own read buffer must be empty before the line counts as
    // read.
    return pending == 0 && socket->bytesAvailable() == 0;
}

// Runs `cancel` from the log-in's own wait as soon as `ready` holds.
void cancelWhen(D2LIntegrator *d2l, std::function<bool()> ready, std::function<void()> cancel)
{
    // Parented to the connector so the timer goes away with it, and it ticks every millisecond
    // from the event processing that happens while the log-in waits.
    auto *watch = new QTimer(d2l);
    watch->setInterval(1);
    QObject::connect(watch, &QTimer::timeout, d2l, [watch, ready, cancel] {
        if (!ready())
            return;
        // Stopped before cancel runs, so cancel happens at most once even if it takes longer than
        // a tick.
        watch->stop();
        cancel();
    });
    watch->start();
}
} // namespace

// Known-answer checks: for the same text and key, the URL-safe form equals the Base64 HMAC with
// '+' turned into '-' and the '=' padding dropped, as the first two expectations show.
TEST(D2LSigning, FixedVectors)
{
    EXPECT_EQ(D2LIntegrator::urlSafeSignature("GET&/d2l/api/lp/1.4/enrollments/myenrollments/&1700000000",
                                              "appKey123"),
              "FK-fuf5sKxrH7BZRx9ZrfYCueu-GFWUpy4ueEyKzKz4");
    EXPECT_EQ(D2LIntegrator::hmac_Sha256("GET&/d2l/api/lp/1.4/enrollments/myenrollments/&1700000000", "appKey123"),
              "FK+fuf5sKxrH7BZRx9ZrfYCueu+GFWUpy4ueEyKzKz4=");
    EXPECT_EQ(D2LIntegrator::urlSafeSignature("PUT&/d2l/api/le/1.6/6606/grades/412&1700000000", "userKey"),
              "OBHCkkNcn4Mihf2C2g6cGYbh5VHekAJZzleuX7YKEx0");
    // A key longer than a block is hashed first.
    EXPECT_EQ(D2LIntegrator::urlSafeSignature("GET&/d2l/api/lp/1.4/enrollments/myenrollments/&1700000000",
                                              QString(65, 'K')),
              "MPwhPIjMPBQ656xmPPqwgxbri3MMRWOLinE6sCdF6FI");
}

TEST(D2LSigning, UrlsForVersionsMethodsAndStamps)
{
    D2LFixture fixture;
    D2LIntegrator::setClock(fixedTime);
    struct Case
    {
        QString forced;
        QString method;
        QString routeVersion;
        double version;
    };
    // A blank forced version gives the default 1.4, a padded " 1.6 " is trimmed, and a non-number
    // such as "abc" goes into the route as it is while the reported version is 0.
    const QList<Case> cases{{"", "get", "1.4", 1.4}, {"  1.6 ", "put", "1.6", 1.6}, {"abc", "GET", "abc", 0}};
    for (const Case &each : cases) {
        fixture.config.d2lForceAPIVersion = each.forced;
        auto d2l = fixture.connector();
        // A fixed address makes the expected URL prefix known in advance.
        d2l->m_lmsUrl = "https://lms.example.edu";
        // Starting at -1 shows that createAuthenticatedURL always writes the version out
        // parameter.
        double version = -1;
        const QString url = d2l->createAuthenticatedURL(each.method, D2LIntegrator::EndPoint_GetCourseList, "U1",
                                                        "userKey", version);
        const QString route = "d2l/api/lp/" + each.routeVersion + "/enrollments/myenrollments/";
        // The address gets its "/" before the route; the signature covers the route only.
        EXPECT_TRUE(url.startsWith("https://lms.example.edu/" + route + "?x_a=APPID&x_b=U1&x_c=")) << url.toStdString();
        EXPECT_DOUBLE_EQ(version, each.version);
        const QUrlQuery query = queryOf(url);
        // The signed text is the upper-cased method, '&', the route with a leading slash, '&', and
        // the stamp; for the second case:
        // "PUT&/d2l/api/lp/1.6/enrollments/myenrollments/&1700000000".
        const QString text = each.method.toUpper() + "&/" + route + "&1700000000";
        // x_c is signed with the application key and x_d with the user key, over the same text.
        EXPECT_EQ(query.queryItemValue("x_c"), D2LTestServer::signature(text, "appKey123"));
        EXPECT_EQ(query.queryItemValue("x_d"), D2LTestServer::signature(text, "userKey"));
        EXPECT_EQ(query.queryItemValue("x_t"), "1700000000");
        EXPECT_FALSE(query.queryItemValue("x_c").contains(QRegularExpression("[=+/]")));
    }
    // A blank user ID takes the connector's user context, key included.
    fixture.config.d2lForceAPIVersion.clear();
    auto d2l = fixture.connector();
    d2l->m_d2lUserId = "U9";
    d2l->m_d2lUserKey = "k9";
    double version = 0;
    // A user ID of spaces counts as blank, so the connector's own U9 and k9 are used and the
    // passed key "given" is not; the ":apiversion:" placeholder becomes 1.4.
    const QString url = d2l->createAuthenticatedURL("GET", "d2l/api/le/:apiversion:/x", "  ", "given", version);
    EXPECT_EQ(queryOf(url).queryItemValue("x_b"), "U9");
    EXPECT_EQ(queryOf(url).queryItemValue("x_d"), D2LTestServer::signature("GET&/d2l/api/le/1.4/x&1700000000", "k9"));
}

TEST(D2LSigning, ProgressLineAndDoNothingOverrides)
{
    D2LFixture fixture;
    auto d2l = fixture.connector();
    // The status-bar message is trimmed of its surrounding spaces.
    d2l->sendMessageToSbMessageToGbScreen(" Working ", "  ");
    EXPECT_EQ(fixture.course.window->statusBar()->currentMessage(), "Working");
    EXPECT_EQ(fixture.course.window->statusLabel->text(), "API v1.4");
    // For this connector both response hooks give empty results whatever text they are handed.
    EXPECT_EQ(d2l->processResponse("x"), "");
    EXPECT_TRUE(d2l->processResponseForUploadScores("x").isEmpty());
}

TEST(D2LSigning, BuiltInKeysComeFromTheSettings)
{
    D2LFixture fixture;
    // With custom keys off, the application ID and key are read from the global configuration when
    // a connector is built; the fixture's configuration yields empty ones.
    fixture.config.d2lUseCustomKeys = false;
    auto plain = fixture.connector();
    EXPECT_TRUE(plain->m_appId.isEmpty());
    EXPECT_TRUE(plain->m_appKey.isEmpty());
    fixture.course.folder.writeFile(
        "Resources/global_config.xml",
        "<?xml version=\"1.0\"?><Settings><LmsIntegration><d2lApplicationID>ID7</d2lApplicationID>"
        "<d2lApplicationKey>KEY7</d2lApplicationKey></LmsIntegration></Settings>");
    // Built after the file is rewritten, this connector picks up ID7 and KEY7.
    auto configured = fixture.connector();
    EXPECT_EQ(configured->m_appId, "ID7");
    EXPECT_EQ(configured->m_appKey, "KEY7");
}

TEST(D2LLogin, AuthenticationUrlWithAndWithoutSlash)
{
    D2LFixture fixture;
    auto d2l = fixture.connector(false);
    // x_b carries the callback target signed with the application key, and x_target carries the
    // same target percent-encoded.
    const QString hash = D2LTestServer::signature("http://localhost:9080/secret", "appKey123");
    const QString expected = "https://lms.example.edu/d2l/auth/api/token?x_a=APPID&x_b=" + hash +
                             "&x_target=http%3A%2F%2Flocalhost%3A9080%2Fsecret";
    // A trailing slash on the LMS address must not produce a doubled slash before "d2l/auth".
    for (const QString &address : {"https://lms.example.edu", "https://lms.example.edu/"}) {
        d2l->m_lmsUrl = address;
        EXPECT_EQ(d2l->authenticationUrl(), expected);
    }
}

TEST(D2LLogin, CallbackLines)
{
    struct Case
    {
        QByteArray line;
        bool taken;
        QString id;
        QString key;
    };
    // Parameters may come in either order; a missing key, a different path, a method other than
    // upper-case GET, or an overlong line is not taken.
    const QList<Case> cases{
        {"GET /secret?x_a=U1&x_b=K1&x_c=S HTTP/1.1\r\n", true, "U1", "K1"},
        // The key as the last parameter stops before the protocol version.
        {"GET /secret?x_a=U1&x_b=K1 HTTP/1.1\r\n", true, "U1", "K1"},
        {"GET /secret?x_b=K2&x_a=U2 HTTP/1.1\r\n", true, "U2", "K2"},
        {"GET /secret?x_a=U1 HTTP/1.1\r\n", false, "", ""},
        {"GET /other?x_a=U1&x_b=K1 HTTP/1.1\r\n", false, "", ""},
        {"POST /secret?x_a=U1&x_b=K1 HTTP/1.1\r\n", false, "", ""},
        {"get /secret?x_a=U1&x_b=K1 HTTP/1.1\r\n", false, "", ""},
        {"GET /secret?x_a=U1&x_b=" + QByteArray(9000, 'k') + " HTTP/1.1\r\n", false, "", ""},
    };
    for (const Case &each : cases) {
        QString id;
        QString key;
        // Only the first 60 bytes are printed on failure, which keeps the 9000-byte case readable.
        EXPECT_EQ(D2LIntegrator::parseCallbackLine(each.line, id, key), each.taken) << each.line.left(60).constData();
        if (each.taken) {
            EXPECT_EQ(id, each.id);
            EXPECT_EQ(key, each.key);
        }
    }
}

TEST(D2LLogin, StoredCredentialsNeedNoBrowser)
{
    D2LFixture fixture;
    D2LBrowserStandIn browser;
    auto d2l = fixture.connector(false);
    EXPECT_EQ(d2l->verifyCredentials(), "");
    EXPECT_FALSE(browser.openedUrl.isValid());
}

TEST(D2LLogin, BrowserLogInStoresTheKeysWithAutomaticLogIn)
{
    // Each pass uses a new fixture, so the two wizard files and servers do not mix.
    for (const bool autoLogin : {true, false}) {
        D2LFixture fixture;
        writeWizard(fixture.course, autoLogin);
        // A key with '+', '/' and '=' checks that these survive the callback round trip unchanged.
        fixture.server.setLoginUser("U7", "key7+/=");
        fixture.config.d2lUserID.clear();
        // A key of spaces counts as missing, so the browser log-in runs.
        fixture.config.d2lUserKey = "  ";
        // The callback port is static on the connector class; each log-in test picks a free one
        // and puts back iPort when done.
        D2LIntegrator::setCallbackPort(freePort());
        D2LBrowserStandIn browser;
        auto d2l = fixture.connector(false);
        d2l->m_d2lUserId.clear();
        d2l->m_d2lUserKey.clear();
        d2l->m_connectionIndex = 1;
        EXPECT_EQ(d2l->verifyCredentials(), "");
        EXPECT_FALSE(d2l->credentialsWriteFailed());
        EXPECT_EQ(d2l->m_d2lUserId, "U7");
        EXPECT_EQ(d2l->m_d2lUserKey, "key7+/=");
        ASSERT_TRUE(waitFor([&] { return browser.finished; }, 5000));
        // The reply page closes the browser tab it was opened in.
        EXPECT_EQ(browser.answer, QByteArray("<script>window.open('','_self',''); window.close()</script>"));
        const QString wizard = QString::fromUtf8(fixture.course.folder.readFile("Resources/LMS_Wizard.xml"));
        if (autoLogin) {
            // With automatic log-in the keys are stored Base64-encoded; without it both attributes
            // stay empty.
            EXPECT_TRUE(wizard.contains("D2L_Userid=\"" + LMSConfig::base64_Encode("U7") + "\"")) << wizard.toStdString();
            EXPECT_TRUE(wizard.contains("D2L_Userkey=\"" + LMSConfig::base64_Encode("key7+/=") + "\""));
        } else {
            EXPECT_TRUE(wizard.contains("D2L_Userid=\"\"")) << wizard.toStdString();
            EXPECT_TRUE(wizard.contains("D2L_Userkey=\"\""));
        }
        const QFileDevice::Permissions mode = QFile(fixture.course.folder.filePath("Resources/LMS_Wizard.xml")).permissions();
        EXPECT_TRUE(mode & QFileDevice::ReadOwner);
        // 0x00FF covers the group and other bits of Qt's permission flags, so the stored file must
        // be readable by its owner and by no one else.
        EXPECT_EQ(int(mode & 0x00FF), 0);
        // The user context signs requests the server accepts.
        fixture.server.addUser("U7", "key7+/=");
        fixture.server.setEnrollments({D2LFixture::enrollment(6606, "BIO-101", "Biology")});
        fixture.config.d2lForceAPIVersion = "1.2";
        EXPECT_EQ(d2l->downloadCourseList().value("6606"), "BIO-101 : Biology");
        // Restored inside the loop, so a failed expectation in the second pass still leaves the
        // default port for later tests.
        D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
    }
}

// Keys that cannot be written (or, with automatic log-in off, forgotten) are
// reported to the caller; the log-in itself holds.
TEST(D2LLogin, KeysThatCannotBeWrittenAreReported)
{
    for (const bool autoLogin : {true, false}) {
        SCOPED_TRACE(autoLogin);
        D2LFixture fixture;
        writeWizard(fixture.course, autoLogin);
        fixture.server.setLoginUser("U7", "key7+/=");
        fixture.config.d2lUserID.clear();
        D2LIntegrator::setCallbackPort(freePort());
        D2LBrowserStandIn browser;
        auto d2l = fixture.connector(false);
        d2l->m_d2lUserId.clear();
        d2l->m_d2lUserKey.clear();
        d2l->m_connectionIndex = 1;
        // Resources stays unwritable while readOnly lives; with automatic log-in off, forgetting
        // the keys also means writing the file, so both passes see the write fail.
        ReadOnlyFolder readOnly(fixture.course.folder.filePath("Resources"));
        ASSERT_TRUE(readOnly.isReadOnly());
        // The log-in still succeeds and the keys are kept in memory; only credentialsWriteFailed
        // reports the failed write.
        EXPECT_EQ(d2l->verifyCredentials(), "");
        EXPECT_TRUE(d2l->credentialsWriteFailed());
        EXPECT_EQ(d2l->m_d2lUserId, "U7");
        EXPECT_EQ(d2l->m_d2lUserKey, "key7+/=");
        ASSERT_TRUE(waitFor([&] { return browser.finished; }, 5000));
        D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
    }
}

TEST(D2LLogin, BusyPortIsNamed)
{
    const QList<QHostAddress> both{QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)};
    // With both loopbacks, the IPv6 one alone would never hear a browser that calls back on IPv4.
    for (const QList<QHostAddress> &addresses : {QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)}, both}) {
        SCOPED_TRACE(addresses.size());
        D2LFixture fixture;
        fixture.config.d2lUserID.clear();
        QTcpServer busy;
        ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
        // The port is held by another server, so the connector cannot listen; the message must
        // name the port and the browser is never opened.
        D2LIntegrator::setCallbackPort(busy.serverPort());
        // The listen addresses are static too, and are restored to both loopbacks after the loop.
        D2LIntegrator::setListenAddresses(addresses);
        D2LBrowserStandIn browser;
        auto d2l = fixture.connector(false);
        const QString message = d2l->verifyCredentials();
        EXPECT_TRUE(message.contains(QString::number(busy.serverPort()))) << message.toStdString();
        EXPECT_FALSE(browser.openedUrl.isValid());
        // Nothing of the failed log-in keeps listening.
        QTcpServer afterwards;
        // Binding the same port on the IPv6 loopback must either work or fail only because IPv6 is
        // unavailable here; any other error, such as the address being in use, would mean part of
        // the failed log-in is still listening.
        EXPECT_TRUE(afterwards.listen(QHostAddress::LocalHostIPv6, busy.serverPort())
                    || afterwards.serverError() == QAbstractSocket::SocketAddressNotAvailableError
                    || afterwards.serverError() == QAbstractSocket::UnsupportedSocketOperationError)
            << afterwards.errorString().toStdString();
    }
    D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
    D2LIntegrator::setListenAddresses(both);
}

TEST(D2LLogin, CancelAndDeletionEndTheWait)
{
    D2LFixture fixture;
    fixture.config.d2lUserID.clear();
    D2LIntegrator::setCallbackPort(freePort());
    D2LBrowserStandIn browser;
    browser.follow = false;
    auto d2l = fixture.connector(false);
    d2l->m_d2lUserId.clear();
    d2l->m_d2lUserKey.clear();
    // A zero timer runs from the first turn of the log-in's own wait.
    QTimer::singleShot(0, d2l.get(), [&] { d2l->abortSync(true); });
    EXPECT_FALSE(d2l->verifyCredentials().isEmpty());
    EXPECT_TRUE(d2l->m_d2lUserId.isEmpty());

    // Made with new rather than owned by a smart pointer, because the timer deletes it during its
    // own verifyCredentials; the call must then return an empty string.
    auto *gone = new D2LIntegrator(nullptr, fixture.config, 0);
    QTimer::singleShot(0, [gone] { delete gone; });
    EXPECT_EQ(gone->verifyCredentials(), "");
    D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
}

TEST(D2LLogin, IgnoredLinesKeepWaitingAndOtherHostsAreRefused)
{
    D2LFixture fixture;
    fixture.config.d2lUserID.clear();
    const quint16 port = freePort();
    D2LIntegrator::setCallbackPort(port);
    D2LBrowserStandIn browser;
    // A callback line without x_b is ignored, so the listener keeps waiting and sends no reply.
    browser.lineOverride = "GET /secret?x_a=U1 HTTP/1.1";
    auto d2l = fixture.connector(false);
    d2l->m_d2lUserId.clear();
    d2l->m_d2lUserKey.clear();
    bool refused = true;
    QString otherAddress;
    // Takes the last non-loopback IPv4 address of this machine; if there is none, the probe is
    // skipped and refused stays true.
    for (const QHostAddress &address : QNetworkInterface::allAddresses())
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            otherAddress = address.toString();
    // Once the ignored line has been read, a connection from a non-loopback address must fail
    // within 1000 ms before the log-in is cancelled, since the listener is bound to the loopback
    // only.
    cancelWhen(d2l.get(), [&] { return callbackConsumed(*d2l, browser); }, [&] {
        if (!otherAddress.isEmpty()) {
            QTcpSocket probe;
            probe.connectToHost(otherAddress, port);
            refused = !probe.waitForConnected(1000);
        }
        d2l->abortSync(true);
    });
    EXPECT_FALSE(d2l->verifyCredentials().isEmpty());
    EXPECT_TRUE(d2l->m_d2lUserId.isEmpty());
    EXPECT_TRUE(browser.answer.isEmpty());
    EXPECT_TRUE(refused) << otherAddress.toStdString();
    D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
}

TEST(D2LLogin, ApiVersionQuery)
{
    D2LFixture fixture;
    auto d2l = fixture.connector(false);
    D2LTestServer::Canned versions;
    versions.body = "{\"LatestVersion\":\"1.9\"}";
    fixture.server.setOverride("/d2l/api/le/versions/", versions, 1);
    d2l->getApiVersionInformationFromLMS();
    EXPECT_EQ(d2l->m_latestApiVersion, "1.9");
    versions.status = 500;
    fixture.server.setOverride("/d2l/api/le/versions/", versions, 1);
    d2l->getApiVersionInformationFromLMS();
    // After a failed version query the latest version becomes "?NA?".
    EXPECT_EQ(d2l->m_latestApiVersion, "?NA?");
}

TEST(D2LCourses, CourseItemsAndPaging)
{
    D2LFixture fixture;
    // A forced version of 1.2 is set before the connector is made.
    fixture.config.d2lForceAPIVersion = "1.2";
    // The padded name is trimmed, an empty code is replaced by the ID, the inactive and Department
    // items are dropped, and " course offering " still counts as a course offering.
    QJsonArray items{D2LFixture::enrollment(6606, "BIO-101", " Biology "),
                     D2LFixture::enrollment(7000, "", "Chem"),
                     D2LFixture::enrollment(7100, "OFF", "Inactive", false),
                     D2LFixture::enrollment(7200, "DEP", "Department", true, "Department"),
                     D2LFixture::enrollment(7300, "LOW", "Lower", true, "course offering ")};
    // Served two per page, five items take three requests, and the second carries Bookmark=2.
    fixture.server.setEnrollments(items, 2);
    auto d2l = fixture.connector(false);
    const QMap<QString, QString> courses = d2l->downloadCourseList();
    EXPECT_EQ(courses, (QMap<QString, QString>{{"6606", "BIO-101 : Biology"}, {"7000", "7000 : Chem"},
                                               {"7300", "LOW : Lower"}}));
    const auto pages = fixture.server.requestsTo("myenrollments");
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages.at(1).query.endsWith("&Bookmark=2"));
    // No section lists are requested in this run.
    EXPECT_TRUE(fixture.server.requestsTo("/sections/").isEmpty());

    // With this course configuration written, the parsed list gives the trimmed name alone,
    // without the "code : " prefix.
    fixture.course.writeConfig("False|:", "True");
    EXPECT_EQ(d2l->processCourseList("{\"PagingInfo\":{},\"Items\":[" +
                                     QJsonDocument(items.at(0).toObject()).toJson(QJsonDocument::Compact) + "]}"),
              (QMap<QString, QString>{{"6606", "Biology"}}));
    EXPECT_TRUE(d2l->processCourseList("{\"Items\":[]}").isEmpty());
}

TEST(D2LCourses, SectionsJoinTheirCourses)
{
    D2LFixture fixture;
    fixture.server.setEnrollments({D2LFixture::enrollment(6606, "BIO-101", "Biology 101")});
    fixture.server.setSections("6606", {QJsonObject{{"SectionId", 1234}, {"Name", "Lab A"}},
                                        QJsonObject{{"SectionId", 99}}});
    auto d2l = fixture.connector(false);
    const QMap<QString, QString> courses = d2l->downloadCourseList();
    // Section keys are "course - section" and values are the course text, " - " and the section
    // name; a section without a name ends in " - ".
    EXPECT_EQ(courses.value("6606 - 1234"), "BIO-101 : Biology 101 - Lab A");
    EXPECT_EQ(courses.value("6606 - 99"), "BIO-101 : Biology 101 - ");
    // The course itself plus its two sections.
    EXPECT_EQ(courses.size(), 3);

    // An empty array and an object instead of an array both give an empty map.
    EXPECT_TRUE(d2l->processSectionList("[]").isEmpty());
    EXPECT_TRUE(d2l->processSectionList("{\"SectionId\":1}").isEmpty());
    EXPECT_EQ(d2l->processSectionList("[{\"SectionId\":\"7\",\"Name\":\"a\"},{\"SectionId\":\"8\",\"Name\":\"b\"}]"),
              (QMap<QString, QString>{{"0", "b"}}));
    // A failed request ends the list quietly.
    D2LTestServer::Canned failure;
    failure.status = 500;
    fixture.server.setOverride("/sections/", failure);
    QMap<QString, QString> map;
    // A server error gives an empty result and leaves the caller's map untouched.
    EXPECT_TRUE(d2l->downloadSectionList("6606", map, "Bio").isEmpty());
    EXPECT_TRUE(map.isEmpty());
}

TEST(D2LCourses, NoSecretInTheLog)
{
    D2LFixture fixture;
    fixture.config.d2lUserKey = "userKey";
    fixture.server.setEnrollments({D2LFixture::enrollment(6606, "BIO-101", "Biology")});
    LogCapture log;
    auto d2l = fixture.connector(false);
    d2l->downloadCourseList();
    const QString all = log.messages().join('\n');
    EXPECT_TRUE(all.contains("myenrollments")) << all.toStdString();
    // Neither key may appear in the log, nor may the two signatures computed from them, while the
    // route itself is logged.
    EXPECT_FALSE(all.contains("appKey123"));
    EXPECT_FALSE(all.contains("userKey"));
    const QUrlQuery sent(fixture.server.requests().value(0).query);
    EXPECT_FALSE(all.contains(sent.queryItemValue("x_c")));
    EXPECT_FALSE(all.contains(sent.queryItemValue("x_d")));
}

TEST(D2LLogin, OverlongCallbackLineIsNotTaken)
{
    D2LFixture fixture;
    fixture.config.d2lUserID.clear();
    D2LIntegrator::setCallbackPort(freePort());
    D2LBrowserStandIn browser;
    // A key of 9000 characters is never taken, so the wait is cancelled once the line has been
    // read.
    browser.lineOverride = "GET /secret?x_a=U1&x_b=" + QByteArray(9000, 'k') + " HTTP/1.1";
    auto d2l = fixture.connector(false);
    d2l->m_d2lUserId.clear();
    d2l->m_d2lUserKey.clear();
    cancelWhen(d2l.get(), [&] { return callbackConsumed(*d2l, browser); }, [&] { d2l->abortSync(true); });
    EXPECT_FALSE(d2l->verifyCredentials().isEmpty());
    EXPECT_TRUE(d2l->m_d2lUserId.isEmpty());
    EXPECT_TRUE(browser.answer.isEmpty());
    D2LIntegrator::setCallbackPort(D2LIntegrator::iPort);
}
