/*
 * Each send method only writes its own name to the debug log; none of them sends a key.
 */
#include "platform/isendkeys.h"

#include "platform/loghandlers.h"

// Only passes the parent on to QObject.
ISendKeys::ISendKeys(QObject *parent)
    : QObject(parent)
{
}

void ISendKeys::sendLeft()
{
    TYO7_DEBUG() << "ISendKeys::sendLeft()";
}

void ISendKeys::sendRight()
{
    TYO7_DEBUG() << "ISendKeys::sendRight()";
}

void ISendKeys::sendPageUp()
{
    TYO7_DEBUG() << "ISendKeys::sendPageUp()";
}

void ISendKeys::sendPageDown()
{
    TYO7_DEBUG() << "ISendKeys::sendPageDown()";
}
