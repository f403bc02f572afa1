#pragma once

// What became of a request to remove a student from a roster file.
enum class RosterRemoval {
    Removed,          // the student's line is gone from the file
    NotGeneralRoster, // only the hand-written general roster is ever edited
    NoRosterFile,     // the roster file is missing or cannot be read
    StudentNotFound,  // no line names the student; the file is unchanged
    WriteFailed       // the file could not be rewritten; it is unchanged
};
