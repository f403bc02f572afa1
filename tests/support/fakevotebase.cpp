/*
 * Implements the test vote base: the overrides store their arguments in the public m_last members,
 * record their operation name in m_calls and answer from fields the test set beforehand. Cloud
 * operations go through cloudReply, which lets per-operation entries in m_replies and m_errors
 * take the place of the shared m_replyText and m_errorToReport. The session methods keep the last
 * session pointer so closeSession can read its status.
 */
#include "support/fakevotebase.h"

#include "votemodel/ivotesessionmutators.h"

FakeVoteBase::FakeVoteBase(int baseType, QObject *parent)
    : TallyoInterface(baseType, parent)
{
}

// Every operation passes through here, so m_boolResult is also the answer of each bool operation
// that returns record's result.
bool FakeVoteBase::record(const QString &operation)
{
    m_calls << operation;
    return m_boolResult;
}

// An entry in m_errors wins over m_reportError, and with neither, resp is left as the caller
// passed it. For example, if m_errors holds login and m_reportError is false, login still fails
// with that entry while other calls do not.
QString FakeVoteBase::cloudReply(const QString &operation, ErrResp &resp)
{
    record(operation);
    if (m_errors.contains(operation))
        resp = m_errors.value(operation);
    else if (m_reportError)
        resp = m_errorToReport;
    return m_replies.contains(operation) ? m_replies.value(operation) : m_replyText;
}

BaseSessionID FakeVoteBase::openSession(const QString &courseName, const QString &courseId,
                                        const QUuid &sessionUuid, ErrResp &resp)
{
    record("openSession");
    m_lastCourseName = courseName;
    m_lastCourseId = courseId;
    m_lastSessionUuid = sessionUuid;
    // Only the shared error applies here, and m_errors is not consulted.
    if (m_reportError)
        resp = m_errorToReport;
    return m_sessionReply;
}

bool FakeVoteBase::startVotes(IVoteSessionMutators *session, const BaseIdx &, SessionsParameters *params)
{
    m_lastSession = session;
    m_lastParams = params;
    // The status is read before the call is recorded, and a null session gives -1.
    m_statusAtStart = session ? session->getVoteStatus() : -1;
    return record("startVotes");
}

bool FakeVoteBase::sendScreenshot(IVoteSessionMutators *session, const BaseIdx &, SessionsParameters *params)
{
    m_lastSession = session;
    m_lastParams = params;
    return record("sendScreenshot");
}

bool FakeVoteBase::stopVotes(IVoteSessionMutators *session, const BaseIdx &, SessionsParameters *params)
{
    m_lastSession = session;
    m_lastParams = params;
    // The call is recorded before the hook runs, so a throwing hook still leaves stopVotes in
    // calls. The result is returned only if the hook returns.
    record("stopVotes");
    if (m_onStopVotes)
        m_onStopVotes();
    return m_boolResult;
}

bool FakeVoteBase::startCaptureBaseCode(IVoteSessionMutators *session, const BaseIdx &, SessionsParameters *params)
{
    m_lastSession = session;
    m_lastParams = params;
    return record("startCaptureBaseCode");
}

void FakeVoteBase::closeSession(ErrResp &)
{
    record("closeSession");
    // Reads the status of the last session that startVotes, sendScreenshot, stopVotes or
    // startCaptureBaseCode received, or -1 if none did.
    m_statusAtClose = m_lastSession ? m_lastSession->getVoteStatus() : -1;
}

void FakeVoteBase::printToScreenDevice(const QString &text, const int &line)
{
    record("printToScreenDevice");
    m_lastPrintedText = text;
    m_lastPrintedLine = line;
}

bool FakeVoteBase::setInstructorId(std::string instructorId)
{
    m_lastInstructorId = instructorId;
    return record("setInstructorId");
}

bool FakeVoteBase::setWelcomeMessage(std::string welcome)
{
    m_lastWelcome = welcome;
    return record("setWelcomeMessage");
}

bool FakeVoteBase::changeFrequencies(unsigned char first, unsigned char second, std::string instructorId)
{
    m_lastFirst = first;
    m_lastSecond = second;
    // Shares m_lastInstructorId with setInstructorId, so tests see whichever of the two was called
    // last.
    m_lastInstructorId = instructorId;
    return record("changeFrequencies");
}

