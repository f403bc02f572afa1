#pragma once

#include <QString>

// A roster student's card as the gradebook hands it to the remote-ID
// registry and the unregistered-students list: first name, surname and ID.
class RosterCard
{
public:
    RosterCard() = default;
    RosterCard(QString name, QString surname, QString id)
        : m_name(std::move(name))
        , m_surname(std::move(surname))
        , m_id(std::move(id))
    {
    }

    QString getName() const { return m_name; }
    QString getSurname() const { return m_surname; }
    QString getId() const { return m_id; }

private:
    QString m_name;
    QString m_surname;
    QString m_id;
};
