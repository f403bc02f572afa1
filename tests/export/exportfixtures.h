#pragma once

#include "export/dlexportdata.h"
#include "export/igradebookexportsource.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "roster/lmsentry.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"
#include "support/tempworkingfolder.h"

#include <QDir>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>

// The gradebook window as the exports see it, with the window's rule for the
// one remote of a student that counts in a session.
class FakeExportSource final : public IGradebookExportSource
{
public:
    clsLectures *exportLectures() const override { return lectures; }
    RemoteIDFileHandler *exportRemoteIdRegistry() const override { return registry; }
    QList<LMSEntry> exportRosterRecords() const override { return roster; }
    QList<QString> exportUnregisteredIds() const override { return shortIds + longIds; }
    QMap<QString, QStringList> exportStudentClickerMap() const override { return {}; }
    QString pickOneClickerIDPerStudent(const QStringList &allIds, const QStringList &distinctIds,
                                       const clsSession *session) const override
    {
        QString shortId;
        QString longId;
        int shortRank = -1;
        int longRank = -1;
        for (const QString &id : distinctIds) {
            const QString key = id.contains(QLatin1Char('#')) ? id : QLatin1Char('#') + id;
            if (!session->studentScores.contains(key))
                continue;
            const int rank = allIds.lastIndexOf(id);
            if (id.size() < 10 && rank > shortRank) {
                shortRank = rank;
                shortId = id;
            } else if (id.size() >= 10 && rank > longRank) {
                longRank = rank;
                longId = id;
            }
        }
        return !shortId.isEmpty() ? shortId : longId;
    }

    clsLectures *lectures = nullptr;
    RemoteIDFileHandler *registry = nullptr;
    QList<LMSEntry> roster;
    QList<QString> shortIds;
    QList<QString> longIds;
};

struct Vote
{
    QString id;     // remote ID without "#"
    QString answer; // A 8 points, B 2.5, C 0, D 1234.5, E 3
    QString loanTo; // student the remote was lent to, or empty
};

inline LMSEntry rosterEntry(const QString &last, const QString &first, const QString &id,
                            const QString &secondId = QString(), const QString &thirdId = QString())
{
    LMSEntry entry;
    entry.surname = last;
    entry.name = first;
    entry.nickname = id;
    entry.internalId = secondId;
    entry.canvasId = thirdId;
    return entry;
}

// A course in a temporary working folder, its session files, registrations
// and roster, and the window the builders read them from.
class ExportCourse
{
public:
    ExportCourse()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(sessionData());
        settings.setCurrentCoursePath(course());
        settings.setLMS(1);
    }
    ~ExportCourse() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    QString course() const { return folder.filePath(QStringLiteral("Classes/Biology 101")); }
    QString sessionData() const { return course() + QStringLiteral("/SessionData"); }

    // One question with one vote per remote; "part" participation points for
    // every voter who answered. fileStamp is yyMMddHHmm.
    void addSession(const QString &fileStamp, const QString &name, const QList<Vote> &votes, double part = 0)
    {
        static const QList<QPair<QString, QString>> kPoints{
            {"a", "8"}, {"b", "2.5"}, {"c", "0"}, {"d", "1234.5"}, {"e", "3"}};
        QString body = QStringLiteral("<p idx=\"1\" qType=\"MC\"");
        for (const auto &response : kPoints) {
            int count = 0;
            for (const Vote &vote : votes)
                count += vote.answer.toLower() == response.first ? 1 : 0;
            body += QStringLiteral(" resp_%1=\"%2||%3\"").arg(response.first).arg(count).arg(response.second);
        }
        body += QStringLiteral(">");
        for (const Vote &vote : votes) {
            body += QStringLiteral("<v id=\"#%1\" ans=\"%2\"").arg(vote.id, vote.answer);
            if (!vote.loanTo.isEmpty())
                body += QStringLiteral(" lto=\"%1\"").arg(vote.loanTo);
            body += QStringLiteral("/>");
        }
        body += QStringLiteral("</p>");
        addRawSession(fileStamp, QStringLiteral("ssnn=\"%1\" minrep=\"1\" part=\"%2\"").arg(name).arg(part), body);
    }

    void addRawSession(const QString &fileStamp, const QString &root, const QString &body)
    {
        folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/L%1.xml").arg(fileStamp),
                         (QStringLiteral("<ssn ") + root + QStringLiteral(">") + body + QStringLiteral("</ssn>\n"))
                             .toUtf8());
    }

    // Lines "#ID","student" of the course's RemoteID.csv.
    void registerRemotes(const QList<QPair<QString, QString>> &pairs)
    {
        QByteArray content;
        for (const auto &pair : pairs)
            content += QStringLiteral("\"#%1\",\"%2\"\n").arg(pair.first, pair.second).toUtf8();
        folder.writeFile(QStringLiteral("Classes/Biology 101/SessionData/RemoteID.csv"), content);
    }

    // Loads sessions and registrations into the window, as its table load does.
    void load()
    {
        lectures = std::make_unique<clsLectures>(course());
        lectures->loadSessions(nullptr);
        registry = std::make_unique<RemoteIDFileHandler>();
        registry->loadRegisteredStudents(course());
        window.lectures = lectures.get();
        window.registry = registry.get();
    }

    // A builder over the loaded window, loaded.
    std::unique_ptr<DLExportData> builder()
    {
        auto built = std::make_unique<DLExportData>(&settings, nullptr, &window);
        built->loadLectures();
        return built;
    }

    TempWorkingFolder folder;
    TallyoSettings settings;
    FakeExportSource window;
    std::unique_ptr<clsLectures> lectures;
    std::unique_ptr<RemoteIDFileHandler> registry;
};

using Table = QMap<int, QStringList>;
