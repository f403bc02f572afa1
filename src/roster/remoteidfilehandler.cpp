/*
 * Keeps the course's remote-ID registry file and two lookup maps loaded from it. Every writer
 * reads the file as raw bytes, builds the whole new content and hands it to AtomicFileWriter,
 * after checking IDs and student keys against what the quoted, unescaped line format can hold.
 * loadRegisteredStudents() fills the ID-to-student and student-to-IDs maps that the lookups
 * consult; the maps stay as last loaded until cleared and loaded again. registeredRemotes() reads
 * the file on its own with a stricter line pattern.
 */
#include "remoteidfilehandler.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

RemoteIDFileHandler::RemoteIDFileHandler(QObject *parent)
    : QObject(parent)
{
}

RemoteIDFileHandler::~RemoteIDFileHandler()
{
    clearAllData();
}

void RemoteIDFileHandler::clearAllData()
{
    m_studentCards.clear();
    clearRemoteIDData();
}

void RemoteIDFileHandler::clearRemoteIDData()
{
    m_remoteToStudent.clear();
    m_studentToRemotes.clear();
}

QString RemoteIDFileHandler::filePath(const QString &coursePath)
{
    return coursePath + QStringLiteral("/SessionData/RemoteID.csv");
}

bool RemoteIDFileHandler::isValidRemoteID(const QString &id)
{
    // \A and \z anchor the whole text; eight characters must be pure hex, nine to 36 may mix hex
    // and dashes. "1234ABCD" passes; "1234abcd" and the eight-character "ABC-1234" fail.
    static const QRegularExpression form(QStringLiteral("\\A(?:[0-9A-F]{8}|[0-9A-F-]{9,36})\\z"));
    return form.match(id).hasMatch();
}

bool RemoteIDFileHandler::isValidStudentKey(const QString &studentKey)
{
    // Quote, comma, CR, LF and the Unicode line and paragraph separators are refused, since
    // readers split on commas and line ends and nothing is escaped.
    static const QRegularExpression forbidden(QStringLiteral("[\",\\r\\n\\x{2028}\\x{2029}]"));
    return !studentKey.isEmpty() && !studentKey.contains(forbidden);
}

bool RemoteIDFileHandler::acceptable(const QString &id, const QString &studentKey)
{
    if (isValidRemoteID(id) && isValidStudentKey(studentKey))
        return true;
    TYO7_DEBUG() << "refused registration, Remote ID:" << id << ", Student:" << studentKey;
    return false;
}

QByteArray RemoteIDFileHandler::registrationLine(const QString &id, const QString &studentKey)
{
    // Example: ID "1234ABCD" and key "jdoe" give "#1234ABCD","jdoe" with its quotes, then a line
    // feed, as UTF-8.
    return (QStringLiteral("\"#") + id + QStringLiteral("\",\"") + studentKey + QStringLiteral("\"\n")).toUtf8();
}

RemoteIDFileHandler::ReadResult RemoteIDFileHandler::readRawLines(const QString &path, QList<QByteArray> &lines)
{
    QFile file(path);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Failed;
    const QByteArray content = file.readAll();
    // Cleared only after a successful open; on Missing or Failed the caller's list is left as
    // passed.
    lines.clear();
    int start = 0;
    // Runs one past the end so a last line without a line end still counts; CR and LF each end a
    // line and empty pieces drop, so "a\r\nb" gives "a" and "b".
    for (int i = 0; i <= content.size(); ++i) {
        if (i < content.size() && content.at(i) != '\n' && content.at(i) != '\r')
            continue;
        if (i > start)
            lines.append(content.mid(start, i - start));
        start = i + 1;
    }
    return ReadResult::Read;
}

RemoteIDFileHandler::ReadResult RemoteIDFileHandler::readLines(const QString &path, QStringList &lines)
{
    QList<QByteArray> raw;
    const ReadResult result = readRawLines(path, raw);
    lines.clear();
    for (const QByteArray &line : qAsConst(raw))
        lines.append(decoded(line));
    return result;
}

