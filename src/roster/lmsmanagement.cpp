/*
 * Reads course roster files into student lists and maps 1-based LMS type numbers to short names,
 * long names and roster file names. factory() admits one live manager at a time through two
 * file-level statics that the destructor releases, then builds the type's parser and fills the
 * list through parseFile(). readRoster() is the shared reader: it splits the file into lines, runs
 * each through the parser and hands entries of three or more fields to a caller's lambda, which
 * parseFile() and the loan-clicker refresh use to build their own lists.
 */
#include "lmsmanagement.h"

#include "canvasidsetting.h"
#include "platform/loghandlers.h"
#include "generalrostereditor.h"
#include "rosterangel.h"
#include "rosterblackboard.h"
#include "rostercanvas.h"
#include "rosterdesire2learn.h"
#include "rostergeneral.h"
#include "rostermoodle.h"
#include "rostersakai.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace {
// False from factory() until that manager's destructor runs; directly built managers never touch
// it.
bool s_available = true;
LMSManagement *s_currentPointer = nullptr;

QList<LMSEntry> &loanClickerStudentsList()
{
    static QList<LMSEntry> list;
    return list;
}
}

// Index 0 is type 1; the two empty entries are types 8 and 9, so find() of an empty name returns
// 8.
const QStringList LMSManagement::LMSQString{
    QStringLiteral("General"), QStringLiteral("ANGEL"), QStringLiteral("BB"),
    QStringLiteral("CANVAS"), QStringLiteral("D2L"), QStringLiteral("MOODLE"),
    QStringLiteral("SAKAI"), QString(), QString()};
const QStringList LMSManagement::LMSLongQString{
    QStringLiteral("General"), QStringLiteral("ANGEL"), QStringLiteral("Blackboard Learn"),
    QStringLiteral("Canvas"), QStringLiteral("Desire2Learn"), QStringLiteral("Moodle"),
    QStringLiteral("Sakai"), QString(), QString()};
// rosterPath() appends these to the course folder; the empty slots give a path ending in "/".
const QStringList LMSManagement::LMSFilename{
    QStringLiteral("roster.txt"), QStringLiteral("gradebook.csv"), QStringLiteral("gb_export.csv"),
    QStringLiteral("roster_canvas.csv"), QStringLiteral("gradesexport.csv"), QStringLiteral("MoodleRoster.txt"),
    QStringLiteral("sakaigradebook.csv"), QString(), QString()};
const QString LMSManagement::LMSWizardXmlFileName = QStringLiteral("./Resources/LMS_Wizard.xml");
const QString LMSManagement::MessageAlertNoRosterFound = QStringLiteral(
    "Your course roster will not appear in the gradebook until you sync it from your LMS or get the correct "
    "file in your course folder.");
const QString LMSManagement::LMSD2LExportFileDelimiter = QStringLiteral(",");
const QString LMSManagement::LMSMoodleExportFileDelimiter = QStringLiteral("\t");

LMSManagement::LMSManagement(unsigned int type, QObject *parent)
    : QObject(parent)
    , m_lmsType(type)
{
    TYO7_DEBUG() << "constructor of LMSManagement()";
}

LMSManagement::~LMSManagement()
{
    TYO7_DEBUG() << "destructor of LMSManagement()";
    // Owns the parser factory() stored; a directly built manager has none, and deleting null does
    // nothing.
    delete m_rosterParser;
    // Only the factory's own manager frees the factory; a manager built
    // directly must not let a second factory manager appear beside the first.
    if (s_currentPointer == this) {
        s_currentPointer = nullptr;
        s_available = true;
    }
}

LMSManagement *LMSManagement::factory(unsigned int type, const QString &courseFolder)
{
    TYO7_DEBUG() << "LMSManagement::factory()" << type;
    if (!s_available) {
        TYO7_DEBUG() << "LMSManagement::factory() returning NULL";
        return nullptr;
    }
    // The gate closes before anything else, and the parser is stored before parseFile() so the
    // read uses it instead of a temporary one.
    s_available = false;
    auto *manager = new LMSManagement(type);
    s_currentPointer = manager;
    manager->m_rosterParser = createParser(type);
    manager->parseFile(courseFolder);
    return manager;
}

LMSManagement *LMSManagement::getCurrentPointer()
{
    return s_currentPointer;
}

IRoster *LMSManagement::createParser(unsigned int type)
{
    // Type 1, types 8 and 9 and any other number fall to the general parser, so no type yields
    // null.
    switch (type) {
    case 2: return new RosterAngel;
    case 3: return new RosterBlackBoard;
    case 4: return new RosterCanvas;
    case 5: return new RosterDesire2Learn;
    case 6: return new RosterMoodle;
    case 7: return new RosterSakai;
    default: return new RosterGeneral;
    }
}

QString LMSManagement::rosterPath(const QString &courseFolder, unsigned int type)
{
    // Example: "C:/course" and type 4 give "C:/course/roster_canvas.csv".
    return courseFolder + QLatin1Char('/') + getFileName(type);
}

