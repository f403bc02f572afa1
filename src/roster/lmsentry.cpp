/*
 * Gives a roster student value semantics despite its QObject base: copying and assignment carry
 * only the five text fields, and each static predicate orders entries by one field for a sort
 * call.
 */
#include "lmsentry.h"

LMSEntry::LMSEntry(QObject *parent)
    : QObject(parent)
{
}

LMSEntry::LMSEntry(const LMSEntry &other)
    : QObject(nullptr)
    , name(other.name)
    , surname(other.surname)
    , nickname(other.nickname)
    , internalId(other.internalId)
    , canvasId(other.canvasId)
{
}

// Assignment keeps this object's own parent; only the fields change.
LMSEntry &LMSEntry::operator=(const LMSEntry &other)
{
    name = other.name;
    surname = other.surname;
    nickname = other.nickname;
    internalId = other.internalId;
    canvasId = other.canvasId;
    return *this;
}

bool LMSEntry::sortByName(const LMSEntry &a, const LMSEntry &b)
{
    return a.name < b.name;
}

bool LMSEntry::sortBySurname(const LMSEntry &a, const LMSEntry &b)
{
    return a.surname < b.surname;
}

bool LMSEntry::sortInAlphabeticalBySurname(const LMSEntry &a, const LMSEntry &b)
{
    return a.surname.toUpper() < b.surname.toUpper();
}

bool LMSEntry::sortByNickname(const LMSEntry &a, const LMSEntry &b)
{
    return a.nickname < b.nickname;
}
