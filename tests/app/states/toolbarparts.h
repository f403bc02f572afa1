/*
 * Builds a real polling toolbar for tests from the caller's session stack, parameters, settings
 * and actions. It supplies its own vote timer, base event source, white style and a desktop of
 * fake screens, by default a single 1920 by 1080 screen.
 */
#pragma once

#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/sessionsparameters.h"
#include "core/votetimer.h"
#include "screensdesktop.h"
#include "toolbar/stylewhite.h"
#include "toolbar/tallyolite.h"

#include <QApplication>

#include <memory>

// A real polling toolbar over the given stack, settings and actions, on
// screens the test chooses.
class ToolbarParts
{
public:
    ToolbarParts(IVoteSessionStack *stack, SessionsParameters *params, TallyoSettings *settings,
                 ActionList *actions, const QList<QRect> &screens = {QRect(0, 0, 1920, 1080)})
        : desktop(new ScreensDesktop(screens))
        , toolbar(std::make_unique<TallyoLite>(qobject_cast<QApplication *>(QCoreApplication::instance()), stack,
                                               params, settings, actions, &timer, &events, &style, nullptr,
                                               desktop))
    {
        // Parenting the desktop to the toolbar makes the toolbar's deletion free it; no member
        // owns it directly.
        desktop->setParent(toolbar.get());
    }

    // Declared before toolbar, so they exist when the toolbar receives their addresses and outlive
    // it, because members are destroyed in reverse order.
    VoteTimer timer{0, 10};
    BaseManagementEventsQt events;
    StyleWhite style;
    ScreensDesktop *desktop;
    std::unique_ptr<TallyoLite> toolbar;
};
