/*
 * Builds the roll-call objects the way start-up does, over a temporary course folder and a USB
 * base that only records its calls. start and finish mirror entering and leaving the roll-call
 * state, and type sends key presses through the stack's current session. The other helpers reach
 * the Qt Quick grid through gridRoot, by object name and by invoking methods by name. The members
 * are built in the order they are declared, so each gets pointers only to objects built before it.
 * The window is created in the constructor and released in the destructor, before the members it
 * points at.
 */
#pragma once

#include "rollcallfakes.h"

#include "core/actionlist.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyointerface.h"
#include "rollcall/capturebasecodemodel.h"
#include "rollcall/rollcallgui.h"
#include "rollcall/rollcallmodel.h"
#include "rollcall/rollcallsessionfactory.h"
#include "settings/tallyosettings.h"
#include "support/fakecoresettings.h"
#include "support/fakevotebase.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/tempworkingfolder.h"
#include "votemodel/ivotesession.h"
#include "votemodel/voteeventsqt.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QQuickItem>
#include <QToolBar>

#include <memory>

// The roll-call objects as start-up builds them, over a course in a
// temporary working folder and a USB base that only records its calls.
class RollCallWindowFixture : public ::testing::Test
{
protected:
    // Points the settings at the temporary course before the window is built from them.
    RollCallWindowFixture()
    {
        QDir().mkpath(folder.filePath(QStringLiteral("Course/SessionData")));
        settings.setCurrentCoursePath(folder.filePath(QStringLiteral("Course")));
        settings.setLMS(1);
        settings.setLMSRegSeconds(30);
        settings.setLMSRegFlags(3);
        settings.setLMSRegStudentsDrop(false);
        stack.setRollCallSessionFactory(&factory);
        controller.setFinishDelays(20, 30);
        controller.addBaseInterface(&usb);
        window = std::make_unique<RollCallGUI>(&settings, &controller, &model, &events);
        // The interval is one hour (3600 × 1000 ms), so the window's timer does not fire during a
        // test. tick() drives it by hand.
        window->setTickIntervalMs(3600 * 1000);
    }
    ~RollCallWindowFixture() override
    {
        // Destroys the window first, while the model, controller and settings it points at still
        // exist. Members are only destroyed after this body runs.
        window.reset();
    }

    // Students "Surname00, First00 (id00)" and so on, in a general roster.
    void writeRoster(int students)
    {
        QByteArray roster;
        for (int i = 0; i < students; ++i)
            roster += QStringLiteral("Surname%1,First%1,id%1\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
        folder.writeFile(QStringLiteral("Course/roster.txt"), roster);
    }
    void writeRegistry(const QByteArray &content)
    {
        folder.writeFile(QStringLiteral("Course/SessionData/RemoteID.csv"), content);
    }
    QByteArray registry() const { return folder.readFile(QStringLiteral("Course/SessionData/RemoteID.csv")); }

    // The roll-call state's entry, as far as the window goes.
    bool start(const QSize &grid)
    {
        // The controller enters roll call before the window loads. The window is shown only if
        // loadData succeeds, and that result is returned.
        controller.startRollCall();
        window->setGridSize(grid);
        const bool loaded = window->loadData();
        if (loaded)
            window->show();
        return loaded;
    }
    // The state's exit.
    void finish()
    {
        // Order used on leaving: clear the window's data, accept the dialog, then drop the session
        // from the stack.
        window->cleanData();
        window->accept();
        stack.finalizeRollCall();
    }

    void type(const QString &remote, const QString &keys)
    {
        for (const QChar key : keys)
            stack.currentVoteSession()->addVote(keyPress(remote, QString(key)));
        // Delivers queued signals so the window has reacted before the caller checks it.
        QCoreApplication::processEvents();
    }
    QString label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name))->text(); }
    // Calls the window's timetick through the meta-object by name, in place of the stalled timer.
    void tick() { QMetaObject::invokeMethod(window.get(), "timetick"); }

    QQuickItem *grid() const { return window->gridRoot()->findChild<QQuickItem *>(QStringLiteral("rollcallGrid")); }
    QList<QQuickItem *> cards() const
    {
        // Deletes items waiting on deleteLater first, so cards already removed are not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QQuickItem *> found;
        for (QQuickItem *item : grid()->childItems())
            if (item->objectName() == QLatin1String("card"))
                found << item;
        return found;
    }
    QQuickItem *cardFor(const QString &surname) const
    {
        for (QQuickItem *card : cards())
            if (card->property("surnameLabel").toString() == surname)
                return card;
        // nullptr when no card shows that surname.
        return nullptr;
    }
    QString codeOf(int student) const
    {
        QVariant result;
        // Calls studentCode on the grid root. If the call fails, the QVariant stays invalid and an
        // empty string is returned.
        QMetaObject::invokeMethod(window->gridRoot(), "studentCode", Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, student));
        return result.toString();
    }
    int places() const
    {
        QVariant result;
        // An invalid result converts to 0.
        QMetaObject::invokeMethod(window->gridRoot(), "placeCount", Q_RETURN_ARG(QVariant, result));
        return result.toInt();
    }

    TempWorkingFolder folder;
    TallyoSettings settings;
    VoteEventsQt events;
    RollCallModel model{&events};
    CaptureBaseCodeModel capture{&events};
    RollCallSessionFactory factory;
    VoteSessionStack stack{&events, &settings, &model, &capture};
    FakeCoreSettings coreSettings;
    ActionList actions{QStringLiteral("Tallyo Classic")};
    NoPollingToolbarStyles toolbarStyles;
    FakeVoteBase usb{TallyoInterface::UsbBase};
    Controller controller{&coreSettings, &stack, new SessionsParameters, nullptr, nullptr, &actions, &toolbarStyles};
    std::unique_ptr<RollCallGUI> window;
};
