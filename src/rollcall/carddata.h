#pragma once

#include <QObject>
#include <QString>

// One roster student as roll call, the loan dialog and the registry pass it
// around: kept by value in lists and maps, so a copy behaves like a plain
// value and never takes the original's parent.
class CardData final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool registeredStatus READ getRegistered WRITE setRegistered)
public:
    CardData();
    CardData(QString name, QString surname, QString id, QObject *parent = nullptr);
    CardData(const CardData &other);
    CardData(CardData &other);
    CardData &operator=(const CardData &other);
    ~CardData() override = default;

    QString getName() const { return m_name; }
    QString getSurname() const { return m_surname; }
    QString getId() const { return m_id; }
    QString getCode() const { return m_code; }
    bool getRegistered() const { return m_registered; }

    void setCode(const QString &code) { m_code = code; }
    // Always announces the stored value, also when it did not change.
    void setRegistered(const bool &registered);

signals:
    void statusChangedSignal(bool status);

private:
    QString m_name;
    QString m_surname;
    QString m_id;
    QString m_code;
    bool m_registered = false;
};