QString RemoteIDFileHandler::decoded(const QByteArray &line)
{
    // Whole: a NUL or a damaged byte must not hide what follows it.
    return QString::fromUtf8(line.constData(), line.size());
}

bool RemoteIDFileHandler::writeFile(const QString &path, const QByteArray &content)
{
    const AtomicFileWriter::Result written = AtomicFileWriter::write(path, content);
    if (!written)
        TYO7_DEBUG() << "could not write" << written.errorString;
    return written.ok;
}

QMap<QString, QString> RemoteIDFileHandler::registeredRemotes(const QString &coursePath)
{
    QMap<QString, QString> remotes;
    QStringList lines;
    if (readLines(filePath(coursePath), lines) != ReadResult::Read)
        return remotes;
    // Only a quoted "#" plus 8 to 36 upper-case hex digits or dashes, then a quoted non-empty
    // student, counts; other lines are skipped.
    static const QRegularExpression registration(QStringLiteral("^\"#[-0-9A-F]{8,36}\",\".+\"$"));
    for (const QString &line : qAsConst(lines)) {
        if (!registration.match(line).hasMatch())
            continue;
        // Quotes go from every part; part 0 loses its "#" via mid(1), and part 1 is the student.
        QStringList parts = line.split(QLatin1Char(','));
        for (QString &part : parts)
            part.remove(QLatin1Char('"'));
        // Keyed by the whole ID: a cut key could make two IDs collide.
        remotes.insert(parts.at(0).mid(1), parts.value(1));
    }
    return remotes;
}

void RemoteIDFileHandler::loadRegisteredStudents(const QString &coursePath)
{
    QStringList lines;
    if (readLines(filePath(coursePath), lines) != ReadResult::Read)
        return;
    for (const QString &line : lines) {
        // Looser than registeredRemotes(): any line with a comma is taken, quotes and every "#"
        // are stripped, and the student is lowered to match the lower-case keys callers pass.
        QStringList fields = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (fields.size() < 2)
            continue;
        for (QString &field : fields)
            field.remove(QLatin1Char('"'));
        const QString id = QString(fields.at(0)).remove(QLatin1Char('#'));
        const QString student = fields.at(1).toLower();
        // A repeated ID keeps the student of its last line here, while the reverse map keeps it
        // under each student that named it.
        m_remoteToStudent.insert(id, student);
        QStringList &remotes = m_studentToRemotes[student];
        // Within one student an ID is listed once, in first-seen order.
        if (!remotes.contains(id))
            remotes.append(id);
    }
    TYO7_DEBUG() << m_remoteToStudent;
}

bool RemoteIDFileHandler::ifClickerIDAlreadyRegistered(const QString &id) const
{
    return m_remoteToStudent.contains(id);
}

bool RemoteIDFileHandler::ifContainsRemoteID(const QString &id) const
{
    return ifClickerIDAlreadyRegistered(id);
}

bool RemoteIDFileHandler::checkStudentAlreadyHasRemote(const QString &studentKey, QStringList &remotes) const
{
    const auto found = m_studentToRemotes.constFind(studentKey);
    if (found == m_studentToRemotes.constEnd())
        return false;
    // The list is copied out only when the student has an entry; otherwise `remotes` is untouched.
    remotes = *found;
    return true;
}

bool RemoteIDFileHandler::appendRemoteID(const QString &coursePath, const QString &id, const QString &studentKey)
{
    QMap<QString, QString> pairs;
    pairs.insert(id, studentKey);
    return appendRemoteID(coursePath, pairs);
}

