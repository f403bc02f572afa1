// The Controller's course and roster operations over the web-voting and cloud bases.
#include "core/controller.h"

#include "core/actionlist.h"
#include "core/icoresettings.h"
#include "core/ipollingtoolbarstyles.h"
#include "platform/loghandlers.h"
#include "core/sessionsparameters.h"
#include "core/tallyointerface.h"

#include <QAction>
#include <QApplication>

namespace {
// Shows the wait cursor while one base works.
class WaitCursor final
{
public:
    // Setting the cursor on construction and restoring it on destruction brings the cursor back
    // even if a base call throws. Qt stacks override cursors, so nested instances pair up.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is forbidden because two copies would restore the cursor twice for a single set.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
} // namespace

// Out-parameter variant: each web-voting base may fill studentId and the name fields, and a later
// base overwrites what an earlier one wrote. The result is the last base's, or false when there is
// no base.
bool Controller::getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId, QString &lastName,
                                              QString &firstName, QString &middleName, TallyoVuSettings *vuSettings)
{
    TYO7_DEBUG() << "Retrieved web clicker Id " << webClickerId;
    bool result = false;
    for (TallyoInterface *base : qAsConst(webBases)) {
        // A fresh WaitCursor in each iteration shows the wait cursor only while that one base is
        // being asked.
        WaitCursor wait;
        result = base->getRegisteredForWebClickerId(webClickerId, studentId, lastName, firstName, middleName,
                                                    vuSettings);
    }
    return result;
}

// Const-reference variant with the same loop: the details go to each base and nothing is read
// back.
bool Controller::getRegisteredForWebClickerId(const QString &webClickerId, const QString &studentId,
                                              const QString &lastName, const QString &firstName,
                                              const QString &middleName, TallyoVuSettings *vuSettings)
{
    TYO7_DEBUG() << "Retrieved web clicker Id " << webClickerId;
    bool result = false;
    for (TallyoInterface *base : qAsConst(webBases)) {
        WaitCursor wait;
        result = base->getRegisteredForWebClickerId(webClickerId, studentId, lastName, firstName, middleName,
                                                    vuSettings);
    }
    return result;
}

// Shared loop of the course queries. Each base in typed is asked through ask, and the result
// becomes true once any returned course carries the course name from settings. stopAtFirstMatch
// only ends the scan of one list early, and later bases are still asked. Example: lists [A, B] and
// [C] with current name B give courses [A, B, C] and true.
bool Controller::matchCourses(const BaseMap &typed, CourseList &courses, bool stopAtFirstMatch,
                              const std::function<CourseList(TallyoInterface *)> &ask) const
{
    const QString currentName = settings->getCourseName();
    bool result = false;
    for (TallyoInterface *base : typed) {
        WaitCursor wait;
        const CourseList list = ask(base);
        for (const WebServerCourse &course : list) {
            TYO7_DEBUG() << "Course:" << course.m_name;
            TYO7_DEBUG() << "setting course:" << currentName;
            if (course.m_name != currentName)
                continue;
            result = true;
            if (stopAtFirstMatch)
                break;
        }
        // The whole list is appended whether or not it matched, so courses keeps the entries from
        // every base.
        courses.append(list);
    }
    return result;
}

bool Controller::askListCourses(CourseList &courses, QStringList &instrDetails, bool askInstrDetails)
{
    const QString currentName = settings->getCourseName();
    // The lambda captures by reference, which holds because it runs only inside matchCourses while
    // currentName and instrDetails are alive.
    return matchCourses(webBases, courses, false, [&](TallyoInterface *base) {
        return base->askCourseList(currentName, instrDetails, askInstrDetails);
    });
}

bool Controller::askOneCourseInfo(CourseList &courses, QStringList &instrDetails, bool askInstrDetails)
{
    // The web-voting service knows courses by name, not by the local ID.
    const QString currentName = settings->getCourseName();
    return matchCourses(webBases, courses, true, [&](TallyoInterface *base) {
        // The web-voting lookup's error record is discarded, so only the returned list and the
        // name match count.
        ErrResp dropped;
        return base->askOneCourseInfo(currentName, instrDetails, askInstrDetails, dropped);
    });
}

bool Controller::askOneNimboCourseInfo(CourseList &courses, QStringList &instrDetails, ErrResp &resp,
                                       bool askInstrDetails)
{
    // The cloud base is asked by the local course ID, yet matchCourses still decides the result by
    // comparing the returned names with the course name from settings.
    const QString currentId = settings->getCourseId();
    return matchCourses(nimboBases, courses, true, [&](TallyoInterface *base) {
        return base->askOneCourseInfo(currentId, instrDetails, askInstrDetails, resp);
    });
}

// Returns the last cloud base's answer, or false with no cloud base. resp.bErr is only ever set
// here, never cleared, so an error already in the record stays after a successful deletion.
bool Controller::askRequestDeleteNimboCourse(QStringList &instrDetails, ErrResp &resp, bool askInstrDetails)
{
    const QString currentId = settings->getCourseId();
    bool result = false;
    for (TallyoInterface *base : qAsConst(nimboBases)) {
        WaitCursor wait;
        result = base->askRequestDeleteNimboCourse(currentId, instrDetails, askInstrDetails, resp);
    }
    // Nothing was deleted: without a cloud base, or when a base said no
    // without a word in the record. Callers that read only the record must see it.
    if (!result)
        resp.bErr = true;
    return result;
}

