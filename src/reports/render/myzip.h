#pragma once

#include <QByteArray>
#include <QString>

// Packs a workbook tree into an Office Open XML package.
class MyZip final
{
public:
    // Packs folder into packagePath (replacing it) and adds "_rels/.rels"
    // last when the walk left it out. Always returns 123.
    static int zipFolder(QString unused, QString packagePath, QString folder);
    // The same package, made in memory; empty when folder could not be packed.
    static QByteArray packFolder(const QString &folder);
};
