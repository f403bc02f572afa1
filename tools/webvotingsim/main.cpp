// webvotingsim: plays the web-voting service on 127.0.0.1, with students
// answering every poll from their devices.

#include "settings/clsglobalsettingsxml.h"
#include "platform/atomicfilewriter.h"
#include "support/webvotingtestserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <cerrno>

#include <unistd.h>

namespace {

// Shown in --help and in reply to any line that runCommand does not recognise, including a known
// command with the wrong number of words.
const char kCommands[] =
    "Commands on standard input, one a line:\n"
    "  student ID A1,A2,...   a device answering the 1st, 2nd, ... poll of each web session (empty: no answer)\n"
    "  change ID N ANSWER     the device changes its answer to the N-th poll of the latest web session\n"
    "  pings 1,0,1,...        the next pings answer (1) or fail (0)\n"
    "  fail OPERATION [N]     the next N calls (all when N is missing, none when 0) of an operation fail\n"
    "  status                 web sessions and their polls\n"
    "  quit                   stop\n";

// One stream on standard output, made on first use and shared by every reply; runCommand flushes
// it after each line so a driving process sees the reply at once.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Points a working folder at the simulator: the web-voting configuration
// file names it and holds the account, and cloud polling is off.
bool configureWorkingFolder(const QString &folder, const QString &endpoint, const QString &email,
                            const QString &password)
{
    // mkpath also succeeds when Resources already exists.
    if (!QDir(folder).mkpath(QStringLiteral("Resources")))
        return false;
    // The endpoint is written as it is, and the account's address and password in Base64; the
    // remaining attributes are fixed text.
    const QByteArray config =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WebVotingRoot>\n  <HostDetails wsHost=\""
        + endpoint.toUtf8()
        + "\" wsNameSpace=\"\" AutoSave=\"True\" ShowRemoteOption=\"True\" AuthFlag=\"True\" "
          "AuthUsr=\"d2ViY2xpY2tlcg==\" AuthPwd=\"I2UwYjcxZmQ5YzJlOEA=\" SatUnivName=\"\" SatZipCode=\"\" "
          "SatLastIndex=\"\"/>\n  <InstDetails UserName=\""
        + email.toUtf8().toBase64() + "\" Pwd=\"" + password.toUtf8().toBase64()
        + "\" AutoSave=\"True\"/>\n</WebVotingRoot>\n";
    // Written with owner-only permissions, since the file holds the account's password.
    if (!AtomicFileWriter::write(folder + QStringLiteral("/Resources/Web_Voting_Config.xml"), config,
                                 AtomicFileWriter::ownerOnly()))
        return false;

    // setting_FilePath is used relative to the current folder, so the folder becomes current for
    // these steps and the previous one is restored before returning.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    if (!QFile::exists(clsGlobalSettingsXml::setting_FilePath))
        clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
    QFile file(clsGlobalSettingsXml::setting_FilePath);
    QString text;
    // An unreadable file leaves text empty; then nothing is rewritten and the function still
    // succeeds.
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        text = QString::fromUtf8(data.constData(), data.size());
    }
    file.close();
    // Only the first "<enabled>true</enabled>" after the <NIMBO> tag changes; with no tag or no
    // such flag, the file stays as it is.
    const int group = text.indexOf(QStringLiteral("<NIMBO>"));
    const int at = group < 0 ? -1 : text.indexOf(QStringLiteral("<enabled>true</enabled>"), group);
    bool ok = true;
    if (at >= 0) {
        // 23 is the length of "<enabled>true</enabled>": 9 for the opening tag, 4 for true and 10
        // for the closing tag.
        text.replace(at, 23, QStringLiteral("<enabled>false</enabled>"));
        ok = bool(AtomicFileWriter::write(QDir::current().filePath(clsGlobalSettingsXml::setting_FilePath),
                                          text.toUtf8()));
    }
    QDir::setCurrent(previous);
    return ok;
}

// Splits the answers at commas, so "A,,C" gives an empty second answer, which means no answer to
// the second poll; the echoed line confirms the device to whoever drives the tool.
void addStudent(WebVotingTestServer &server, const QString &id, const QString &answers)
{
    server.addSimulatedStudent(id, answers.split(QLatin1Char(',')));
    out() << "student " << id << " answers " << answers << Qt::endl;
}

