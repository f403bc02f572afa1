/*
 * Holds the setting source in a function-local static, so it exists on first use; while it is
 * empty, fillSISID returns false.
 */
#include "canvasidsetting.h"

namespace {
std::function<bool()> &source()
{
    static std::function<bool()> theSource;
    return theSource;
}
}

bool CanvasIdSetting::fillSISID()
{
    return source() ? source()() : false;
}

void CanvasIdSetting::setSource(std::function<bool()> newSource)
{
    source() = std::move(newSource);
}
