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
    static const QRegularExpression form(QStringLiteral("\\A(?:[0-9A-F]{8}|[0-9A-F-]{9,36})\\z"));
    return form.match(id).hasMatch();
}

bool RemoteIDFileHandler::isValidStudentKey(const QString &studentKey)
{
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
    return (QStringLiteral("\"#") + id + QStringLiteral("\",\"") + studentKey + QStringLiteral("\"\n")).toUtf8();
}

RemoteIDFileHandler::ReadResult RemoteIDFileHandler::readLines(const QString &path, QStringList &lines)
{
    QFile file(path);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Failed;
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    const QByteArray data = file.readAll();
    lines = QString::fromUtf8(data.constData(), data.size()).split(lineEnd, Qt::SkipEmptyParts);
    return ReadResult::Read;
}

bool RemoteIDFileHandler::writeFile(const QString &path, const QByteArray &content)
{
    const AtomicFileWriter::Result result = AtomicFileWriter::write(path, content);
    if (!result)
        TYO7_DEBUG() << "could not write" << path << result.errorString;
    return result.ok;
}

QMap<QString, QString> RemoteIDFileHandler::registeredRemotes(const QString &coursePath)
{
    QMap<QString, QString> remotes;
    QStringList lines;
    if (readLines(filePath(coursePath), lines) != ReadResult::Read)
        return remotes;
    static const QRegularExpression registration(QStringLiteral("^\"#[-0-9A-F]{8,36}\",\".+\"$"));
    for (const QString &line : qAsConst(lines)) {
        if (!registration.match(line).hasMatch())
            continue;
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
        QStringList fields = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (fields.size() < 2)
            continue;
        for (QString &field : fields)
            field.remove(QLatin1Char('"'));
        const QString id = QString(fields.at(0)).remove(QLatin1Char('#'));
        const QString student = fields.at(1).toLower();
        m_remoteToStudent.insert(id, student);
        QStringList &remotes = m_studentToRemotes[student];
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
    for (auto pair = pairs.constBegin(); pair != pairs.constEnd(); ++pair) {
        if (!acceptable(pair.key(), pair.value()))
            return false;
    }
    const QString path = filePath(coursePath);
    TYO7_DEBUG() << '"' + path + '"';
    QByteArray content;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        content = existing.readAll();
        existing.close();
    }
    // A last line without its line end must not swallow the new registration.
    if (!content.isEmpty() && !content.endsWith('\n') && !content.endsWith('\r'))
        content += '\n';
    for (auto pair = pairs.constBegin(); pair != pairs.constEnd(); ++pair) {
        TYO7_DEBUG() << "Remote ID:" << pair.key() << ", Student:" << pair.value();
        content += registrationLine(pair.key(), pair.value());
    }
    return writeFile(path, content);
}

QStringList RemoteIDFileHandler::retainedLines(const QStringList &lines, const QString &id)
{
    // The closing quote keeps longer IDs that start with this one.
    const QString marker = QStringLiteral("\"#") + id + QStringLiteral("\",");
    QStringList retained;
    QSet<QString> seen;
    for (const QString &line : lines) {
        TYO7_DEBUG() << line;
        if (line.contains(marker) || seen.contains(line))
            continue;
        seen.insert(line);
        retained.append(line);
    }
    return retained;
}

bool RemoteIDFileHandler::deleteExistingRemoteID(const QString &coursePath, const QString &id,
                                                 const QString &studentKey)
{
    Q_UNUSED(studentKey)
    const QString path = filePath(coursePath);
    TYO7_DEBUG() << '"' + path + '"';
    QStringList lines;
    if (readLines(path, lines) != ReadResult::Read)
        return false;
    QByteArray content;
    for (const QString &line : retainedLines(lines, id))
        content += line.toUtf8() + '\n';
    return writeFile(path, content);
}

bool RemoteIDFileHandler::deleteExistingRemoteIDAndAppendNewRemoteID(const QString &coursePath, const QString &id,
                                                                     const QString &studentKey)
{
    if (!acceptable(id, studentKey))
        return false;
    const QString path = filePath(coursePath);
    TYO7_DEBUG() << '"' + path + '"';
    QStringList lines;
    if (readLines(path, lines) == ReadResult::Failed)
        return false;
    QByteArray content;
    for (const QString &line : retainedLines(lines, id))
        content += line.toUtf8() + '\n';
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
        if (!acceptable(pair.key(), pair.value()))
            continue;
        TYO7_DEBUG() << "out remote:" << pair.key() << "out nickname:" << pair.value();
        content += registrationLine(pair.key(), pair.value());
    }
    return writeFile(path, content);
}
