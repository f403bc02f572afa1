#pragma once

#include <QObject>
#include <QStringList>

// A roster parser: turns one line of a roster file into fields
// (0 last name, 1 first name, 2 ID, 3 second ID, 4 Canvas user ID).
// Fewer than three fields means "skip this line". A parser may learn
// column positions from a header line, so one object serves one pass over one file.
class IRoster : public QObject
{
    Q_OBJECT
public:
    explicit IRoster(IRoster *parent = nullptr);
    ~IRoster() override;

    virtual QStringList parseLine(const QString &line) = 0;
};
