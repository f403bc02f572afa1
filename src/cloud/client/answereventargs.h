#pragma once

#include <QList>
#include <QObject>
#include <QUuid>

// Event arguments of an answer; nothing in the application creates one.
class AnswerEventArgs final : public QObject
{
    Q_OBJECT
public:
    explicit AnswerEventArgs(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QUuid getUserId() const { return m_userId; }
    void setUserId(QUuid id) { m_userId = id; }
    QList<QUuid> getUsers() const { return m_users; }
    void setUsers(QList<QUuid> users) { m_users = users; }
    int getCount() const { return m_count; }
    // Writes the count, not the user id: the overload keeps the name it always had.
    void setUserId(int count) { m_count = count; }

private:
    QUuid m_userId;
    QList<QUuid> m_users;
    int m_count = 0;
};
