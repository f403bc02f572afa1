/*
 * Deals each student a code over the letters A to E with no letter twice in a row, then matches
 * the keys each remote sends against the dealt codes. initialize sizes and shuffles the codes,
 * insertStudent deals them in order, loadRegisteredStudents reads the course registry, and
 * checkAlreadyRegistered re-announces stored registrations for students who were dealt a code.
 * insertVote keeps each remote's last keys: a complete code registers the remote and moves any
 * earlier holder off that student, and a D typed after a buffer ending in D unregisters it.
 * writeOutData merges the outcome back into the registry and keeps the lines the model never held.
 */
#include "rollcall/rollcallmodel.h"

#include "platform/loghandlers.h"
#include "roster/remoteidfilehandler.h"
#include "votemodel/ivoteevents.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cstdlib>
#include <utility>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Every student key in the model's maps goes through this form.
QString studentKey(const QString &id)
{
    return id.toLower();
}

// A line the model holds: eight upper-case hexadecimal digits and a student
// field the registry can write back as it is (no comma, no quote).
const QRegularExpression &heldLine()
{
    // Capture 1 is the remote ID and capture 2 the student, and the whole line must match. A
    // remote ID with lower-case hex digits is not held.
    static const QRegularExpression form(QStringLiteral("\\A\"#([0-9A-F]{8})\",\"([^\",]+)\"\\z"));
    return form;
}

