/*
 * Only builds and destroys the abstract parser base; the parent becomes its QObject parent.
 */
#include "iroster.h"

IRoster::IRoster(IRoster *parent)
    : QObject(parent)
{
}

IRoster::~IRoster() = default;
