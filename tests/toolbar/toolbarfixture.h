/*
 * Builds a TallyoLite toolbar over real settings, session stack, parameters, actions, timer,
 * events and style held as members, plus a fake desktop whose screen rectangles each test passes
 * to build(). The destructor destroys the toolbar before the members it holds pointers to.
 */
#pragma once

#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/sessionsparameters.h"
#include "core/votetimer.h"
#include "settings/tallyosettings.h"
#include "toolbar/fakedesktopgeometry.h"
#include "toolbar/stylewhite.h"
#include "toolbar/tallyolite.h"
#include "votemodel/votesessionstack.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

// Everything the toolbar is built over, with screens the test chooses.
class ToolbarFixture : public ::testing::Test
{
protected:
    ToolbarFixture()
    {
        // The saved position is the origin, which lies inside the default 1920x1080 screen.
        settings.setToolBarLeft(0);
        settings.setToolBarTop(0);
    }
    ~ToolbarFixture() override
    {
        toolbar.reset();
    }

    TallyoLite &build(const QList<QRect> &screens = {QRect(0, 0, 1920, 1080)})
    {
        // The desktop is made parentless and then given the toolbar as parent. When build() is
        // called again, the old toolbar and its desktop are deleted together.
        desktop = new FakeDesktopGeometry(screens);
        toolbar = std::make_unique<TallyoLite>(qobject_cast<QApplication *>(QCoreApplication::instance()), &stack,
                                               &params, &settings, &actions, &timer, &events, &style, nullptr,
                                               desktop);
        desktop->setParent(toolbar.get());
        return *toolbar;
    }

    TallyoSettings settings;
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    SessionsParameters params;
    ActionList actions{QStringLiteral("Tallyo")};
    VoteTimer timer{0, 10};
    BaseManagementEventsQt events;
    StyleWhite style;
    // This pointer does not own the desktop and is valid only while the current toolbar lives.
    FakeDesktopGeometry *desktop = nullptr;
    std::unique_ptr<TallyoLite> toolbar;
};
