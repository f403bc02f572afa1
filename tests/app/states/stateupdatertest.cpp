/*
 * Tests StateUpdater, the state that fetches an update descriptor over HTTP once the machine
 * enters it. UpdateServer is a throwaway local HTTP server that answers one request with canned
 * bytes built by reply(). UpdaterMachine makes one updater the initial state of a running
 * QStateMachine pointed at that server. The tests watch descriptorReceived, checkFailed and
 * checkFinished with QSignalSpy, and the table test calls the static isWellFormedDescriptor
 * directly.
 */
#include "app/states/stateupdater.h"

#include "settings/tallyovariables.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFinalState>
#include <QSignalSpy>
#include <QStateMachine>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// A small well-formed descriptor. The success test expects these exact bytes back through
// descriptorReceived, and the truncation case promises 200 bytes more than this.
const QByteArray Descriptor = "<?xml version=\"1.0\"?>\n<update><version>7.14.0</version>"
                              "<size>1234</size></update>\n";

// A one-answer HTTP server on 127.0.0.1 that records the request it got.
class UpdateServer : public QObject
{
public:
    // Listens on a port the system picks. readyRead may deliver the request in pieces, so the
    // bytes accumulate in m_request and the canned reply goes out only once the blank line ending
    // the headers has arrived.
    explicit UpdateServer(QByteArray response) : m_response(std::move(response))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_request += socket->readAll();
                if (!m_request.contains("\r\n\r\n"))
                    return;
                socket->write(m_response);
                socket->flush();
                // Closing after the write matches the Connection: close header that reply() always
                // sends, so the client sees the end of the body at disconnect.
                socket->disconnectFromHost();
            });
        });
    }

    // The URL carries only the scheme, host and port; the success test shows the updater supplies
    // the descriptor path and query itself.
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    QByteArray request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_response;
    QByteArray m_request;
};

// declaredLength lets Content-Length disagree with the body. For example, Descriptor.size() + 200
// promises 200 bytes that never arrive before the connection closes.
QByteArray reply(const QByteArray &status, const QByteArray &contentType, const QByteArray &body,
                 int declaredLength = -1)
{
    const int length = declaredLength < 0 ? body.size() : declaredLength;
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType + "\r\nContent-Length: "
        + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n" + body;
}

// The updater state alone in a machine that enters it at once.
struct UpdaterMachine {
    // setServer runs before start() so the server URL is in place when the machine enters the
    // updater.
    explicit UpdaterMachine(const QUrl &server)
    {
        auto *updater = new StateUpdater(&variables);
        state = updater;
        updater->setServer(server);
        machine.addState(updater);
        machine.setInitialState(updater);
        machine.start();
    }
    // Declared first, so it is destroyed last, after the machine has deleted the updater that
    // holds its address.
    TallyoVariables variables{nullptr};
    QStateMachine machine;
    // Non-owning; the machine owns the updater through addState.
    StateUpdater *state = nullptr;
};

} // namespace

// Checks the default URL with no setServer: https on the configured web host, a path holding the
// build number, the query OS=mac, and a user agent built from the build number.
TEST(StateUpdater, AsksForThisBuildsDescriptorOverHttpsByDefault)
{
    TallyoVariables variables(nullptr);
    StateUpdater updater(&variables);
    const QUrl url = updater.descriptorUrl();
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), variables.webSiteHost);
    EXPECT_EQ(url.path(), QStringLiteral("/tyo7files/tallyo/QA/tallyo-QA-%1.xml").arg(variables.buildNumber));
    EXPECT_EQ(url.query(), QStringLiteral("OS=mac"));
    EXPECT_EQ(updater.userAgent(), QStringLiteral("tallyo ") + variables.buildNumber);
}

TEST(StateUpdater, HandsOnAWellFormedDescriptor)
{
    UpdateServer server(reply("200 OK", "text/xml", Descriptor));
    UpdaterMachine m(server.url());
    QSignalSpy received(m.state, &StateUpdater::descriptorReceived);
    QSignalSpy failed(m.state, &StateUpdater::checkFailed);
    QSignalSpy finished(m.state, &StateUpdater::checkFinished);
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 5000));
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.at(0).at(0).toByteArray(), Descriptor);
    EXPECT_EQ(failed.count(), 0);
    // The server URL had no path, yet the request asks for the descriptor path. This shows
    // setServer replaces only scheme, host and port.
    EXPECT_TRUE(server.request().startsWith("GET /tyo7files/tallyo/QA/"));
    EXPECT_TRUE(server.request().contains("?OS=mac"));
    EXPECT_TRUE(server.request().contains("User-Agent: tallyo "));
}