QString Controller::askOneNimboCourseRoster(QStringList &instrDetails, bool askInstrDetails, ErrResp &resp)
{
    const QString currentId = settings->getCourseId();
    QString reply;
    for (TallyoInterface *base : qAsConst(nimboBases))
        reply = base->askOneCourseRoster(currentId, instrDetails, askInstrDetails, resp);
    return reply;
}

// Returns the transport of the last cloud base, or nullptr when nimboBases is empty.
QObject *Controller::getNimboCourseRosterHttpTransport()
{
    QObject *transport = nullptr;
    for (TallyoInterface *base : qAsConst(nimboBases))
        transport = base->getCourseRosterHttpTransport();
    return transport;
}

bool Controller::askListNimboCourses(CourseList &courses, QStringList &instrDetails, bool askInstrDetails)
{
    const QString currentName = settings->getCourseName();
    return matchCourses(nimboBases, courses, false, [&](TallyoInterface *base) {
        return base->askCourseList(currentName, instrDetails, askInstrDetails);
    });
}

QObject *Controller::getNimboSessionHttpTransport()
{
    QObject *transport = nullptr;
    for (TallyoInterface *base : qAsConst(nimboBases))
        transport = base->getSessionHttpTransport();
    return transport;
}

// Unlike the other web-voting calls, it concatenates the details from every base in base order
// instead of letting the last base win.
QStringList Controller::askInstrDetails()
{
    QStringList details;
    for (TallyoInterface *base : qAsConst(webBases))
        details << base->askInstrDetails();
    return details;
}

// Names from all the web-voting bases are appended in base order. An empty list means there is no
// base or no base found a name.
QStringList Controller::getUnivList(const QString &postalCode, TallyoVuSettings *vuSettings)
{
    QStringList names;
    for (TallyoInterface *base : qAsConst(webBases)) {
        WaitCursor wait;
        names << base->askUnivList(postalCode, vuSettings);
    }
    return names;
}

QStringList Controller::getUnivList(const QString &postalCode, TallyoNimboSettings *dialog)
{
    Q_UNUSED(postalCode)
    Q_UNUSED(dialog)
    // The cloud service has no postal-code lookup; the wait cursor still
    // shows once per web-voting base, as the older dialog expects.
    for (int i = 0; i < webBases.size(); ++i)
        WaitCursor wait;
    return QStringList();
}

bool Controller::getRegisteredForNimboClickerId(const QString &remoteId, const QString &, const QString &,
                                                const QString &, const QString &, TallyoNimboSettings *)
{
    TYO7_DEBUG() << "Nimbo clicker id:" << remoteId;
    for (int i = 0; i < webBases.size(); ++i)
        WaitCursor wait;
    return false;
}

bool Controller::getRegisteredForNimboClickerId(const QString &remoteId, QString &, QString &, QString &,
                                                QString &, TallyoNimboSettings *)
{
    TYO7_DEBUG() << "Nimbo clicker id:" << remoteId;
    for (int i = 0; i < webBases.size(); ++i)
        WaitCursor wait;
    return false;
}

// Every web-voting base registers the course. The result is the last base's, or false with no
// base.
bool Controller::registerCourse(const QString &courseName)
{
    bool result = false;
    for (TallyoInterface *base : qAsConst(webBases))
        result = base->RegisterInstructor(courseName);
    return result;
}

bool Controller::deleteWebCourse(const QString &courseName)
{
    bool result = false;
    for (TallyoInterface *base : qAsConst(webBases))
        result = base->deleteWebCourse(courseName);
    return result;
}

bool Controller::renameWebCourse(const QString &oldName, const QString &newName)
{
    bool result = false;
    for (TallyoInterface *base : qAsConst(webBases))
        result = base->renameWebCourse(oldName, newName);
    return result;
}

// Chooses the normal or small non-self-paced style from the toolbar size setting, where a non-zero
// size means normal. Without a toolbar nothing happens.
void Controller::startNoneSpp()
{
    if (!toolbar)
        return;
    if (settings->getToolBarSize())
        toolbar->switchNoneSppNormalStyle();
    else
        toolbar->switchNoneSppSmallStyle();
}

// The mode is set even without a toolbar, and before the trigger. QAction::activate(Trigger) emits
// triggered synchronously, so the start/stop action already runs in SelfPacedMode.
void Controller::startSpp()
{
    if (toolbar) {
        if (settings->getToolBarSize())
            toolbar->switchSppNormalStyle();
        else
            toolbar->switchSppSmallStyle();
    }
    sessionsParameters->m_voteMode = SessionsParameters::SelfPacedMode;
    if (actionList)
        actionList->action(ActionList::ActionStartStop)->activate(QAction::Trigger);
}
