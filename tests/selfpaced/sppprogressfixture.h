/*
 * Shared fixture for the self-paced tests. Into a temporary folder it writes a course with a
 * roster, a remote-ID registration file and a four-question answer key, and it wires a real vote
 * session stack, controller and progress window to that course. startQuiz sets up a self-paced
 * session the way polling does. answer() then pushes one vote into the current session, which
 * hands the progress window to the session so the vote shows there. row() and label() read back
 * what the window shows.
 */
#pragma once

#include "answerkeyfiles.h"
#include "core/actionlist.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "selfpaced/sppprogress.h"
#include "settings/tallyosettings.h"
#include "support/fakecoresettings.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/tempworkingfolder.h"
#include "support/waitfor.h"
#include "votemodel/ivoteconstants.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteelement.h"
#include "votemodel/voteeventsqt.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cmath>
#include <limits>

// Remotes: 11111100 is registered to roster student "ada", 22222200 to "Bob7"
// (written with capitals in the roster), 33333300 to "ghost" (no roster
// student), 44444400 is not registered.
class SppProgressTest : public ::testing::Test
{
public:
    SppProgressTest()
    {
        folder.writeFile(QStringLiteral("Course/roster.txt"),
                         "Lovelace, Ada, ada\nBuilder, Bob, BOB7\nHopper, Grace, grace\n");
        folder.writeFile(QStringLiteral("Course/SessionData/RemoteID.csv"),
                         "\"#11111100\",\"ada\"\n\"#22222200\",\"Bob7\"\n\"#33333300\",\"ghost\"\n");
        // Question 2 accepts two answers, and question 3 is BLANK with zero points, which the
        // scoring tests rely on.
        answerkeyfiles::writeKey(keyPath(), {{1, QStringLiteral("A"), 1}, {2, QStringLiteral("B,C"), 1},
                                             {3, QStringLiteral("BLANK"), 0}, {4, QStringLiteral("D"), 1}});
        settings.setCurrentCoursePath(folder.filePath(QStringLiteral("Course")));
        settings.setLMS(1);
    }

    QString keyPath() const { return folder.filePath(QStringLiteral("Course/quiz.sqlite")); }

    // What the polling state does on entering a self-paced poll.
    void startQuiz(int questions, const QString &key)
    {
        // The controller records the request with its key before the session exists. The window is
        // cleared so rows from an earlier quiz do not carry over.
        controller.setStartSppRequest(questions, 1, key, 0);
        progress.clear();
        stack.newSppVoteSession(IVoteConstants::SelfPaced, false, questions, 1, &progress);
        // The session is set to Running before any vote is added.
        stack.currentVoteSession()->setVoteStatus(IVoteSessionMutators::Running);
    }

    void answer(const char *remote, const char *text, int question)
    {
        // Each vote is stamped with the current local time, marked self-paced and carries the
        // question number last.
        stack.currentVoteSession()->addVote(new VoteElement(boost::posix_time::microsec_clock::local_time(), remote,
                                                            text, IVoteConstants::SelfPaced, 1, false, false, 1,
                                                            question));
    }

    // The first four columns of row r, as display text.
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << progress.model()->index(r, c).data().toString();
        return cells;
    }
    QString label(const char *name) const { return progress.findChild<QLabel *>(QLatin1String(name))->text(); }

    // Declaration order matters: each member is passed to members declared after it, with the
    // progress window last, and they are destroyed in reverse.
    TempWorkingFolder folder;
    TallyoSettings settings;
    VoteEventsQt events;
    VoteSessionStack stack{&events, &settings, nullptr, nullptr};
    FakeCoreSettings coreSettings;
    NoPollingToolbarStyles styles;
    ActionList actions{QStringLiteral("Tallyo")};
    Controller controller{&coreSettings, &stack, new SessionsParameters, nullptr, nullptr, &actions, &styles};
    SppProgress progress{nullptr, &controller, &stack, &events, &actions, &settings};
};

