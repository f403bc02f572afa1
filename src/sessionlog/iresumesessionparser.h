#pragma once

#include <QMap>
#include <QString>

// Reads the course's newest session file back into the live session.
class IResumeSessionParser
{
public:
    virtual ~IResumeSessionParser() = default;

    // False with reason 1 (no file or unreadable) or 2 (a self-paced
    // session); true with reason 0 and the loaned remotes in `loans`.
    virtual bool checkForResumeFromXML(QString coursePath, QMap<QString, QString> &loans, int &reason) = 0;
    virtual void cleanInternalState() = 0;
};
