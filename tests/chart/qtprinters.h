/*
 * PrintTo overloads so that gtest failure messages show QString and QStringList values as quoted
 * texts.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable gtest output for Qt texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Prints a list as {"a", "b"}, with a separator only between entries.
inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{';
    for (int i = 0; i < texts.size(); ++i)
        *out << (i ? ", " : "") << '"' << texts.at(i).toStdString() << '"';
    *out << '}';
}
