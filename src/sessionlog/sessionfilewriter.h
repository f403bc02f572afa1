#pragma once

#include <QByteArray>
#include <QString>

class QDomDocument;

// Writes a session document and its copy. Each file is replaced atomically,
// so a crash or a full disk leaves the earlier content in place.
class SessionFileWriter final
{
public:
    // The document's text, indented by one blank per level, as UTF-8 without
    // a declaration.
    static QByteArray text(const QDomDocument &doc);

    // Writes the text to path and then, when copyPath is not blank, to
    // copyPath. False as soon as one of them could not be written; a file
    // written before the failure stays written.
    static bool write(const QByteArray &text, const QString &path, const QString &copyPath);

private:
    static bool writeOne(const QByteArray &text, const QString &path);
};
