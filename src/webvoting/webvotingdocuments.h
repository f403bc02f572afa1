#pragma once

#include "core/votebasetypes.h"

#include <QString>

#include <string>

class IVoteSessionMutators;
class RegisterInstrParameters;
class SessionsParameters;
class WebServerCourse;

// The small XML documents the web-voting requests carry, Base64-encoded, in
// one text field. Each is one line with its attributes in a fixed order; the
// characters "&", "<" and '"' in a value are written as references, so a
// course or instructor name cannot add attributes or break the document.
class WebVotingDocuments final
{
public:
    // <Session><Cd CourseName=".." StartTime=".." EndTime=".." UnivName=".." Zip=".." Enabled="True"/></Session>
    static std::string sessionDocument(const WebServerCourse &course);
    // <Session ID=".."><Poll IdX=".." QuestionName=".." ... PollType=".."/></Session>
    static std::string pollStartDocument(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                         const SessionsParameters &parameters);
    // <Session ID=".."><Poll IdX=".."/></Session>, IdX from the vote-session-ID field.
    static std::string pollStopDocument(const SessionsParameters &parameters);
    // <InstCourseDetails><InstHdr FirstName LastName MiddleName><Cd .../></InstHdr></InstCourseDetails>
    static std::string registrationDocument(const RegisterInstrParameters &parameters);

    // The service's poll type of a vote mode: 103 -> 2, 104 -> 1, 107 -> 3, else 0.
    static int pollType(int voteMode);
    // Seconds as minutes:seconds, each at least two digits: 90 -> "01:30", 6000 -> "100:00".
    static QString timerValue(int seconds);
    // The UTF-8 text of a value with "&", "<" and '"' escaped (and characters
    // XML forbids dropped).
    static std::string attributeValue(const QString &value);
    // Base64 of the UTF-8 text: the form of every field but the stored account.
    static std::string encodeField(const std::string &utf8);
};
