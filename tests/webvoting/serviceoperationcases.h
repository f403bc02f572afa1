// Every operation of the web-voting service description, one row each: its
// request fields in order and a call through the generated proxy, either the
// first set of methods or the twin set (operation + "_").
#pragma once

#include "WebVotingServiceVuTestServiceSoapProxy.h"

#include <QStringList>

#include <functional>
#include <string>

// One service operation for a table-driven test. It holds the operation's name, the ordered
// request fields a caller must fill, and a callable that builds the generated request, sends it
// through the proxy and reduces the outcome to one int. Callers pair fields with values by index,
// so values[i] is the text for fields[i]. The callable reads values only by those same indices,
// and nothing checks that the two lists line up.
struct ServiceOperationCase
{
    // The plain operation name as it appears in the service description. For EditProfile_Student
    // it differs from the generated C++ identifier, which spells the underscore as _USCORE, so
    // code that looks up rows must use this string and not the proxy method name.
    const char *operation;
    // The "int:" prefix is a marker for callers only, and in this table only SetAnswerSrv carries
    // it. The callables never parse these names; each one converts its values by fixed index.
    QStringList fields;   // element names in order; an int field is written "int:name"
    // Calls the operation with the given field values; 0 when a Result came back.
    std::function<int(WebVotingServiceVuTest::ServiceSoapProxy &, const char *endpoint, const QStringList &, bool twin)> call;
};

