#pragma once

#include <string>

// A base's registration index with the Controller; -1 before registration.
using BaseIdx = int;
// A base's identifier of the open class session.
using BaseSessionID = std::string;
// A question's number in the class session.
using VoteSessionID = unsigned int;