template <typename Take>
void LMSManagement::readRoster(const QString &courseFolder, unsigned int type, IRoster &parser, Take take)
{
    const QString path = rosterPath(courseFolder, type);
    TYO7_DEBUG() << "roster file name" << path;
    QFile file(path);
    // A missing or unopenable file adds nothing to the target list; both cases are only logged.
    if (!file.exists()) {
        TYO7_DEBUG() << "roster file not present";
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        TYO7_DEBUG() << "error opening roster file";
        return;
    }
    TYO7_DEBUG() << "file exists >> going to parse";
    const QByteArray bytes = file.readAll();
    // Static, so it compiles once; CR and LF each split, and skipping empty parts drops the gap
    // inside CRLF as well as blank lines.
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    // Decoded whole, so a damaged line hides none of the lines after it.
    const QStringList lines = QString::fromUtf8(bytes.constData(), bytes.size()).split(lineEnd, Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        // A line with a NUL is damaged; the roster editor keeps it as it is.
        if (line.contains(QChar(0)))
            continue;
        const QStringList fields = parser.parseLine(line);
        // Three fields fill surname, first name and ID, in that order; extra fields are left to
        // `take`.
        if (fields.size() < 3)
            continue;
        LMSEntry entry;
        entry.surname = fields.at(0).trimmed();
        entry.name = fields.at(1).trimmed();
        entry.nickname = fields.at(2).trimmed();
        take(entry, fields);
    }
}

void LMSManagement::parseFile(const QString &courseFolder)
{
    std::unique_ptr<IRoster> ownParser;
    IRoster *parser = m_rosterParser;
    // Without a stored parser, a temporary one for m_lmsType reads the file and is freed on
    // return.
    if (!parser) {
        ownParser.reset(createParser(m_lmsType));
        parser = ownParser.get();
    }
    readRoster(courseFolder, m_lmsType, *parser, [this](LMSEntry &entry, const QStringList &) {
        // IDs are stored in lower case; entries append, so a second call lists each student twice.
        entry.nickname = entry.nickname.toLower();
        m_studentsList.append(entry);
    });
    for (int i = 0; i < m_studentsList.size(); ++i) {
        const LMSEntry &student = m_studentsList.at(i);
        TYO7_DEBUG() << i << student.name << student.surname << student.nickname;
    }
}

void LMSManagement::updateLoanClickerStudentList(const QString &courseFolder, unsigned int type)
{
    QList<LMSEntry> &list = loanClickerStudentsList();
    // Cleared first, so a missing or unreadable file leaves the shared list empty.
    list.clear();
    const std::unique_ptr<IRoster> parser(createParser(type));
    readRoster(courseFolder, type, *parser, [&list](LMSEntry &entry, const QStringList &fields) {
        // The fourth field is the second ID and the fifth the Canvas ID, each empty when absent;
        // the Canvas ID is filled only while CanvasIdSetting::fillSISID() is true. IDs keep their
        // case here.
        entry.internalId = fields.size() > 3 ? fields.at(3).trimmed() : QString();
        if (CanvasIdSetting::fillSISID())
            entry.canvasId = fields.size() > 4 ? fields.at(4).trimmed() : QString();
        list.append(entry);
    });
    for (int i = 0; i < list.size(); ++i) {
        const LMSEntry &student = list.at(i);
        TYO7_DEBUG() << i << student.name << student.surname << student.nickname << student.internalId
                     << student.canvasId;
    }
}

QList<LMSEntry> LMSManagement::getLoanClickerStudentsList()
{
    return loanClickerStudentsList();
}

RosterRemoval LMSManagement::deleteStudentFromRoster(const QString &courseFolder, const QString &studentId,
                                                     const QString &lastName, const QString &firstName,
                                                     unsigned int type)
{
    // Only type 1 is edited; other types return before any file access.
    if (type != 1)
        return RosterRemoval::NotGeneralRoster;
    return GeneralRosterEditor::removeStudent(rosterPath(courseFolder, 1), studentId, lastName, firstName);
}

QString LMSManagement::lookup(const QStringList &table, unsigned int type)
{
    // Type 3 reads index 2 ("BB"); 0 and numbers above the table size give an empty string.
    return (type >= 1 && type <= unsigned(table.size())) ? table.at(int(type) - 1) : QString();
}

unsigned int LMSManagement::find(const QStringList &table, const QString &name)
{
    for (int i = 0; i < table.size(); ++i) {
        TYO7_DEBUG() << table.at(i);
        // Exact match and the first hit wins, so an empty name finds slot 8 before slot 9.
        if (table.at(i) == name)
            return unsigned(i + 1);
    }
    // Stored settings rely on an unknown name meaning Blackboard.
    return 3;
}

QString LMSManagement::getFileName(unsigned int type)
{
    return lookup(LMSFilename, type);
}

QString LMSManagement::convertToQString(const unsigned int &type)
{
    TYO7_DEBUG() << type;
    const QString name = lookup(LMSQString, type);
    TYO7_DEBUG() << '"' + name + '"';
    return name;
}

QString LMSManagement::convertToLongQString(const unsigned int &type)
{
    return lookup(LMSLongQString, type);
}

QString LMSManagement::displayName(unsigned int type)
{
    // Only "General" is translated; product names come from the table unchanged.
    return type == 1 ? tr("General") : convertToLongQString(type);
}

unsigned int LMSManagement::computeType(const QString &name)
{
    TYO7_DEBUG() << "compute type" << name;
    return find(LMSQString, name);
}

unsigned int LMSManagement::computeTypeFromLMSLongQString(const QString &name)
{
    return find(LMSLongQString, name);
}

bool LMSManagement::isInfoNeeded(unsigned int type, const QString &courseFolder)
{
    // Presence only: an empty or unreadable roster file counts as present.
    return !QFileInfo::exists(rosterPath(courseFolder, type));
}

QString LMSManagement::getInfoQString(unsigned int type, const QString &courseFolder)
{
    Q_UNUSED(courseFolder)
    return tr("The roster <b>%1</b> was not found. Your course roster will not appear in the Gradebook until "
              "the roster file is saved in your Course folder.")
        .arg(getFileName(type));
}

bool LMSManagement::lmsWizardXmlFileExists()
{
    // The relative path resolves against the process's current folder.
    return QFileInfo::exists(LMSWizardXmlFileName);
}
