/*
 * Stores the settings and session stack pointers that subclasses use.
 */
#include "votemodel/iscreenshot.h"

IScreenshot::IScreenshot(TallyoSettings *settings, IVoteSessionStack *stack, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_stack(stack)
{
}
