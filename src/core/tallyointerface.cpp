/*
 * Implements the accessors every vote base shares: the base type fixed at construction and the
 * registration index.
 */
#include "core/tallyointerface.h"

TallyoInterface::TallyoInterface(int baseType, QObject *parent)
    : QObject(parent)
    , m_baseType(baseType)
{
}

TallyoInterface::~TallyoInterface() = default;

int TallyoInterface::getBaseType() const
{
    return m_baseType;
}

BaseIdx TallyoInterface::getBaseIdx() const
{
    return m_baseIdx;
}

void TallyoInterface::setBaseIdx(const BaseIdx &idx)
{
    m_baseIdx = idx;
}
