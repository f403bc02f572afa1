/*
 * Builds the request documents by chaining calls on a small string builder that writes tags and
 * attributes in call order, with no indentation or line breaks. Every attribute value goes through
 * attributeValue, so escaping happens in one place, and encodeField then turns the finished text
 * into the Base64 a request carries. pollType and timerValue turn session parameters into the
 * service's codes and clock format.
 */
#include "webvoting/webvotingdocuments.h"

#include "core/sessionsparameters.h"
#include "core/webservercourse.h"
#include "platform/base64.h"
#include "platform/xmlsafetext.h"
#include "votemodel/ivotesessionmutators.h"
#include "webvoting/registerinstrparameters.h"

namespace {

// Appends to one std::string; open writes only "<name", so attributes must follow it and endTag or
// closeEmpty must finish the tag before anything else is opened.
class OneLineXml
{
public:
    OneLineXml &open(const char *name)
    {
        m_text += '<';
        m_text += name;
        return *this;
    }
    OneLineXml &attribute(const char *name, const QString &value)
    {
        m_text += ' ';
        m_text += name;
        m_text += "=\"";
        m_text += WebVotingDocuments::attributeValue(value);
        m_text += '"';
        return *this;
    }
    // Numbers go through the QString overload, so they are written in decimal along the same
    // escaping path.
    OneLineXml &attribute(const char *name, long long value) { return attribute(name, QString::number(value)); }
    OneLineXml &endTag() { m_text += '>'; return *this; }
    OneLineXml &closeEmpty() { m_text += "/>"; return *this; }
    OneLineXml &close(const char *name)
    {
        m_text += "</";
        m_text += name;
        m_text += '>';
        return *this;
    }
    // Returns a copy; the builder can keep growing afterwards.
    std::string text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace

std::string WebVotingDocuments::attributeValue(const QString &value)
{
    QString escaped = XmlSafeText::clean(value);
    // '&' is replaced first; doing it after '<' would turn the new "&lt;" into "&amp;lt;". Values
    // are always quoted with '"', so a single quote needs no escape.
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return escaped.toUtf8().toStdString();
}

std::string WebVotingDocuments::encodeField(const std::string &utf8)
{
    return base64_Sencode(utf8);
}

int WebVotingDocuments::pollType(int voteMode)
{
    // The range check below guards the five-entry table: 106 reads codes[3] = 0, while 108 returns
    // 0 without indexing.
    static const int codes[] = {2, 1, 0, 0, 3};   // modes 103 .. 107
    if (voteMode < 103 || voteMode > 107)
        return 0;
    return codes[voteMode - 103];
}

QString WebVotingDocuments::timerValue(int seconds)
{
    // Integer division and remainder: 125 gives 2 and 5, written "02:05".
    const int minutes = seconds / 60;
    const int rest = seconds % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

std::string WebVotingDocuments::sessionDocument(const WebServerCourse &course)
{
    OneLineXml xml;
    // Enabled is always "True" here, unlike registrationDocument, which takes it from the
    // parameters.
    xml.open("Session").endTag().open("Cd")
        .attribute("CourseName", course.m_name)
        .attribute("StartTime", course.m_startTime)
        .attribute("EndTime", course.m_endTime)
        .attribute("UnivName", course.m_univName)
        .attribute("Zip", course.m_zip)
        .attribute("Enabled", QStringLiteral("True"))
        .closeEmpty().close("Session");
    return xml.text();
}

std::string WebVotingDocuments::pollStartDocument(IVoteSessionMutators *voteSession, const BaseIdx &baseIdx,
                                                  const SessionsParameters &parameters)
{
    // Without a vote session IdX is written as -1.
    const long long questionNumber = voteSession ? voteSession->getBaseQuestionNumber(baseIdx) : -1;
    OneLineXml xml;
    // QuestionText and CorrectChoice are sent as a single space, and the vote mode reaches the
    // service only as its poll type.
    xml.open("Session").attribute("ID", parameters.m_baseSessionID).endTag().open("Poll")
        .attribute("IdX", questionNumber)
        .attribute("QuestionName", parameters.m_questionName)
        .attribute("SessionPoints", parameters.m_sessionPoints)
        .attribute("PartReq", parameters.m_partReq)
        .attribute("PerfPoints", parameters.m_perfPoints)
        .attribute("CorrectPoints", parameters.m_correctPoints)
        .attribute("PartPoints", parameters.m_partPoints)
        .attribute("CapPoints", parameters.m_capPoints)
        .attribute("TimerMode", parameters.m_timerMode)
        .attribute("TimerVal", timerValue(parameters.m_timerValue))
        .attribute("AnonPoll", parameters.m_anonymous ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
        .attribute("QuestionText", QStringLiteral(" "))
        .attribute("CorrectChoice", QStringLiteral(" "))
        .attribute("PollType", pollType(parameters.m_voteMode))
        .closeEmpty().close("Session");
    return xml.text();
}

std::string WebVotingDocuments::pollStopDocument(const SessionsParameters &parameters)
{
    OneLineXml xml;
    // The vote-session ID is cast to long long so the numeric attribute overload is chosen.
    xml.open("Session").attribute("ID", parameters.m_baseSessionID).endTag().open("Poll")
        .attribute("IdX", static_cast<long long>(parameters.m_voteSessionID))
        .closeEmpty().close("Session");
    return xml.text();
}

std::string WebVotingDocuments::registrationDocument(const RegisterInstrParameters &parameters)
{
    OneLineXml xml;
    // InstHdr is finished with endTag, not closeEmpty, so the Cd element nests inside it until
    // close("InstHdr") ends it.
    xml.open("InstCourseDetails").endTag().open("InstHdr")
        .attribute("FirstName", parameters.m_firstName)
        .attribute("LastName", parameters.m_lastName)
        .attribute("MiddleName", parameters.m_middleName)
        .endTag().open("Cd")
        .attribute("CourseName", parameters.m_courseName)
        .attribute("StartTime", parameters.m_startTime)
        .attribute("EndTime", parameters.m_endTime)
        .attribute("UnivName", parameters.m_univName)
        .attribute("Zip", parameters.m_zip)
        .attribute("Enabled", parameters.m_enabled)
        .attribute("Remote", parameters.m_remote)
        .closeEmpty().close("InstHdr").close("InstCourseDetails");
    return xml.text();
}