void FakeVoteBase::soundFrequencies(unsigned int scanSeconds, unsigned char first, unsigned char second,
                                    bool noFirmwareVersion, bool scan)
{
    record("soundFrequencies");
    m_lastScanSeconds = scanSeconds;
    // m_lastFirst and m_lastSecond are shared with changeFrequencies.
    m_lastFirst = first;
    m_lastSecond = second;
    m_lastNoFirmware = noFirmwareVersion;
    m_lastScan = scan;
}

QString FakeVoteBase::login(const QString &email, const QString &password, ErrResp &resp)
{
    m_lastEmail = email;
    m_lastPassword = password;
    return cloudReply("login", resp);
}

QString FakeVoteBase::instructorAccountCreation(const QUuid &, const QString &, const QString &, const QString &,
                                                const QString &email, const QString &password, ErrResp &resp)
{
    m_lastEmail = email;
    m_lastPassword = password;
    return cloudReply("instructorAccountCreation", resp);
}

QString FakeVoteBase::keepConnectionAlive(const QString &email, const QString &password, ErrResp &resp)
{
    m_lastEmail = email;
    m_lastPassword = password;
    return cloudReply("keepConnectionAlive", resp);
}

QJsonArray FakeVoteBase::getCourseDisciplines(ErrResp &resp)
{
    cloudReply("getCourseDisciplines", resp);
    return m_disciplines;
}

bool FakeVoteBase::getRegisteredForWebClickerId(const QString &webClickerId, QString &studentId,
                                                QString &lastName, QString &firstName, QString &middleName,
                                                TallyoVuSettings *)
{
    m_lastText = webClickerId;
    // The student id carries the base index, so a test with several bases can tell which one
    // answered; an index of 2 gives student-2.
    studentId = QStringLiteral("student-%1").arg(getBaseIdx());
    lastName = QStringLiteral("Last");
    firstName = QStringLiteral("First");
    middleName = QString();
    return record("getRegisteredForWebClickerId");
}

bool FakeVoteBase::getRegisteredForWebClickerId(const QString &webClickerId, const QString &, const QString &,
                                                const QString &, const QString &, TallyoVuSettings *)
{
    m_lastText = webClickerId;
    // The suffix tells this overload apart from the one that fills in the names.
    return record("getRegisteredForWebClickerId(match)");
}

CourseList FakeVoteBase::askCourseList(const QString &courseName, QStringList &instrDetails, bool askInstrDetails)
{
    record("askCourseList");
    m_lastCourseName = courseName;
    // The scripted list is appended to whatever instrDetails already holds, not assigned, and only
    // when asked for.
    if (askInstrDetails)
        instrDetails << m_stringList;
    return m_courses;
}

CourseList FakeVoteBase::askOneCourseInfo(const QString &courseId, QStringList &instrDetails,
                                          bool askInstrDetails, ErrResp &resp)
{
    // Only the error side of cloudReply matters here, and its reply text is dropped.
    cloudReply("askOneCourseInfo", resp);
    m_lastCourseId = courseId;
    if (askInstrDetails)
        instrDetails << m_stringList;
    return m_courses;
}

QString FakeVoteBase::askOneCourseRoster(const QString &courseId, QStringList &, bool, ErrResp &resp)
{
    m_lastCourseId = courseId;
    return cloudReply("askOneCourseRoster", resp);
}

bool FakeVoteBase::askRequestDeleteNimboCourse(const QString &courseId, QStringList &, bool, ErrResp &resp)
{
    m_lastCourseId = courseId;
    cloudReply("askRequestDeleteNimboCourse", resp);
    return m_boolResult;
}

QStringList FakeVoteBase::askUnivList(const QString &postalCode, TallyoVuSettings *)
{
    m_lastText = postalCode;
    record("askUnivList");
    return m_stringList;
}

bool FakeVoteBase::RegisterInstructor(const QString &courseName)
{
    m_lastCourseName = courseName;
    return record("RegisterInstructor");
}

bool FakeVoteBase::deleteWebCourse(const QString &courseName)
{
    m_lastCourseName = courseName;
    return record("deleteWebCourse");
}

