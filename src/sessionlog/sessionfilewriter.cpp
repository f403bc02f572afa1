#include "sessionfilewriter.h"

#include "core/loghandlers.h"

#include <QDomDocument>
#include <QSaveFile>

QByteArray SessionFileWriter::text(const QDomDocument &doc)
{
    return doc.toString(1).toUtf8();
}

bool SessionFileWriter::writeOne(const QByteArray &text, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        TYO7_DEBUG() << "cannot open" << path << file.errorString();
        return false;
    }
    if (file.write(text) != text.size()) {
        TYO7_DEBUG() << "cannot write" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        TYO7_DEBUG() << "cannot commit" << path << file.errorString();
        return false;
    }
    return true;
}

bool SessionFileWriter::write(const QByteArray &text, const QString &path, const QString &copyPath)
{
    if (!writeOne(text, path))
        return false;
    if (copyPath.trimmed().isEmpty())
        return true;
    return writeOne(text, copyPath);
}