bool RemoteIDFileHandler::appendRemoteID(const QString &coursePath, const QMap<QString, QString> &pairs)
{
    // All pairs are checked before the file is read, so one refused pair writes nothing.
    for (auto pair = pairs.constBegin(); pair != pairs.constEnd(); ++pair) {
        if (!acceptable(pair.key(), pair.value()))
            return false;
    }
    const QString path = filePath(coursePath);
    TYO7_DEBUG() << '"' + path + '"';
    QByteArray content;
    QFile existing(path);
    // A missing file starts from empty content; an existing one that cannot be opened ends the
    // append with false.
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        content = existing.readAll();
        existing.close();
    }
    // A last line without its line end must not swallow the new registration.
    if (!content.isEmpty() && !content.endsWith('\n') && !content.endsWith('\r'))
        content += '\n';
    // QMap iterates in key order, so the new lines go out sorted by ID.
    for (auto pair = pairs.constBegin(); pair != pairs.constEnd(); ++pair) {
        TYO7_DEBUG() << "Remote ID:" << pair.key() << ", Student:" << pair.value();
        content += registrationLine(pair.key(), pair.value());
    }
    return writeFile(path, content);
}

QByteArray RemoteIDFileHandler::retainedContent(const QList<QByteArray> &lines, const QString &id)
{
    // The closing quote keeps longer IDs that start with this one.
    const QString marker = QStringLiteral("\"#") + id + QStringLiteral("\",");
    QByteArray retained;
    QSet<QByteArray> seen;
    // Lines are kept byte for byte, also those that cannot be read as text.
    for (const QByteArray &line : lines) {
        TYO7_DEBUG() << decoded(line);
        // The marker is matched on decoded text, but kept lines are the raw bytes; an exact repeat
        // of a kept line is dropped too.
        if (decoded(line).contains(marker) || seen.contains(line))
            continue;
        seen.insert(line);
        // Every kept line ends with LF, so CR and CRLF endings come out as LF.
        retained += line + '\n';
    }
    return retained;
}

bool RemoteIDFileHandler::deleteExistingRemoteID(const QString &coursePath, const QString &id,
                                                 const QString &studentKey)
{
    Q_UNUSED(studentKey)
    const QString path = filePath(coursePath);
    TYO7_DEBUG() << '"' + path + '"';
    QList<QByteArray> lines;
    // Unlike the replace path, a missing file is a failure here.
    if (readRawLines(path, lines) != ReadResult::Read)
        return false;
    return writeFile(path, retainedContent(lines, id));
}

bool RemoteIDFileHandler::deleteExistingRemoteIDAndAppendNewRemoteID(const QString &coursePath, const QString &id,
                                                                     const QString &studentKey)
{
    if (!acceptable(id, studentKey))
        return false;
    const QString path = filePath(coursePath);
    TYO7_DEBUG() << '"' + path + '"';
    QList<QByteArray> lines;
    // Only a failed read stops; a missing file yields no lines, so the file then holds just the
    // new registration.
    if (readRawLines(path, lines) == ReadResult::Failed)
        return false;
    QByteArray content = retainedContent(lines, id);
    TYO7_DEBUG() << "Remote ID:" << id << ", Student:" << studentKey;
    content += registrationLine(id, studentKey);
    return writeFile(path, content);
}

bool RemoteIDFileHandler::readRegistryLines(const QString &coursePath, QStringList &lines)
{
    lines.clear();
    return readLines(filePath(coursePath), lines) != ReadResult::Failed;
}

bool RemoteIDFileHandler::rewriteRegistrations(const QString &coursePath, const QStringList &keptLines,
                                               const QMap<QString, QString> &pairs)
{
    const QString path = filePath(coursePath);
    TYO7_DEBUG() << '"' + path + '"';
    QByteArray content;
    for (const QString &line : keptLines)
        content += line.toUtf8() + '\n';
    for (auto pair = pairs.constBegin(); pair != pairs.constEnd(); ++pair) {
        // Unlike appendRemoteID(), a refused pair skips only itself.
        if (!acceptable(pair.key(), pair.value()))
            continue;
        TYO7_DEBUG() << "out remote:" << pair.key() << "out nickname:" << pair.value();
        content += registrationLine(pair.key(), pair.value());
    }
    return writeFile(path, content);
}
