#include "platform/firstshowposition.h"

#include <QWidget>

#include <gtest/gtest.h>

// The base show event places the window the first time only; every later
// showing starts where that first one ended, wherever the window was moved.
TEST(FirstShowPosition, LaterShowingsStartWhereTheFirstEnded)
{
    QWidget window;
    FirstShowPosition first;
    window.move(10, 20);
    QPoint seenByBase;
    first.show(&window, [&] {
        seenByBase = window.pos();
        window.move(50, 60);
    });
    EXPECT_EQ(seenByBase, QPoint(10, 20));
    for (const QPoint &movedTo : {QPoint(300, 310), QPoint(0, 0)}) {
        window.move(movedTo);
        first.show(&window, [&] { seenByBase = window.pos(); });
        EXPECT_EQ(seenByBase, QPoint(50, 60));
        EXPECT_EQ(window.pos(), QPoint(50, 60));
    }
}
