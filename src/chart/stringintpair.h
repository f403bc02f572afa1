#pragma once

#include <QPair>
#include <QString>

// An answer text and its number of votes.
using StringIntPair = QPair<QString, int>;