// Each case must end with exactly one checkFailed and no descriptor. The cases cover a status
// other than 200, an HTML content type, broken or empty XML, and a body shorter than its
// Content-Length.
TEST(StateUpdater, RefusesErrorPagesAndBrokenDescriptors)
{
    const struct {
        const char *name;
        QByteArray response;
    } cases[] = {
        {"not found page", reply("404 Not Found", "text/html", "<html><body>Not Found</body></html>")},
        {"server error with XML body", reply("500 Internal Server Error", "text/xml", Descriptor)},
        {"HTML page with success status", reply("200 OK", "text/html", "<html><body>Maintenance</body></html>")},
        {"unclosed XML", reply("200 OK", "text/xml", "<?xml version=\"1.0\"?><update><version>7.14")},
        {"empty body", reply("200 OK", "text/xml", "")},
        {"body cut short of its length", reply("200 OK", "text/xml", Descriptor, Descriptor.size() + 200)},
    };
    for (const auto &c : cases) {
        UpdateServer server(c.response);
        UpdaterMachine m(server.url());
        QSignalSpy received(m.state, &StateUpdater::descriptorReceived);
        QSignalSpy failed(m.state, &StateUpdater::checkFailed);
        QSignalSpy finished(m.state, &StateUpdater::checkFinished);
        // checkFinished fires once on failure as well, so it is the signal to wait for before
        // counting the other two.
        ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 5000)) << c.name;
        EXPECT_EQ(received.count(), 0) << c.name;
        EXPECT_EQ(failed.count(), 1) << c.name;
    }
}

TEST(StateUpdater, NoServerListeningCountsAsAFailedCheck)
{
    // Binding a port and closing it again yields a local URL where nothing listens, so the
    // connection is refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    UpdaterMachine m(url);
    QSignalSpy failed(m.state, &StateUpdater::checkFailed);
    ASSERT_TRUE(waitFor([&] { return failed.count() == 1; }, 5000));
}

TEST(StateUpdater, LeavingTheStateAbortsThePendingRequest)
{
    // Without a reply the request stays pending, which gives the transition out of the state
    // something to abort.
    QTcpServer silent; // accepts but never answers
    silent.listen(QHostAddress::LocalHost);
    TallyoVariables variables(nullptr);
    QStateMachine machine;
    auto *updater = new StateUpdater(&variables);
    auto *done = new QFinalState;
    updater->setServer(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort())));
    QAction leave(nullptr);
    updater->addTransition(&leave, &QAction::triggered, done);
    machine.addState(updater);
    machine.addState(done);
    machine.setInitialState(updater);
    QSignalSpy finished(updater, &StateUpdater::checkFinished);
    machine.start();
    // Waiting until the request is pending and the server holds the connection ensures the abort
    // hits a request in flight, not one still to be sent.
    ASSERT_TRUE(waitFor([&] { return updater->isRequestPending() && silent.hasPendingConnections(); }, 5000));
    leave.trigger();
    ASSERT_TRUE(waitFor([&] { return machine.configuration().contains(done); }));
    EXPECT_FALSE(updater->isRequestPending());
    // Lets any queued completion signal arrive before the check that none was emitted.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
}

// A minimal <update/> is accepted. HTML in either letter case, plain text, mismatched tags and
// whitespace only are all rejected.
TEST(StateUpdater, DescriptorCheckTable)
{
    const struct {
        QByteArray body;
        bool accepted;
    } cases[] = {
        {Descriptor, true},
        {"<update/>", true},
        {"<!DOCTYPE html><html><head></head><body></body></html>", false},
        {"<HTML><BODY>x</BODY></HTML>", false},
        {"not xml at all", false},
        {"<update><a></update>", false},
        {"   ", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StateUpdater::isWellFormedDescriptor(c.body), c.accepted) << c.body.constData();
}
