#include "generalrostereditor.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "rostergeneral.h"

#include <QFile>

RosterRemoval GeneralRosterEditor::removeStudent(const QString &path, const QString &studentId,
                                                 const QString &lastName, const QString &firstName)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        TYO7_DEBUG() << "roster file not present or unreadable" << path;
        return RosterRemoval::NoRosterFile;
    }
    const QVector<RawLine> lines = splitLines(file.readAll());
    file.close();

    const int chosen = chooseLine(lines, studentId, lastName, firstName);
    if (chosen < 0)
        return RosterRemoval::StudentNotFound;

    const QByteArray chosenContent = lines.at(chosen).content;
    QByteArray kept;
    for (const RawLine &line : lines) {
        // Exact copies of the student's line go with it.
        if (line.readable && line.content == chosenContent)
            continue;
        kept += line.content + line.lineEnd;
    }

    const AtomicFileWriter::Result written = AtomicFileWriter::write(path, kept);
    if (!written) {
        TYO7_DEBUG() << "could not rewrite roster file" << written.errorString;
        return RosterRemoval::WriteFailed;
    }
    return RosterRemoval::Removed;
}

QVector<GeneralRosterEditor::RawLine> GeneralRosterEditor::splitLines(const QByteArray &bytes)
{
    QVector<RawLine> lines;
    int start = 0;
    while (start < bytes.size()) {
        int end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        int next = end;
        if (next < bytes.size())
            next += (bytes.at(next) == '\r' && next + 1 < bytes.size() && bytes.at(next + 1) == '\n') ? 2 : 1;
        RawLine line;
        line.content = bytes.mid(start, end - start);
        line.lineEnd = bytes.mid(end, next - end);
        // The roster reader skips a line with a NUL, so it never names a student.
        line.readable = !line.content.contains('\0');
        lines << line;
        start = next;
    }
    return lines;
}

// The last line with the student's ID; failing that, the last line with the
// student's names whose ID cannot tell it apart (one of the two IDs empty).
// IDs compare without letter case, since the course roster keeps them in lower case.
int GeneralRosterEditor::chooseLine(const QVector<RawLine> &lines, const QString &studentId,
                                    const QString &lastName, const QString &firstName)
{
    int byId = -1;
    int byName = -1;
    RosterGeneral parser;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).readable || lines.at(i).content.isEmpty())
            continue;
        const QByteArray &content = lines.at(i).content;
        const QStringList fields = parser.parseLine(QString::fromUtf8(content.constData(), content.size()));
        if (fields.size() < 3)
            continue;
        const QString id = fields.at(2).trimmed();
        if (!studentId.isEmpty() && id.compare(studentId, Qt::CaseInsensitive) == 0)
            byId = i;
        else if ((studentId.isEmpty() || id.isEmpty()) && fields.at(0).trimmed() == lastName
                 && fields.at(1).trimmed() == firstName)
            byName = i;
    }
    return byId >= 0 ? byId : byName;
}
