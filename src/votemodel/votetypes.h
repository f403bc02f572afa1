#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <string>

class RichQClickerAnswer;

// Text and number aliases shared by the vote model and its users.
using ClickerID = std::string;    // a remote ID as UTF-8 text
using VoteAnswer = std::string;   // an answer as UTF-8 text
using QClickerID = QString;
using QVoteAnswer = QString;

using VoteSessionID = quint32;    // question number from 1; 0 means no question
using BaseIdx = int;
using BaseSessionID = std::string;
using QBaseSessionID = QString;
using BaseQuestionNumber = int;

// Answer text -> number of remotes counted under it.
using VoteSummary = QMap<QString, int>;
// One counted record per remote.
using VoteMap = QMap<QClickerID, RichQClickerAnswer *>;
using BinListQString = QStringList;
// Answer text (or remote ID) -> count, as the class-session tallies keep them.
using AnswerTally = QMap<QString, unsigned int>;
