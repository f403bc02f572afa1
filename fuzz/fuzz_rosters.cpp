// Roster files of every layout (General, ANGEL, Blackboard, Canvas,
// Desire2Learn, Moodle, Sakai) as the course reads them, and the course's
// RemoteID.csv registrations.
#include "fuzzsupport.h"

#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"

namespace {

const QString kCourse = QStringLiteral("Classes/Biology 101");

void readRemoteIds(const QString &course, const QByteArray &bytes)
{
    FuzzSupport::writeFile(kCourse + QStringLiteral("/SessionData/RemoteID.csv"), bytes);
    RemoteIDFileHandler handler;
    handler.loadRegisteredStudents(course);
    (void)handler.ifClickerIDAlreadyRegistered(QStringLiteral("1A2B3C8D"));
    QStringList remotes;
    (void)handler.checkStudentAlreadyHasRemote(QStringLiteral("jdoe"), remotes);
}

void readRoster(const QString &course, unsigned int type, const QByteArray &bytes)
{
    FuzzSupport::writeFile(kCourse + QLatin1Char('/') + LMSManagement::getFileName(type), bytes);
    LMSManagement management(type);
    management.parseFile(course);
    LMSManagement::updateLoanClickerStudentList(course, type);
    (void)LMSManagement::getLoanClickerStudentsList();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // 0: RemoteID.csv; 1 to 7: the roster layouts by type number.
    const FuzzSupport::Split input = FuzzSupport::split(data, size, 8);
    FuzzSupport::remove(QStringLiteral("Classes"));
    const QString course = FuzzSupport::path(kCourse);
    if (input.choice == 0)
        readRemoteIds(course, input.rest);
    else
        readRoster(course, unsigned(input.choice), input.rest);
    return 0;
}