// The ID field of any registry line, for lines the model does not hold.
QString lineRemoteId(const QString &line)
{
    // Empty when the line does not begin with a quoted "#" field.
    static const QRegularExpression idField(QStringLiteral("\\A\"#([^\"]*)\""));
    const QRegularExpressionMatch match = idField.match(line);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

RollCallModel::RollCallModel(IVoteEvents *events, QObject *parent)
    : QObject(parent)
    , m_events(events)
{
}

RollCallModel::~RollCallModel()
{
    clearData();
}

void RollCallModel::initialize(unsigned int numberOfStudents)
{
    Lock lock(m_lock);
    // Finds the smallest length p with 5*4^(p-1) codes, which is the number of strings with no
    // letter repeated back to back, and keeps it at least 2. For example, 30 students give 5, then
    // 20, then 80, so the length is 3. Zero students give 2.
    unsigned int p = 1;
    auto validCodes = [](unsigned int length) {
        unsigned long long count = 5;
        for (unsigned int i = 1; i < length; ++i)
            count *= 4;
        return count;
    };
    while (validCodes(p) < numberOfStudents)
        ++p;
    m_codeLength = qMax(p, 2u);
    TYO7_DEBUG() << "total students" << numberOfStudents << "lenght of codes" << m_codeLength;
    // Cleared here because createCodes only appends.
    m_codes.clear();
    createCodes(m_codeLength);
    shuffleCodes();
    m_nextCode = 0;
}

void RollCallModel::createCodes(const unsigned int &length)
{
    Lock lock(m_lock);
    // Counts through all 5^length strings in base 5, lowest digit first, and keeps those
    // validateCode accepts. For example, i = 7 gives "CB" at length 2, and of the 25 strings of
    // that length 20 are kept.
    unsigned long long total = 1;
    for (unsigned int j = 0; j < length; ++j)
        total *= 5;
    QByteArray text(static_cast<int>(length), 'A');
    for (unsigned long long i = 0; i < total; ++i) {
        unsigned long long rest = i;
        for (unsigned int j = 0; j < length; ++j) {
            text[static_cast<int>(j)] = static_cast<char>('A' + rest % 5);
            rest /= 5;
        }
        validateCode(text.data(), length);
    }
    TYO7_DEBUG() << "number of generated valid codes:" << m_codes.size();
}

// Returns 1 and appends the code when no two neighbouring letters are equal, and returns 0
// otherwise.
unsigned int RollCallModel::validateCode(char *text, const unsigned int &length)
{
    Lock lock(m_lock);
    const QString code = QString::fromLatin1(text, static_cast<int>(length));
    for (unsigned int i = 1; i < length; ++i) {
        if (text[i] == text[i - 1]) {
            TYO7_DEBUG() << code << "is NOT VALID";
            return 0;
        }
    }
    TYO7_DEBUG() << code << "is Valid";
    m_codes.append(code);
    return 1;
}

void RollCallModel::shuffleCodes()
{
    Lock lock(m_lock);
    // Fisher–Yates shuffle driven by std::rand; dealing then restarts at the first code.
    for (int k = 1; k < m_codes.size(); ++k) {
        const int j = std::rand() % (k + 1);
        m_codes.swapItemsAt(k, j);
    }
    m_nextCode = 0;
}

QString RollCallModel::insertStudent(CardData &card, bool &alreadyRegistered)
{
    Lock lock(m_lock);
    alreadyRegistered = false;
    // With the codes used up, the student gets no card and no mapping.
    if (m_nextCode >= static_cast<unsigned int>(m_codes.size())) {
        TYO7_DEBUG() << "no code left for" << card.getId();
        return QString();
    }
    const QString code = m_codes.at(static_cast<int>(m_nextCode++));
    card.setCode(code);
    const QString key = studentKey(card.getId());
    // The code maps to the lower-cased ID. A repeated ID gets a second code; both codes lead to
    // the student, while m_studentToCode keeps only the newer one.
    m_codeToStudent.insert(code, key);
    m_studentToCode.insert(key, code);
    // Also true for a placeholder card made from a registry line.
    alreadyRegistered = m_cards.contains(key);
    if (alreadyRegistered)
        TYO7_DEBUG() << "Already registered student" << card.getId();
    m_cards.insert(key, card);
    return code;
}

void RollCallModel::loadRegisteredStudents(const QString &coursePath)
{
    Lock lock(m_lock);
    m_registryLines.clear();
    m_loadedRegistrations.clear();
    m_loadedLineOfRemote.clear();
    // A failed read marks the registry unreadable, and writeOutData then refuses to rewrite it.
    if (!RemoteIDFileHandler::readRegistryLines(coursePath, m_registryLines)) {
        // Rewriting a registry we could not read would lose it.
        TYO7_DEBUG() << "registry could not be read" << RemoteIDFileHandler::filePath(coursePath);
        m_registryUnreadable = true;
        m_registryLoaded = false;
        return;
    }
    m_registryUnreadable = false;
    m_registryLoaded = true;
    // A missing file is recorded so that a roll call with no registrations creates no registry.
    m_registryMissing = !QFile::exists(RemoteIDFileHandler::filePath(coursePath));
    for (int i = 0; i < m_registryLines.size(); ++i)
        parseRegistryLine(i, m_registryLines.at(i));
}

void RollCallModel::parseRegistryLine(int index, const QString &line)
{
    const QRegularExpressionMatch match = heldLine().match(line);
    if (!match.hasMatch())
        return;
    const QString remote = match.captured(1);
    const QString student = studentKey(match.captured(2));
    TYO7_DEBUG() << "Matched RemoteID!" << remote << student;
    // A registry student missing from the roster gets an empty card; a later insertStudent
    // replaces it.
    if (!m_cards.contains(student))
        m_cards.insert(student, CardData());
    m_registrations.insert(remote, student);
    m_loadedRegistrations.insert(remote, student);
    m_loadedLineOfRemote.insert(remote, index);
}

void RollCallModel::checkAlreadyRegistered()
{
    Lock lock(m_lock);
    // Iterates over a copy because preRegisterRemote writes into m_registrations. Registrations of
    // students without a code stay but are not announced.
    const QMap<QString, QString> registrations = m_registrations;
    for (auto it = registrations.constBegin(); it != registrations.constEnd(); ++it) {
        const auto code = m_studentToCode.constFind(it.value());
        if (code == m_studentToCode.constEnd())
            continue;
        m_keyBuffers.insert(it.key(), *code);
        preRegisterRemote(*code, it.key());
    }
}

void RollCallModel::preRegisterRemote(const QString &code, const QString &remote)
{
    Lock lock(m_lock);
    const auto student = m_codeToStudent.constFind(code);
    if (student == m_codeToStudent.constEnd())
        return;
    m_registrations.insert(remote, *student);
    if (m_events)
        m_events->registerRemote(code, remote);
    m_keyBuffers.remove(remote);
}

void RollCallModel::insertVote(QClickerID remote, QVoteAnswer key)
{
    Lock lock(m_lock);
    // The first key starts a buffer. After that, a D arriving on a buffer that ends in D
    // unregisters the remote before the key is appended. No code has a repeated letter, so "DD" is
    // never a code.
    auto buffer = m_keyBuffers.find(remote);
    if (buffer == m_keyBuffers.end()) {
        buffer = m_keyBuffers.insert(remote, key);
    } else {
        TYO7_DEBUG() << "1:" << buffer->right(1) << "2:" << key;
        if (checkForDeletion(*buffer, key)) {
            TYO7_DEBUG() << "Unregister remote" << remote;
            unregister(remote);
            return;
        }
        buffer->append(key);
        // Keeps only the last m_codeLength keys. For example, with length 3, "ABC" plus "E"
        // becomes "BCE".
        if (static_cast<unsigned int>(buffer->size()) > m_codeLength)
            *buffer = buffer->right(static_cast<int>(m_codeLength));
    }
    const QString typed = *buffer;
    for (const QString &code : qAsConst(m_codes)) {
        if (code != typed)
            continue;
        TYO7_DEBUG() << "Code matched" << '"' + code + '"';
        // Only dealt codes register. For a code that was made but never dealt, registerRemote
        // returns and the buffer stays.
        registerRemote(code, remote);
        return;
    }
}

bool RollCallModel::checkForDeletion(const QString &buffer, const QString &key) const
{
    return buffer.endsWith(QLatin1Char('D')) && key.startsWith(QLatin1Char('D'));
}

void RollCallModel::unregister(const QClickerID &remote)
{
    Lock lock(m_lock);
    // The buffer is dropped in any case; the event is raised only when a registration was removed.
    const int removed = m_keyBuffers.remove(remote);
    TYO7_DEBUG() << "removed" << removed << "items";
    if (m_registrations.remove(remote) > 0 && m_events)
        m_events->unregisterRemote(remote);
}

bool RollCallModel::checkCode(const QString &text) const
{
    Lock lock(m_lock);
    return m_codes.contains(text);
}

void RollCallModel::registerRemote(const QString &code, const QString &remote)
{
    Lock lock(m_lock);
    const auto found = m_codeToStudent.constFind(code);
    if (found == m_codeToStudent.constEnd())
        return;
    const QString student = *found;
    // Keeps one student per remote and one remote per student. The remote's old registration goes
    // first, then any other remote holding this student, and each raises its own unregister event
    // before the register event.
    if (m_registrations.contains(remote))
        unregister(remote);
    QString previous;
    for (auto it = m_registrations.constBegin(); it != m_registrations.constEnd(); ++it) {
        if (it.value() == student) {
            previous = it.key();
            break;
        }
    }
    if (!previous.isEmpty())
        unregister(previous);
    m_registrations.insert(remote, student);
    if (m_events)
        m_events->registerRemote(code, remote);
    m_keyBuffers.remove(remote);
}

QStringList RollCallModel::keptRegistryLines(const QMap<QString, QString> &added) const
{
    QStringList kept;
    for (int i = 0; i < m_registryLines.size(); ++i) {
        const QString &line = m_registryLines.at(i);
        const QRegularExpressionMatch match = heldLine().match(line);
        if (match.hasMatch()) {
            // A held line stays when it is its remote's last line and the
            // registration it names survived the roll call unchanged.
            const QString remote = match.captured(1);
            // A held line stays only if it is its remote's last line and the remote still holds
            // the student it loaded. A remote that was unregistered or moved therefore loses the
            // line.
            if (m_loadedLineOfRemote.value(remote, -1) == i
                && m_registrations.value(remote) == m_loadedRegistrations.value(remote))
                kept.append(line);
            continue;
        }
        // A line the model never held is dropped when its upper-cased ID gets a new registration,
        // and is kept otherwise.
        if (added.contains(lineRemoteId(line).toUpper()))
            continue;
        kept.append(line);
    }
    return kept;
}

bool RollCallModel::writeOutData(const QString &coursePath)
{
    Lock lock(m_lock);
    if (m_registryUnreadable) {
        TYO7_DEBUG() << "registry was not read: not rewritten";
        return false;
    }
    if (!m_registryLoaded) {
        TYO7_DEBUG() << "roll call did not reach the registry: nothing to write";
        return true;
    }
    if (m_registryMissing && m_registrations.isEmpty()) {
        TYO7_DEBUG() << "no registrations and no registry: nothing to write";
        return true;
    }
    QMap<QString, QString> added;
    // Only registrations that differ from the loaded ones count as added.
    for (auto it = m_registrations.constBegin(); it != m_registrations.constEnd(); ++it) {
        if (m_loadedRegistrations.value(it.key()) != it.value())
            added.insert(it.key(), it.value());
    }
    RemoteIDFileHandler registry;
    return registry.rewriteRegistrations(coursePath, keptRegistryLines(added), added);
}

void RollCallModel::clearData()
{
    Lock lock(m_lock);
    m_cards.clear();
    m_codes.clear();
    m_keyBuffers.clear();
    m_codeToStudent.clear();
    m_studentToCode.clear();
    m_registrations.clear();
    // The code length and the deal position stay; initialize resets them.
    m_registryLoaded = false;
    m_registryUnreadable = false;
    m_registryMissing = false;
    m_registryLines.clear();
    m_loadedRegistrations.clear();
    m_loadedLineOfRemote.clear();
}

unsigned int RollCallModel::getCodeLength() const
{
    Lock lock(m_lock);
    return m_codeLength;
}

unsigned int RollCallModel::getNumberOfStudents() const
{
    Lock lock(m_lock);
    return static_cast<unsigned int>(m_cards.size());
}

bool RollCallModel::allStudentsRegistered() const
{
    Lock lock(m_lock);
    QSet<QString> registered;
    for (const QString &student : m_registrations)
        registered.insert(student);
    // Only students who were dealt a code are checked, so the result is true when no code was
    // dealt.
    for (auto it = m_studentToCode.constBegin(); it != m_studentToCode.constEnd(); ++it) {
        if (!registered.contains(it.key()))
            return false;
    }
    return true;
}

QStringList RollCallModel::codes() const
{
    Lock lock(m_lock);
    return m_codes;
}

QString RollCallModel::keyBuffer(const QString &remote) const
{
    Lock lock(m_lock);
    return m_keyBuffers.value(remote);
}

QMap<QString, QString> RollCallModel::registrations() const
{
    Lock lock(m_lock);
    return m_registrations;
}

void RollCallModel::storeKeyBuffer(const QString &remote, const QString &text)
{
    Lock lock(m_lock);
    // Lets subclasses preset a remote's typed keys.
    m_keyBuffers.insert(remote, text);
}