void runCommand(WebVotingTestServer &server, const QString &line)
{
    // Words are split on runs of spaces, so a blank line gives no words and no output.
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    const QString command = words.first();
    if (command == QLatin1String("quit")) {
        QCoreApplication::quit();
    } else if (command == QLatin1String("student") && words.size() == 3) {
        addStudent(server, words.at(1), words.at(2));
    } else if (command == QLatin1String("change") && words.size() == 4) {
        // A non-numeric poll number becomes 0 through toInt; in every case one reply line tells
        // whether the change was made.
        const bool done = server.changeAnswer(words.at(1), words.at(2).toInt(), words.at(3));
        out() << (done ? "changed" : "no such poll") << Qt::endl;
    } else if (command == QLatin1String("pings") && words.size() == 2) {
        QList<bool> script;
        // Any entry other than 0 counts as an answer, so "1,x,0" gives answer, answer, fail.
        for (const QString &entry : words.at(1).split(QLatin1Char(',')))
            script << (entry.trimmed() != QLatin1String("0"));
        server.setPingScript(script);
    } else if (command == QLatin1String("fail") && words.size() >= 2) {
        // A missing count is passed as -1, the all-calls case; a non-numeric count becomes 0.
        server.failOperation(words.at(1), words.size() > 2 ? words.at(2).toInt() : -1);
    } else if (command == QLatin1String("status")) {
        // One line for each open session, listing the indexes of its started polls.
        for (const QString &session : server.openSessions()) {
            QStringList polls;
            for (int idx : server.startedPolls(session))
                polls << QString::number(idx);
            out() << session << ": polls " << polls.join(QLatin1Char(' ')) << Qt::endl;
        }
    } else {
        out() << kCommands;
    }
    out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays the web-voting service on 127.0.0.1 (plain HTTP) with students answering from "
                       "their devices.\n\n")
        + QLatin1String(kCommands));
    parser.addHelpOption();
    const QCommandLineOption emailOption(QStringLiteral("email"), QStringLiteral("The instructor's account."),
                                         QStringLiteral("address"), QStringLiteral("instructor@example.edu"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("The account's password."),
                                            QStringLiteral("text"), QStringLiteral("tallyo"));
    const QCommandLineOption courseOption(QStringLiteral("course"),
                                          QStringLiteral("A course the service lists (repeatable)."),
                                          QStringLiteral("name"));
    const QCommandLineOption studentOption(
        QStringLiteral("student"), QStringLiteral("A device and its answers to the polls in order (repeatable)."),
        QStringLiteral("id:A,B,..."));
    const QCommandLineOption folderOption(QStringLiteral("working-folder"),
                                          QStringLiteral("Point this Tallyo working folder at the simulator."),
                                          QStringLiteral("folder"));
    parser.addOptions({emailOption, passwordOption, courseOption, studentOption, folderOption});
    // process handles --help and bad options itself and exits before the server starts.
    parser.process(app);

    WebVotingTestServer server(WebVotingTestServer::Mode::PlainHttp);
    if (!server.listen()) {
        out() << "could not listen on 127.0.0.1" << Qt::endl;
        return 1;
    }
    WebVotingTestServer::Account account;
    account.email = parser.value(emailOption);
    account.password = parser.value(passwordOption);
    account.firstName = QStringLiteral("Ada");
    account.lastName = QStringLiteral("Lovelace");
    // Each course gets the same fixed codes and the university code 12345, which matches the
    // university added just below.
    for (const QString &course : parser.values(courseOption))
        account.courses.append({course, QStringLiteral("000000"), QStringLiteral("000000"),
                                QStringLiteral("State University"), QStringLiteral("12345")});
    server.addAccount(account);
    server.addUniversity(QStringLiteral("12345"), QStringLiteral("State University"));
    // The text before the first colon is the device ID and everything after it is the answers, so
    // dev-1:A,B gives dev-1 and A,B; without a colon the answers are empty.
    for (const QString &student : parser.values(studentOption))
        addStudent(server, student.section(QLatin1Char(':'), 0, 0), student.section(QLatin1Char(':'), 1));

    // This line carries the address the client must use; the lines for any --student options come
    // before it.
    out() << "wsHost: " << server.endpoint() << Qt::endl;
    if (parser.isSet(folderOption)) {
        const QString folder = QDir(parser.value(folderOption)).absolutePath();
        if (!configureWorkingFolder(folder, server.endpoint(), account.email, account.password)) {
            out() << "could not write the configuration files in " << folder << Qt::endl;
            return 1;
        }
        out() << "working folder " << folder << " points at the simulator; cloud polling is off" << Qt::endl;
    }
    out().flush();

    // Commands are read straight from the descriptor: a buffered stream would
    // keep lines written together until more input arrives, so a change meant
    // for one poll would run in the next.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Bytes already read that do not yet end in a line end, kept between notifications.
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // An interrupted or not-yet-ready read is left for the next notification.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n > 0)
            pending.append(buffer, int(n));
        // Every complete line in the buffer runs before this notification returns, so commands
        // written together run in the order they were written.
        for (int end; (end = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            runCommand(server, QString::fromUtf8(line).trimmed());
        }
        // Zero is the end of input, and any other error ends reading too; the notifier is disabled
        // so it stops firing on the finished descriptor.
        if (n <= 0) {
            // End of input: a last line without its line end still counts.
            input.setEnabled(false);
            // Runs even when the leftover text is empty, which runCommand ignores.
            runCommand(server, QString::fromUtf8(pending).trimmed());
            pending.clear();
        }
    });
    // The loop keeps serving after the end of input; only the quit command calls
    // QCoreApplication::quit.
    return app.exec();
}
