#pragma once

#include <QByteArray>
#include <QList>

// Every way of spoiling a text one byte at a time, with each spoiler put in
// before or in place of the byte, or with the byte dropped, and every way of
// cutting it short.
inline QList<QByteArray> spoiltBytes(const QByteArray &base, const QList<QByteArray> &spoilers)
{
    QList<QByteArray> spoilt;
    for (int at = 0; at <= base.size(); ++at) {
        spoilt << base.left(at);
        if (at == base.size())
            break;
        spoilt << base.left(at) + base.mid(at + 1);
        for (const QByteArray &spoiler : spoilers) {
            spoilt << base.left(at) + spoiler + base.mid(at);
            spoilt << base.left(at) + spoiler + base.mid(at + 1);
        }
    }
    return spoilt;
}
