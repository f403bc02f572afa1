// A class session file, as the gradebook reads and scores it and as the
// resume step reads it back into the vote session stack.
#include "fuzzsupport.h"

#include "gradebook/model/clssession.h"
#include "sessionlog/resumesessionparser.h"
#include "settings/tallyosettings.h"
#include "votemodel/votesessionstack.h"
#include "votemodel/votesessionstackprocess.h"

#include <QDir>
#include <QMap>

namespace {

// The course folder, relative to the working folder; both branches use the session file written
// under its SessionData folder.
const QString kCourse = QStringLiteral("Classes/Biology 101");
const QString kName = QStringLiteral("L1309231102.xml");

void readInGradebook(const QString &course, const QString &path)
{
    // The session is built over the written file; the three getters after it run on whatever it
    // made of the file.
    clsSession session(7, path, course, kName);
    (void)session.getPollCount();
    (void)session.getParticipationRequirementSetting();
    (void)session.isSelfPacedPollingSession();
}

void resume(const QString &course)
{
    TallyoSettings settings;
    settings.setCurrentCoursePath(course);
    // Unlike the application's stack, this one gets no vote events, roll-call or base-code models:
    // only the settings, which point at the course.
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    VoteSessionStackProcess process{&stack};
    ResumeSessionParser parser{&settings, &process, &stack};
    QMap<QString, QString> loans;
    // The loans and reason are filled by the parser and then dropped.
    int reason = 0;
    parser.checkForResumeFromXML(course, loans, reason);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Two choices: an odd first byte, 0x05 say (5 % 2 = 1), resumes; an even one reads in the
    // gradebook.
    const FuzzSupport::Split input = FuzzSupport::split(data, size, 2);
    FuzzSupport::remove(QStringLiteral("Classes"));
    const QString path = FuzzSupport::writeFile(kCourse + QStringLiteral("/SessionData/") + kName, input.rest);
    const QString course = FuzzSupport::path(kCourse);
    if (input.choice == 0)
        readInGradebook(course, path);
    else
        resume(course);
    return 0;
}
