/*
 * A QObject that behaves as a value. Copying and assignment transfer the five data fields only,
 * never the parent or any signal connections, so copies held in containers are unparented and
 * independent.
 */
#include "rollcall/carddata.h"

#include <utility>

CardData::CardData()
    : QObject(nullptr)
{
}

CardData::CardData(QString name, QString surname, QString id, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_surname(std::move(surname))
    , m_id(std::move(id))
{
}

CardData::CardData(const CardData &other)
    : QObject(nullptr)
    , m_name(other.m_name)
    , m_surname(other.m_surname)
    , m_id(other.m_id)
    , m_code(other.m_code)
    , m_registered(other.m_registered)
{
}

// The non-const copy form forwards to the const one, so both copy forms give the same result.
CardData::CardData(CardData &other)
    : CardData(static_cast<const CardData &>(other))
{
}

// Assignment keeps this object's own parent and connections and does not emit statusChangedSignal,
// even when m_registered changes.
CardData &CardData::operator=(const CardData &other)
{
    if (this == &other)
        return *this;
    m_name = other.m_name;
    m_surname = other.m_surname;
    m_id = other.m_id;
    m_code = other.m_code;
    m_registered = other.m_registered;
    return *this;
}

void CardData::setRegistered(const bool &registered)
{
    m_registered = registered;
    emit statusChangedSignal(m_registered);
}
