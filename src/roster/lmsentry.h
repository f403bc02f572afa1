#pragma once

#include <QObject>
#include <QString>

// One student of a course roster. Lists hold it by value: a copy never has a parent.
class LMSEntry final : public QObject
{
public:
    explicit LMSEntry(QObject *parent = nullptr);
    LMSEntry(const LMSEntry &other);
    LMSEntry &operator=(const LMSEntry &other);
    ~LMSEntry() override = default;

    // "Less than" predicates for sorting; texts compare by UTF-16 code units.
    static bool sortByName(const LMSEntry &a, const LMSEntry &b);
    static bool sortBySurname(const LMSEntry &a, const LMSEntry &b);
    // Compares the surnames in upper case, so letter case does not matter.
    static bool sortInAlphabeticalBySurname(const LMSEntry &a, const LMSEntry &b);
    static bool sortByNickname(const LMSEntry &a, const LMSEntry &b);

    QString name;       // first name
    QString surname;    // last name
    QString nickname;   // the student's ID in the LMS; the application knows the student by it
    QString internalId; // second identifier; loan-clicker list only
    QString canvasId;   // Canvas user ID; loan-clicker list only
};
