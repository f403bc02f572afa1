#pragma once

#include <QObject>
#include <QString>

// Recognition of special answer texts.
class FromString : public QObject
{
    Q_OBJECT
public:
    explicit FromString(QObject *parent = nullptr);
    // Whether the trimmed text is "555.3", "555.8", "666.3" or "666.8".
    static bool isSpecial4DigitStringForDouble(const QString &text);
};
