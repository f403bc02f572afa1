#pragma once

#include "exportfixtures.h"

// A small class: two sessions (index 0 "Lecture 2" of 10/1/13, index 1
// "Lecture 1" of 9/23/13 with one participation point), three roster
// students and two remote IDs without a student.
//   Zed, Ann (s1001): registered 0000000A; 2.50 in Lecture 2, 9.00 in Lecture 1
//   de Vries, Bo (S1002): registered 0000000D, never votes
//   Cole, Cy (s1003): no registration; lent 0000000C in Lecture 1 (4.00)
//   #0000000E: 0.00 in Lecture 2;  #0000000F: 3.50 in Lecture 1
class ClassCourse : public ExportCourse
{
public:
    ClassCourse()
    {
        addSession("1309231102", "Lecture 1",
                   {{"0000000A", "A", {}}, {"0000000F", "B", {}}, {"0000000C", "E", "s1003"}}, 1);
        addSession("1310011000", "Lecture 2", {{"0000000A", "B", {}}, {"0000000E", "C", {}}});
        registerRemotes({{"0000000A", "s1001"}, {"0000000D", "s1002"}});
        window.roster = {rosterEntry("Zed", "Ann", "s1001", "A1001"), rosterEntry("de Vries", "Bo", "S1002"),
                         rosterEntry("Cole", "Cy", "s1003", "  ", "C3")};
        window.shortIds = {"#0000000F", "#0000000E"};
        load();
    }
};
