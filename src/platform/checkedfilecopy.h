#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// The one way the application copies a file into place. QFile::copy and
// QFile::rename (which becomes a copy across file systems) can leave a short
// file on a full disk without saying so. Here the bytes go to a temporary
// file beside the destination, are flushed, synced and read back; only a copy
// that matches the source replaces the destination, so a failure leaves the
// destination as it was. The source is never touched.
class CheckedFileCopy final
{
public:
    struct Result
    {
        bool ok = false;
        QString errorString;   // empty when ok
        explicit operator bool() const { return ok; }
    };

    // Copies source to destination, replacing a file already there. A
    // scratch copy (into a private working folder, read back by this process
    // only) is checked the same way but not synced to the disk.
    static Result copy(const QString &source, const QString &destination, bool scratch = false);

    // Copies a file as copy() does, or a symbolic link as a new link with the
    // same text (so a relative link leads where it led, and a link whose
    // target is gone stays one); a link's destination must not be there yet.
    static Result copyEntry(const QString &source, const QString &destination);

    // The text of a symbolic link, not where it leads.
    static bool linkText(const QString &link, QByteArray *text);

    // The name, among names, of the destination whose temporary file fileName
    // is, when a copy was cut off before it replaced the destination; empty
    // otherwise, also for a user's file that merely looks like one
    // (".notes.backup"). The temporary file is ".<name>.tallyo-copy-" and six
    // letters or digits; where that would not fit the file system, a short
    // form that holds a digest of the name in its place. Temporary files of
    // older builds (".name.AbC123") are not recognised: they cannot be told
    // apart from a user's file, so they are kept.
    static QString leftoverOf(const QString &fileName, const QSet<QString> &names);
};