// Converts value i to a std::string in a local named v<i> and points the request member at that
// local. The local lives until the enclosing lambda returns, so the pointer stays valid through
// the proxy call that TALLYO_CALL makes later in the same body. Pasting the index into the local's
// name lets several fields share one lambda, but using the same index twice in one body would
// redeclare v<i> and fail to compile. The member name is pasted verbatim, so it must match the
// generated request struct exactly. values.at(i) needs i below values.size().
#define TALLYO_STRING_FIELD(name, i) std::string v##i = values.at(i).toStdString(); request.name = &v##i;
// Picks the twin method (name plus "_") when twin is true and the plain one otherwise. Both get
// the endpoint, a null second argument, the request's address and the response by reference. Any
// code other than SOAP_OK is returned unchanged. On SOAP_OK the result is 0 if
// response.<method>Result is non-null and -1 if it is null: a reply that parses but carries no
// Result element gives -1. Because the macro declares code and returns, it must be the last
// statement of a lambda and may appear only once per body.
#define TALLYO_CALL(op, method) \
    int code = twin ? proxy.method##_(endpoint, nullptr, &request, response) : proxy.method(endpoint, nullptr, &request, response); \
    return code != SOAP_OK ? code : (response.method##Result ? 0 : -1);

// Builds the whole table anew on each call and returns it by value, so callers can keep or change
// their copy freely. Every lambda captures nothing and creates its request and response as stack
// locals. Each invocation therefore starts from default-constructed structs and carries no state
// into the next, and any row can be called many times, with or without twin, in any order.
inline QList<ServiceOperationCase> serviceOperationCases()
{
    using namespace WebVotingServiceVuTest;
    // Each row's name is distinct from every other, so a search by name finds at most one row. The
    // rows are appended in a fixed order that mirrors the sequence written out here.
    QList<ServiceOperationCase> cases;
    // The first four rows have empty field lists. A caller passes an empty values list, and the
    // request struct is sent exactly as default-constructed.
    cases.append({"GetServerTimewm", {},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetServerTimewm request;
                      _WebVotingServiceVuTest1__GetServerTimewmResponse response;
                      // Q_UNUSED keeps the shared signature while silencing the unused-parameter
                      // warning; any values a caller passes anyway are ignored.
                      Q_UNUSED(values);
                      // With twin true this expands to proxy.GetServerTimewm_(endpoint, nullptr,
                      // &request, response). It yields 0 only when the call returns SOAP_OK and
                      // GetServerTimewmResult comes back non-null.
                      TALLYO_CALL(GetServerTimewm, GetServerTimewm)
                  }});
    cases.append({"GetServerTimeMAC", {},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetServerTimeMAC request;
                      _WebVotingServiceVuTest1__GetServerTimeMACResponse response;
                      Q_UNUSED(values);
                      TALLYO_CALL(GetServerTimeMAC, GetServerTimeMAC)
                  }});
    cases.append({"PingWS", {},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__PingWS request;
                      _WebVotingServiceVuTest1__PingWSResponse response;
                      Q_UNUSED(values);
                      TALLYO_CALL(PingWS, PingWS)
                  }});
    cases.append({"PingDB", {},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__PingDB request;
                      _WebVotingServiceVuTest1__PingDBResponse response;
                      Q_UNUSED(values);
                      TALLYO_CALL(PingDB, PingDB)
                  }});
    // The lowercase names country and identifier are pasted straight into request.country and
    // request.identifier, so they follow the generated struct's spelling rather than the pVar
    // pattern most rows use.
    cases.append({"GetTax", {"country", "identifier"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetTax request;
                      _WebVotingServiceVuTest1__GetTaxResponse response;
                      // Index 0 fills country and index 1 fills identifier. For values {"US",
                      // "X1"} the locals are v0 = "US" and v1 = "X1", and the request points at
                      // each of them.
                      TALLYO_STRING_FIELD(country, 0)
                      TALLYO_STRING_FIELD(identifier, 1)
                      TALLYO_CALL(GetTax, GetTax)
                  }});
    // This row and the next two each take one string field, so they need a values list of at least
    // one entry.
    cases.append({"GetRegisteredForZipMAC", {"pVarZipCode"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetRegisteredForZipMAC request;
                      _WebVotingServiceVuTest1__GetRegisteredForZipMACResponse response;
                      TALLYO_STRING_FIELD(pVarZipCode, 0)
                      TALLYO_CALL(GetRegisteredForZipMAC, GetRegisteredForZipMAC)
                  }});
    cases.append({"GetRegisteredStudentReport", {"pVarValidateEmailID"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetRegisteredStudentReport request;
                      _WebVotingServiceVuTest1__GetRegisteredStudentReportResponse response;
                      TALLYO_STRING_FIELD(pVarValidateEmailID, 0)
                      TALLYO_CALL(GetRegisteredStudentReport, GetRegisteredStudentReport)
                  }});
    cases.append({"GetRegisteredForClickerMAC", {"pVarClickerID"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetRegisteredForClickerMAC request;
                      _WebVotingServiceVuTest1__GetRegisteredForClickerMACResponse response;
                      TALLYO_STRING_FIELD(pVarClickerID, 0)
                      TALLYO_CALL(GetRegisteredForClickerMAC, GetRegisteredForClickerMAC)
                  }});
    // Two fields, in the order clicker ID then zip code. A values list such as {"C7", "30301"}
    // sets pVarClickerID to "C7" and pVarZipCode to "30301".
    cases.append({"GetRegisteredStudentMAC", {"pVarClickerID", "pVarZipCode"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetRegisteredStudentMAC request;
                      _WebVotingServiceVuTest1__GetRegisteredStudentMACResponse response;
                      TALLYO_STRING_FIELD(pVarClickerID, 0)
                      TALLYO_STRING_FIELD(pVarZipCode, 1)
                      TALLYO_CALL(GetRegisteredStudentMAC, GetRegisteredStudentMAC)
                  }});
    // Header first, then detail. Both are single strings passed through unchanged, with no parsing
    // or splitting here.
    cases.append({"RegisterInstructor", {"pVarCourseHdr", "pVarCourseDtl"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__RegisterInstructor request;
                      _WebVotingServiceVuTest1__RegisterInstructorResponse response;
                      TALLYO_STRING_FIELD(pVarCourseHdr, 0)
                      TALLYO_STRING_FIELD(pVarCourseDtl, 1)
                      TALLYO_CALL(RegisterInstructor, RegisterInstructor)
                  }});
    cases.append({"GetUnivMAC", {"pVarZipCode"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetUnivMAC request;
                      _WebVotingServiceVuTest1__GetUnivMACResponse response;
                      TALLYO_STRING_FIELD(pVarZipCode, 0)
                      TALLYO_CALL(GetUnivMAC, GetUnivMAC)
                  }});
    // Votes travel as one string in pVarVotes. The lambda does not split or check it, so whatever
    // the caller supplies at index 2 is sent as-is.
    cases.append({"SendMultipleVotesMAC", {"pVarSessionID", "pVarQuestionID", "pVarVotes"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__SendMultipleVotesMAC request;
                      _WebVotingServiceVuTest1__SendMultipleVotesMACResponse response;
                      TALLYO_STRING_FIELD(pVarSessionID, 0)
                      TALLYO_STRING_FIELD(pVarQuestionID, 1)
                      TALLYO_STRING_FIELD(pVarVotes, 2)
                      TALLYO_CALL(SendMultipleVotesMAC, SendMultipleVotesMAC)
                  }});
    // GetUnivPC, GetUnivMAC and GetInstRegUniv share the same single pVarZipCode field but map to
    // separate request types and proxy methods.
    cases.append({"GetUnivPC", {"pVarZipCode"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetUnivPC request;
                      _WebVotingServiceVuTest1__GetUnivPCResponse response;
                      TALLYO_STRING_FIELD(pVarZipCode, 0)
                      TALLYO_CALL(GetUnivPC, GetUnivPC)
                  }});
    cases.append({"CheckForInterloper", {"pVarUserName"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__CheckForInterloper request;
                      _WebVotingServiceVuTest1__CheckForInterloperResponse response;
                      TALLYO_STRING_FIELD(pVarUserName, 0)
                      TALLYO_CALL(CheckForInterloper, CheckForInterloper)
                  }});
    // RegisterStudent, RegisterStudentInApp and EditProfile_Student all take one
    // pVarStudentDetails string, so a test can feed the same value to all three.
    cases.append({"RegisterStudent", {"pVarStudentDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__RegisterStudent request;
                      _WebVotingServiceVuTest1__RegisterStudentResponse response;
                      TALLYO_STRING_FIELD(pVarStudentDetails, 0)
                      TALLYO_CALL(RegisterStudent, RegisterStudent)
                  }});
    cases.append({"RegisterStudentInApp", {"pVarStudentDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__RegisterStudentInApp request;
                      _WebVotingServiceVuTest1__RegisterStudentInAppResponse response;
                      TALLYO_STRING_FIELD(pVarStudentDetails, 0)
                      TALLYO_CALL(RegisterStudentInApp, RegisterStudentInApp)
                  }});
    // The operation string keeps the plain underscore, while the generated request, response and
    // method use _USCORE. Only TALLYO_CALL's second argument is pasted, so the twin call becomes
    // EditProfile_USCOREStudent_ and success is read from EditProfile_USCOREStudentResult.
    cases.append({"EditProfile_Student", {"pVarStudentDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__EditProfile_USCOREStudent request;
                      _WebVotingServiceVuTest1__EditProfile_USCOREStudentResponse response;
                      TALLYO_STRING_FIELD(pVarStudentDetails, 0)
                      TALLYO_CALL(EditProfile_Student, EditProfile_USCOREStudent)
                  }});
    cases.append({"GetInstRegUniv", {"pVarZipCode"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetInstRegUniv request;
                      _WebVotingServiceVuTest1__GetInstRegUnivResponse response;
                      TALLYO_STRING_FIELD(pVarZipCode, 0)
                      TALLYO_CALL(GetInstRegUniv, GetInstRegUniv)
                  }});
    // Email, password and course name at indices 0, 1 and 2. The MAC variant below uses the same
    // three fields in the same order.
    cases.append({"DelCourseSrv", {"pVarInstEmail", "pVarPassword", "pVarCourseName"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__DelCourseSrv request;
                      _WebVotingServiceVuTest1__DelCourseSrvResponse response;
                      TALLYO_STRING_FIELD(pVarInstEmail, 0)
                      TALLYO_STRING_FIELD(pVarPassword, 1)
                      TALLYO_STRING_FIELD(pVarCourseName, 2)
                      TALLYO_CALL(DelCourseSrv, DelCourseSrv)
                  }});
    // Four string fields. Index 3 carries the new name, so a values list of {"mail", "p", "Old",
    // "New"} renames course "Old" to "New".
    cases.append({"RenCourseSrv", {"pVarInstEmail", "pVarPassword", "pVarCourseName", "pVarCourseNewName"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__RenCourseSrv request;
                      _WebVotingServiceVuTest1__RenCourseSrvResponse response;
                      TALLYO_STRING_FIELD(pVarInstEmail, 0)
                      TALLYO_STRING_FIELD(pVarPassword, 1)
                      TALLYO_STRING_FIELD(pVarCourseName, 2)
                      TALLYO_STRING_FIELD(pVarCourseNewName, 3)
                      TALLYO_CALL(RenCourseSrv, RenCourseSrv)
                  }});
    cases.append({"DelCourseSrvMAC", {"pVarInstEmail", "pVarPassword", "pVarCourseName"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__DelCourseSrvMAC request;
                      _WebVotingServiceVuTest1__DelCourseSrvMACResponse response;
                      TALLYO_STRING_FIELD(pVarInstEmail, 0)
                      TALLYO_STRING_FIELD(pVarPassword, 1)
                      TALLYO_STRING_FIELD(pVarCourseName, 2)
                      TALLYO_CALL(DelCourseSrvMAC, DelCourseSrvMAC)
                  }});
    cases.append({"RenCourseSrvMAC", {"pVarInstEmail", "pVarPassword", "pVarCourseName", "pVarCourseNewName"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__RenCourseSrvMAC request;
                      _WebVotingServiceVuTest1__RenCourseSrvMACResponse response;
                      TALLYO_STRING_FIELD(pVarInstEmail, 0)
                      TALLYO_STRING_FIELD(pVarPassword, 1)
                      TALLYO_STRING_FIELD(pVarCourseName, 2)
                      TALLYO_STRING_FIELD(pVarCourseNewName, 3)
                      TALLYO_CALL(RenCourseSrvMAC, RenCourseSrvMAC)
                  }});
    // The only row that mixes types: two strings followed by an int at index 2.
    cases.append({"SetAnswerSrv", {"pVarSessionID", "pVarAnswer", "int:pVarQuestionNumber"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__SetAnswerSrv request;
                      _WebVotingServiceVuTest1__SetAnswerSrvResponse response;
                      // The int at index 2 is assigned directly, not through a pointer, so it
                      // needs no local. QString::toInt parses base 10 and gives 0 for text that
                      // does not parse: "12" becomes 12, while "" or "3a" become 0.
                      TALLYO_STRING_FIELD(pVarSessionID, 0)
                      TALLYO_STRING_FIELD(pVarAnswer, 1)
                      request.pVarQuestionNumber = values.at(2).toInt();
                      TALLYO_CALL(SetAnswerSrv, SetAnswerSrv)
                  }});
    // Course detail comes first here, while StartSessionMAC and EndSessionMAC put it last. Callers
    // must follow each row's own field order rather than one shared convention.
    cases.append({"RegisterInstructorMAC", {"pVarCourseDtl", "pVarInstEmail", "pVarInstPwd"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__RegisterInstructorMAC request;
                      _WebVotingServiceVuTest1__RegisterInstructorMACResponse response;
                      TALLYO_STRING_FIELD(pVarCourseDtl, 0)
                      TALLYO_STRING_FIELD(pVarInstEmail, 1)
                      TALLYO_STRING_FIELD(pVarInstPwd, 2)
                      TALLYO_CALL(RegisterInstructorMAC, RegisterInstructorMAC)
                  }});
    // Same three fields and order as RegisterInstructorMAC, but a separate request type and proxy
    // method.
    cases.append({"RegisterInstructorMACRemote", {"pVarCourseDtl", "pVarInstEmail", "pVarInstPwd"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__RegisterInstructorMACRemote request;
                      _WebVotingServiceVuTest1__RegisterInstructorMACRemoteResponse response;
                      TALLYO_STRING_FIELD(pVarCourseDtl, 0)
                      TALLYO_STRING_FIELD(pVarInstEmail, 1)
                      TALLYO_STRING_FIELD(pVarInstPwd, 2)
                      TALLYO_CALL(RegisterInstructorMACRemote, RegisterInstructorMACRemote)
                  }});
    // Credentials in the order email then password. Note the member name pVarInstPwd here, versus
    // pVarPassword in the Srv rows above.
    cases.append({"FetchCourseDetailsMAC", {"pVarInstEmail", "pVarInstPwd"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__FetchCourseDetailsMAC request;
                      _WebVotingServiceVuTest1__FetchCourseDetailsMACResponse response;
                      TALLYO_STRING_FIELD(pVarInstEmail, 0)
                      TALLYO_STRING_FIELD(pVarInstPwd, 1)
                      TALLYO_CALL(FetchCourseDetailsMAC, FetchCourseDetailsMAC)
                  }});
    // StartPollingMAC and EndPollingMAC each take only the course detail string, with no
    // credentials.
    cases.append({"StartPollingMAC", {"pVarCourseDtl"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__StartPollingMAC request;
                      _WebVotingServiceVuTest1__StartPollingMACResponse response;
                      TALLYO_STRING_FIELD(pVarCourseDtl, 0)
                      TALLYO_CALL(StartPollingMAC, StartPollingMAC)
                  }});
    cases.append({"EndPollingMAC", {"pVarCourseDtl"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__EndPollingMAC request;
                      _WebVotingServiceVuTest1__EndPollingMACResponse response;
                      TALLYO_STRING_FIELD(pVarCourseDtl, 0)
                      TALLYO_CALL(EndPollingMAC, EndPollingMAC)
                  }});
    cases.append({"InsertInstitution", {"pVarInstitutionName", "pVarZipCode"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__InsertInstitution request;
                      _WebVotingServiceVuTest1__InsertInstitutionResponse response;
                      TALLYO_STRING_FIELD(pVarInstitutionName, 0)
                      TALLYO_STRING_FIELD(pVarZipCode, 1)
                      TALLYO_CALL(InsertInstitution, InsertInstitution)
                  }});
    // Values map by position. For {"mail", "p", "course"} this row sets pVarInstEmail to "mail",
    // pVarInstPwd to "p" and pVarCourseDtl to "course". The same list given to
    // RegisterInstructorMAC would put "mail" into pVarCourseDtl instead.
    cases.append({"StartSessionMAC", {"pVarInstEmail", "pVarInstPwd", "pVarCourseDtl"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__StartSessionMAC request;
                      _WebVotingServiceVuTest1__StartSessionMACResponse response;
                      TALLYO_STRING_FIELD(pVarInstEmail, 0)
                      TALLYO_STRING_FIELD(pVarInstPwd, 1)
                      TALLYO_STRING_FIELD(pVarCourseDtl, 2)
                      TALLYO_CALL(StartSessionMAC, StartSessionMAC)
                  }});
    // Same three fields and order as StartSessionMAC.
    cases.append({"EndSessionMAC", {"pVarInstEmail", "pVarInstPwd", "pVarCourseDtl"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__EndSessionMAC request;
                      _WebVotingServiceVuTest1__EndSessionMACResponse response;
                      TALLYO_STRING_FIELD(pVarInstEmail, 0)
                      TALLYO_STRING_FIELD(pVarInstPwd, 1)
                      TALLYO_STRING_FIELD(pVarCourseDtl, 2)
                      TALLYO_CALL(EndSessionMAC, EndSessionMAC)
                  }});
    cases.append({"GetInstEnrolmentForStudent", {"pVarUserID"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetInstEnrolmentForStudent request;
                      _WebVotingServiceVuTest1__GetInstEnrolmentForStudentResponse response;
                      TALLYO_STRING_FIELD(pVarUserID, 0)
                      TALLYO_CALL(GetInstEnrolmentForStudent, GetInstEnrolmentForStudent)
                  }});
    // User ID first, then instructor name, at indices 0 and 1.
    cases.append({"GetClassesByInstructorWM", {"pVarUserID", "pVarInstructorName"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetClassesByInstructorWM request;
                      _WebVotingServiceVuTest1__GetClassesByInstructorWMResponse response;
                      TALLYO_STRING_FIELD(pVarUserID, 0)
                      TALLYO_STRING_FIELD(pVarInstructorName, 1)
                      TALLYO_CALL(GetClassesByInstructorWM, GetClassesByInstructorWM)
                  }});
    cases.append({"GetInstructorsForStudent", {"pVarUserID"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetInstructorsForStudent request;
                      _WebVotingServiceVuTest1__GetInstructorsForStudentResponse response;
                      TALLYO_STRING_FIELD(pVarUserID, 0)
                      TALLYO_CALL(GetInstructorsForStudent, GetInstructorsForStudent)
                  }});
    cases.append({"ValidateStudent", {"pVarUserName", "pVarPassword"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__ValidateStudent request;
                      _WebVotingServiceVuTest1__ValidateStudentResponse response;
                      TALLYO_STRING_FIELD(pVarUserName, 0)
                      TALLYO_STRING_FIELD(pVarPassword, 1)
                      TALLYO_CALL(ValidateStudent, ValidateStudent)
                  }});
    // Extends ValidateStudent's two fields with a third, IP, at index 2. The member name is pasted
    // verbatim, so it must match the generated struct's IP member.
    cases.append({"ValidateStudentExpanded", {"pVarUserName", "pVarPassword", "IP"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__ValidateStudentExpanded request;
                      _WebVotingServiceVuTest1__ValidateStudentExpandedResponse response;
                      TALLYO_STRING_FIELD(pVarUserName, 0)
                      TALLYO_STRING_FIELD(pVarPassword, 1)
                      TALLYO_STRING_FIELD(IP, 2)
                      TALLYO_CALL(ValidateStudentExpanded, ValidateStudentExpanded)
                  }});
    // The field is pVarStudentDetail, singular, unlike the pVarStudentDetails used by the
    // registration rows. Each name must match its own generated struct.
    cases.append({"LogOut", {"pVarStudentDetail"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__LogOut request;
                      _WebVotingServiceVuTest1__LogOutResponse response;
                      TALLYO_STRING_FIELD(pVarStudentDetail, 0)
                      TALLYO_CALL(LogOut, LogOut)
                  }});
    // The rows from here through InPollingLite all take one pVarDetails string, each against its
    // own request type and method.
    cases.append({"InPollingMAC", {"pVarDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__InPollingMAC request;
                      _WebVotingServiceVuTest1__InPollingMACResponse response;
                      TALLYO_STRING_FIELD(pVarDetails, 0)
                      TALLYO_CALL(InPollingMAC, InPollingMAC)
                  }});
    cases.append({"PostTotalMAC", {"pVarDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__PostTotalMAC request;
                      _WebVotingServiceVuTest1__PostTotalMACResponse response;
                      TALLYO_STRING_FIELD(pVarDetails, 0)
                      TALLYO_CALL(PostTotalMAC, PostTotalMAC)
                  }});
    cases.append({"InSessionMAC", {"pVarDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__InSessionMAC request;
                      _WebVotingServiceVuTest1__InSessionMACResponse response;
                      TALLYO_STRING_FIELD(pVarDetails, 0)
                      TALLYO_CALL(InSessionMAC, InSessionMAC)
                  }});
    cases.append({"InSession", {"pVarDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__InSession request;
                      _WebVotingServiceVuTest1__InSessionResponse response;
                      TALLYO_STRING_FIELD(pVarDetails, 0)
                      TALLYO_CALL(InSession, InSession)
                  }});
    // Vote sends the single details string. Any vote content must already be encoded in that one
    // value by the caller.
    cases.append({"Vote", {"pVarDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__Vote request;
                      _WebVotingServiceVuTest1__VoteResponse response;
                      TALLYO_STRING_FIELD(pVarDetails, 0)
                      TALLYO_CALL(Vote, Vote)
                  }});
    cases.append({"InPolling", {"pVarDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__InPolling request;
                      _WebVotingServiceVuTest1__InPollingResponse response;
                      TALLYO_STRING_FIELD(pVarDetails, 0)
                      TALLYO_CALL(InPolling, InPolling)
                  }});
    cases.append({"InPollingLite", {"pVarDetails"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__InPollingLite request;
                      _WebVotingServiceVuTest1__InPollingLiteResponse response;
                      TALLYO_STRING_FIELD(pVarDetails, 0)
                      TALLYO_CALL(InPollingLite, InPollingLite)
                  }});
    // The session field here is spelled pVarSessionId, where other rows use pVarSessionID. Each
    // spelling follows its generated struct, since the name is pasted verbatim.
    cases.append({"FetchVotesMAC", {"pVarInstEmail", "pVarInstPwd", "pVarSessionId"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__FetchVotesMAC request;
                      _WebVotingServiceVuTest1__FetchVotesMACResponse response;
                      TALLYO_STRING_FIELD(pVarInstEmail, 0)
                      TALLYO_STRING_FIELD(pVarInstPwd, 1)
                      TALLYO_STRING_FIELD(pVarSessionId, 2)
                      TALLYO_CALL(FetchVotesMAC, FetchVotesMAC)
                  }});
    // Session ID at index 0 and student ID at index 1.
    cases.append({"FetchStudentResponseHistory", {"pVarSessionID", "pVarStudentID"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__FetchStudentResponseHistory request;
                      _WebVotingServiceVuTest1__FetchStudentResponseHistoryResponse response;
                      TALLYO_STRING_FIELD(pVarSessionID, 0)
                      TALLYO_STRING_FIELD(pVarStudentID, 1)
                      TALLYO_CALL(FetchStudentResponseHistory, FetchStudentResponseHistory)
                  }});
    // First and last values at indices 0 and 1. A result is counted as success whenever
    // FetchNewGuidResult is non-null, whatever it contains.
    cases.append({"FetchNewGuid", {"pVarFirst", "pVarLast"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__FetchNewGuid request;
                      _WebVotingServiceVuTest1__FetchNewGuidResponse response;
                      TALLYO_STRING_FIELD(pVarFirst, 0)
                      TALLYO_STRING_FIELD(pVarLast, 1)
                      TALLYO_CALL(FetchNewGuid, FetchNewGuid)
                  }});
    // The operation and its generated types keep the spelling CheckWebClickerCpatchaCode, so the
    // name string and the pasted identifier agree.
    cases.append({"CheckWebClickerCpatchaCode", {"pVarCaptcha"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__CheckWebClickerCpatchaCode request;
                      _WebVotingServiceVuTest1__CheckWebClickerCpatchaCodeResponse response;
                      TALLYO_STRING_FIELD(pVarCaptcha, 0)
                      TALLYO_CALL(CheckWebClickerCpatchaCode, CheckWebClickerCpatchaCode)
                  }});
    // The student field is pVarStudentId, and its case must match the generated member.
    cases.append({"GetStudentInfo", {"pVarUserName", "pVarStudentId"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetStudentInfo request;
                      _WebVotingServiceVuTest1__GetStudentInfoResponse response;
                      TALLYO_STRING_FIELD(pVarUserName, 0)
                      TALLYO_STRING_FIELD(pVarStudentId, 1)
                      TALLYO_CALL(GetStudentInfo, GetStudentInfo)
                  }});
    cases.append({"FetchUnivEnrol", {"pVarZipCode", "pVarUnivName"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__FetchUnivEnrol request;
                      _WebVotingServiceVuTest1__FetchUnivEnrolResponse response;
                      TALLYO_STRING_FIELD(pVarZipCode, 0)
                      TALLYO_STRING_FIELD(pVarUnivName, 1)
                      TALLYO_CALL(FetchUnivEnrol, FetchUnivEnrol)
                  }});
    // The second field, vVarPassword, is used as-is both in the field list and as the pasted
    // member name, so the two stay consistent.
    cases.append({"FetchCourseList", {"pVarEmail", "vVarPassword"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__FetchCourseList request;
                      _WebVotingServiceVuTest1__FetchCourseListResponse response;
                      TALLYO_STRING_FIELD(pVarEmail, 0)
                      TALLYO_STRING_FIELD(vVarPassword, 1)
                      TALLYO_CALL(FetchCourseList, FetchCourseList)
                  }});
    // Zip code first, then university name, matching FetchUnivEnrol's order.
    cases.append({"GetCoursesForUniversityMAC", {"pVarZipCode", "pVarUnivName"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetCoursesForUniversityMAC request;
                      _WebVotingServiceVuTest1__GetCoursesForUniversityMACResponse response;
                      TALLYO_STRING_FIELD(pVarZipCode, 0)
                      TALLYO_STRING_FIELD(pVarUnivName, 1)
                      TALLYO_CALL(GetCoursesForUniversityMAC, GetCoursesForUniversityMAC)
                  }});
    cases.append({"GetVotingTotals", {"pVarSessionID"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__GetVotingTotals request;
                      _WebVotingServiceVuTest1__GetVotingTotalsResponse response;
                      TALLYO_STRING_FIELD(pVarSessionID, 0)
                      TALLYO_CALL(GetVotingTotals, GetVotingTotals)
                  }});
    // The single field UserName carries no pVar prefix and is pasted as request.UserName.
    cases.append({"CheckUserNameAvailability", {"UserName"},
                  [](ServiceSoapProxy &proxy, const char *endpoint, const QStringList &values, bool twin) {
                      _WebVotingServiceVuTest1__CheckUserNameAvailability request;
                      _WebVotingServiceVuTest1__CheckUserNameAvailabilityResponse response;
                      TALLYO_STRING_FIELD(UserName, 0)
                      TALLYO_CALL(CheckUserNameAvailability, CheckUserNameAvailability)
                  }});
    // The list is returned complete, with one row per operation and each row's fields in the order
    // its callable reads them.
    return cases;
}
