#pragma once

#include <QLatin1String>

// The element and attribute names of the session file, the stored record of
// a class session: one list for the writer and for every reader. Latin-1
// views of literals, so a reader compares what it parses against them
// without building a string.
namespace SessionFileNames {

// The root element and its attributes.
inline constexpr QLatin1String qSession_TG{"ssn"};
inline constexpr QLatin1String qSessionName_TG{"ssnn"};
inline constexpr QLatin1String qPart_TG{"part"};
inline constexpr QLatin1String qPerf_TG{"perf"};
inline constexpr QLatin1String qMinRep_TG{"minrep"};
inline constexpr QLatin1String qRoot_MinParticipationRequiredSetting_TG{"MinPart_S"};
inline constexpr QLatin1String qRoot_isSelfPacedSession_TG{"spp"};
inline constexpr QLatin1String qRoot_sppAnswerKeyFilePath_TG{"akfile"};
inline constexpr QLatin1String qRoot_MiscInfo{"extra"};
inline constexpr QLatin1String qRoot_CreatedDateAndTimeSignature_TG{"cdts"};
inline constexpr QLatin1String Session_UUID{"suuid"};

// A question element and its attributes.
inline constexpr QLatin1String qPoll_TG{"p"};
inline constexpr QLatin1String qName_TG{"qn"};
inline constexpr QLatin1String Question_UUID{"quuid"};
inline constexpr QLatin1String qIdx_TG{"idx"};
inline constexpr QLatin1String qType_TG{"qType"};
inline constexpr QLatin1String qSigChar_TG{"sig"};
inline constexpr QLatin1String qIsSpp_TG{"isspp"};
inline constexpr QLatin1String qIsAnon_TG{"isap"};
inline constexpr QLatin1String qIsDeleted_TG{"isDel"};
inline constexpr QLatin1String qStartTime_TG{"strt"};
inline constexpr QLatin1String qStopTime_TG{"stp"};
inline constexpr QLatin1String qCorrectAnswer_TG{"cans"};
inline constexpr QLatin1String qCorrectAnswerPoints_TG{"anspt"};
inline constexpr QLatin1String qAnyResponsePoints{"anypt"};
// Choice attributes are named by the prefix, "_" and the choice in lower case.
inline constexpr QLatin1String qResponsePfx_TG{"resp"};
inline constexpr QLatin1String responseAttributePrefix{"resp_"};

// The lists below a question.
inline constexpr QLatin1String qCorrectAnswerList_TG{"cansLs"};
inline constexpr QLatin1String qCorrectAnswerRow_TG{"cansR"};
inline constexpr QLatin1String qResponseList_TAG{"respLs"};
inline constexpr QLatin1String qResponseRow_TAG{"respR"};
inline constexpr QLatin1String qResponseLowerString_TAG{"respLS"};
inline constexpr QLatin1String qResponseExactString_TAG{"respS"};
inline constexpr QLatin1String qResponseCountPoint_TAG{"respCP"};

// A vote element and its attributes.
inline constexpr QLatin1String qVoting_TG{"v"};
inline constexpr QLatin1String qClickerId_TG{"id"};
inline constexpr QLatin1String qLoanedTo_TG{"lto"};
inline constexpr QLatin1String qtScore_TG{"tscr"};
inline constexpr QLatin1String qFinalAnswer_TG{"ans"};
inline constexpr QLatin1String qFirstResponse_TG{"fans"};
inline constexpr QLatin1String qScore_TG{"scr"};
inline constexpr QLatin1String qFinalAnswerTime_TG{"fanst"};
inline constexpr QLatin1String qNumberAttempts_TG{"att"};
inline constexpr QLatin1String qTime_TG{"tm"};

} // namespace SessionFileNames
