#pragma once

#include <QLatin1String>

// The element and attribute names of the session file, the stored record of
// a class session: one list for the writer and for every reader. Latin-1
// views of literals, so a reader compares what it parses against them
// without building a string.
namespace SessionFileNames {

// The length is taken from the array: QLatin1String's own constructor from a
// pointer calls strlen, which not every compiler evaluates at compile time.
template<int N>
constexpr QLatin1String name(const char (&literal)[N])
{
    return QLatin1String(literal, N - 1);
}

// The root element and its attributes.
inline constexpr QLatin1String qSession_TG = name("ssn");
inline constexpr QLatin1String qSessionName_TG = name("ssnn");
inline constexpr QLatin1String qPart_TG = name("part");
inline constexpr QLatin1String qPerf_TG = name("perf");
inline constexpr QLatin1String qMinRep_TG = name("minrep");
inline constexpr QLatin1String qRoot_MinParticipationRequiredSetting_TG = name("MinPart_S");
inline constexpr QLatin1String qRoot_isSelfPacedSession_TG = name("spp");
inline constexpr QLatin1String qRoot_sppAnswerKeyFilePath_TG = name("akfile");
inline constexpr QLatin1String qRoot_MiscInfo = name("extra");
inline constexpr QLatin1String qRoot_CreatedDateAndTimeSignature_TG = name("cdts");
inline constexpr QLatin1String Session_UUID = name("suuid");

// A question element and its attributes.
inline constexpr QLatin1String qPoll_TG = name("p");
inline constexpr QLatin1String qName_TG = name("qn");
inline constexpr QLatin1String Question_UUID = name("quuid");
inline constexpr QLatin1String qIdx_TG = name("idx");
inline constexpr QLatin1String qType_TG = name("qType");
inline constexpr QLatin1String qSigChar_TG = name("sig");
inline constexpr QLatin1String qIsSpp_TG = name("isspp");
inline constexpr QLatin1String qIsAnon_TG = name("isap");
inline constexpr QLatin1String qIsDeleted_TG = name("isDel");
inline constexpr QLatin1String qStartTime_TG = name("strt");
inline constexpr QLatin1String qStopTime_TG = name("stp");
inline constexpr QLatin1String qCorrectAnswer_TG = name("cans");
inline constexpr QLatin1String qCorrectAnswerPoints_TG = name("anspt");
inline constexpr QLatin1String qAnyResponsePoints = name("anypt");
// Choice attributes are named by the prefix, "_" and the choice in lower case.
inline constexpr QLatin1String qResponsePfx_TG = name("resp");
inline constexpr QLatin1String responseAttributePrefix = name("resp_");

// The lists below a question.
inline constexpr QLatin1String qCorrectAnswerList_TG = name("cansLs");
inline constexpr QLatin1String qCorrectAnswerRow_TG = name("cansR");
inline constexpr QLatin1String qResponseList_TAG = name("respLs");
inline constexpr QLatin1String qResponseRow_TAG = name("respR");
inline constexpr QLatin1String qResponseLowerString_TAG = name("respLS");
inline constexpr QLatin1String qResponseExactString_TAG = name("respS");
inline constexpr QLatin1String qResponseCountPoint_TAG = name("respCP");

// A vote element and its attributes.
inline constexpr QLatin1String qVoting_TG = name("v");
inline constexpr QLatin1String qClickerId_TG = name("id");
inline constexpr QLatin1String qLoanedTo_TG = name("lto");
inline constexpr QLatin1String qtScore_TG = name("tscr");
inline constexpr QLatin1String qFinalAnswer_TG = name("ans");
inline constexpr QLatin1String qFirstResponse_TG = name("fans");
inline constexpr QLatin1String qScore_TG = name("scr");
inline constexpr QLatin1String qFinalAnswerTime_TG = name("fanst");
inline constexpr QLatin1String qNumberAttempts_TG = name("att");
inline constexpr QLatin1String qTime_TG = name("tm");

} // namespace SessionFileNames
