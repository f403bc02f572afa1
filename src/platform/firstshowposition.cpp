/*
 * Remembers where a window appeared on its first showing and moves it back there before each later
 * one.
 */
#include "platform/firstshowposition.h"

#include <QWidget>

void FirstShowPosition::show(QWidget *window, const std::function<void()> &baseShowEvent)
{
    if (m_shownBefore)
        window->move(m_position);
    baseShowEvent();
    if (!m_shownBefore) {
        m_shownBefore = true;
        m_position = window->pos();
    }
}