bool FakeVoteBase::renameWebCourse(const QString &oldName, const QString &newName)
{
    m_lastCourseName = oldName;
    m_lastText = newName;
    return record("renameWebCourse");
}

QString FakeVoteBase::createWebCourse(WebServerCourse &course, ErrResp &resp)
{
    m_lastCourseName = course.m_name;
    // m_lastCourse keeps the course as it arrived, before any id is written into it.
    m_lastCourse = course;
    // The reply is taken first so that resp is already set when the id is decided. A course
    // without an id gets m_createdCourseId only when no error was reported.
    const QString reply = cloudReply("createWebCourse", resp);
    if (course.m_id.isNull() && !resp.bErr)
        course.m_id = m_createdCourseId;
    return reply;
}

bool FakeVoteBase::searchInstitutions(QJsonObject &result, const QString &text, ErrResp &resp)
{
    m_lastText = text;
    cloudReply("searchInstitutions", resp);
    // The base key is inserted first, so a base key in m_searchResult overrides it.
    result.insert(QStringLiteral("base"), getBaseIdx());
    for (auto it = m_searchResult.constBegin(); it != m_searchResult.constEnd(); ++it)
        result.insert(it.key(), it.value());
    return m_boolResult;
}

QString FakeVoteBase::getInstructorProfile(QJsonObject &profile, ErrResp &resp)
{
    profile.insert(QStringLiteral("base"), getBaseIdx());
    return cloudReply("getInstructorProfile", resp);
}

QString FakeVoteBase::setInstructorProfile(QJsonObject &profile, ErrResp &resp)
{
    // A later call of the same operation replaces the stored object.
    m_sentObjects.insert(QStringLiteral("setInstructorProfile"), profile);
    return cloudReply("setInstructorProfile", resp);
}

QString FakeVoteBase::passwordReset(QJsonObject &request, ErrResp &resp)
{
    m_sentObjects.insert(QStringLiteral("passwordReset"), request);
    return cloudReply("passwordReset", resp);
}

QString FakeVoteBase::updatePassword(QJsonObject &request, ErrResp &resp)
{
    m_sentObjects.insert(QStringLiteral("updatePassword"), request);
    return cloudReply("updatePassword", resp);
}

QString FakeVoteBase::sendCorrectAnswer(const QString &answer, const VoteSessionID &, QUuid sessionUuid,
                                        NimboQuestion *, bool)
{
    m_lastText = answer;
    m_lastSessionUuid = sessionUuid;
    record("sendCorrectAnswer");
    // This does not go through cloudReply, so it returns m_replyText even when m_replies has an
    // entry for this operation, and it writes no error.
    return m_replyText;
}

QString FakeVoteBase::sendDeleteQuestion(NimboQuestion *, ErrResp &resp)
{
    return cloudReply("sendDeleteQuestion", resp);
}

QString FakeVoteBase::sendDeleteSession(QUuid sessionUuid, ErrResp &resp)
{
    m_lastSessionUuid = sessionUuid;
    return cloudReply("sendDeleteSession", resp);
}

bool FakeVoteBase::checkNetworkConnectionWithServer(const QString &courseName, bool)
{
    record("checkNetworkConnectionWithServer");
    m_lastCourseName = courseName;
    // Answers are consumed in order. With true then false queued, checks return true, then false,
    // then false from then on.
    return m_networkAnswers.isEmpty() ? false : m_networkAnswers.takeFirst();
}

bool FakeVoteBase::checkVuSession(const QString &courseName)
{
    m_lastCourseName = courseName;
    record("checkVuSession");
    return m_vuSessionResult;
}

QString FakeVoteBase::createInstructorRegistrationRecord(const QJsonObject &, const QString &text, bool,
                                                         ErrResp &resp, bool)
{
    m_lastText = text;
    return cloudReply("createInstructorRegistrationRecord", resp);
}

QString FakeVoteBase::updateInstructorRegistrationRecord(const QJsonObject &, const QString &text, bool,
                                                         ErrResp &resp, bool)
{
    m_lastText = text;
    return cloudReply("updateInstructorRegistrationRecord", resp);
}

QString FakeVoteBase::getInstructorRegistrationServerTime(QJsonObject &, bool, ErrResp &resp, bool)
{
    return cloudReply("getInstructorRegistrationServerTime", resp);
}
