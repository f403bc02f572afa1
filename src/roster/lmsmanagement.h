#pragma once

#include <QObject>
#include <QString>

// The LMS roster of a course. The type tables map LMS type numbers
// (1 General ... 7 Sakai, 8 and 9 empty) to their short names.
class LMSManagement : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The short name of a type number; empty for 8, 9 and numbers outside 1..9.
    static QString convertToQString(const unsigned int &type);
    // The type number of a short name (exact, case-sensitive); 3 when unknown.
    static unsigned int computeType(const QString &name);
};
