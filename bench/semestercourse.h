#pragma once

// The semester the gradebook benchmarks share: 45 session files of 400
// remotes and 20 questions, written by the real session writer; every tenth
// remote is on loan.
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "rollcall/iloanregister.h"
#include "sessionlog/votesessionstackexporter.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <memory>

namespace semesterbench {

constexpr int kDays = 45;
constexpr int kRemotes = 400;
constexpr int kQuestions = 20;

class NoWrites final : public IVoteSessionStackExporter
{
public:
    QString exportData(extensions, const QString &) override { return QString(); }
};

// Every 50th remote is on loan.
class SomeLoans final : public ILoanRegister
{
public:
    bool getRemoteIDTemporaryRegistered(const QString &remoteId, QString &student) override
    {
        const bool lent = remoteId.endsWith(QLatin1String("0"));
        student = lent ? QStringLiteral("student") + remoteId : QString();
        return lent;
    }
};

// A benchmark's course that holds a window must go before the application
// object does, so main() releases it (heldFixture<T>().reset()) rather than
// the exit-time destructors.
template<typename T>
std::unique_ptr<T> &heldFixture()
{
    static std::unique_ptr<T> held;
    return held;
}

template<typename T>
T &fixture()
{
    std::unique_ptr<T> &held = heldFixture<T>();
    if (!held)
        held = std::make_unique<T>();
    return *held;
}

inline std::string remoteOf(int r)
{
    return QStringLiteral("%1").arg(0x10000000 + r * 7, 8, 16).toUpper().toStdString();
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// A 400-student roster and its remote registrations; every tenth remote is
// registered to nobody. With secondRemotes, some students hold two remotes.
inline void writeRoster(const QString &course, bool secondRemotes)
{
    QByteArray roster;
    QByteArray registrations;
    for (int i = 0; i < kRemotes; ++i) {
        roster += QStringLiteral("Surname%1, Name%1, S%1\n").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
        const QByteArray student = QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
        if (i % 10 == 7)
            continue; // unregistered remote
        registrations += "\"#" + QByteArray::fromStdString(remoteOf(i)) + "\",\"" + student + "\"\n";
        if (secondRemotes && i % 40 == 1 && i + 1 < kRemotes)
            registrations += "\"#" + QByteArray::fromStdString(remoteOf(i + 1)) + "\",\"" + student + "\"\n";
    }
    writeBytes(course + QStringLiteral("/roster.txt"), roster);
    writeBytes(course + QStringLiteral("/SessionData/RemoteID.csv"), registrations);
}

inline void pollQuestion(VoteSessionStack &stack, VoteSessionStackProcess &process, int day, int question)
{
    IVoteConstants::VoteMode mode = IVoteConstants::MultipleChoice;
    if (question % 7 == 3)
        mode = IVoteConstants::Numeric;
    else if (question % 7 == 5)
        mode = IVoteConstants::ShortAnswer;
    const VoteSessionID id = stack.newVoteSession(mode, false);
    IVoteSession *session = stack.pointToSession(id);
    session->setVoteStatus(IVoteSession::Running);
    for (int r = 0; r < kRemotes; ++r) {
        if ((r + day + question) % 11 == 0)
            continue; // not answering
        std::string answer(1, char('A' + (r + question) % 5));
        if (mode == IVoteConstants::Numeric)
            answer = std::to_string(3 + (r % 4)) + ".1" + std::to_string(r % 10);
        else if (mode == IVoteConstants::ShortAnswer)
            answer = (r % 3 == 0) ? "Paris" : "Rome";
        session->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), remoteOf(r), answer, mode, 1,
                                         false, false, -1, 0));
    }
    session->setVoteStatus(IVoteSession::Stopping);
    session->setVoteStatus(IVoteSession::Finished);
    if (mode == IVoteConstants::MultipleChoice)
        session->setCorrectAnswer(QStringLiteral("B"));
    else if (mode == IVoteConstants::ShortAnswer)
        session->setCorrectAnswer(QStringLiteral("PARIS"));
    process.storeData(QString());
}

struct Semester
{
    Semester()
    {
        course = folder.filePath(QStringLiteral("Classes/Semester"));
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        TallyoSettings settings;
        settings.setCurrentCoursePath(course);
        VoteSessionStack stack(nullptr, &settings, nullptr, nullptr);
        VoteSessionStackProcess process(&stack);
        NoWrites noWrites;
        SomeLoans loans;
        VoteSessionStackExporter writer(&stack, &process, &settings, &loans);
        for (int day = 0; day < kDays; ++day) {
            process.insertCallback(&noWrites);
            for (int q = 1; q <= kQuestions; ++q)
                pollQuestion(stack, process, day, q);
            const QString name = QStringLiteral("L13%1%2%3").arg(9 + day / 28, 2, 10, QLatin1Char('0'))
                                     .arg(1 + day % 28, 2, 10, QLatin1Char('0'))
                                     .arg(QStringLiteral("1102"));
            files << course + QStringLiteral("/SessionData/") + name + QStringLiteral(".xml");
            writer.exportDataToXML(files.last());
            QFile::remove(course + QStringLiteral("/SessionData/") + name + QStringLiteral(".xraw"));
            bytes += QFileInfo(files.last()).size();
            process.reInit();
            stack.reInit();
        }
        // The first load names each new file once (the writer leaves the
        // name blank); the figures below are those of every later load.
        clsLectures first(course);
        first.loadSessions(nullptr);
        for (clsSession *session : qAsConst(first.sessions))
            session->getSessionName();
    }

    QTemporaryDir folder;
    QString course;
    QStringList files;
    qint64 bytes = 0;
};

// The baseline of the load figures: one thread reads each file whole and
// passes a QXmlStreamReader over it, touching every element name, attribute
// name and value, and keeping nothing. Returns the characters visited.
inline qint64 bareStreamPass(const QStringList &files)
{
    qint64 visited = 0;
    for (const QString &path : files) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(file.readAll());
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            visited += reader.name().size();
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                visited += attribute.name().size() + attribute.value().size();
        }
    }
    return visited;
}

inline Semester &semester()
{
    static Semester s;
    return s;
}

} // namespace semesterbench
