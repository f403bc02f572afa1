#pragma once

#include "roster/canvasidsetting.h"
#include "roster/iroster.h"

#include <QList>
#include <QStringList>

#include <ostream>

// Feeds the lines to the parser in order, as one pass over one file.
inline QList<QStringList> runParser(IRoster &parser, const QStringList &lines)
{
    QList<QStringList> results;
    for (const QString &line : lines)
        results << parser.parseLine(line);
    return results;
}

// Sets the Canvas fill-SIS-ID setting for one test and puts the default back.
class CanvasSettingGuard
{
public:
    explicit CanvasSettingGuard(bool on) { CanvasIdSetting::setSource([on] { return on; }); }
    ~CanvasSettingGuard() { CanvasIdSetting::setSource(nullptr); }
};

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
