/*
 * Tests for RemoteIDFileHandler. It keeps the course registry file SessionData/RemoteID.csv, with
 * lines of the form "#ID","student" pairing a remote or device ID with a student. In memory it
 * holds two tables built from that file, plus roster cards. Writes go straight to the file, while
 * the tables change only when loadRegisteredStudents reads the file again, so tests write or
 * append first and load before querying. Each test gets a fresh temporary folder, with
 * Course/SessionData made by the fixture, and a fresh handler.
 */
#include "roster/remoteidfilehandler.h"
#include "support/tempworkingfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// Stands in for the roll-call roster card: the registry needs getId(), copy and assignment.
struct TestCard
{
    QString name;
    QString surname;
    QString id;
    QString code;
    // Starts false, so a test can see the handler copy a stored card's true flag into it.
    bool registered = false;
    // insertStudent files the card by this id; the lookups below find the "JDoe" card from the
    // registry's "jdoe".
    QString getId() const { return id; }
};

// Relative to the temporary folder; the handler writes the same file under the course folder it is
// given.
const QString kFile = QStringLiteral("Course/SessionData/RemoteID.csv");

class RemoteIDFileHandlerTest : public ::testing::Test
{
protected:
    // The handler writes only when SessionData already exists (see MissingFileOrFolder), so the
    // fixture makes that folder before each test.
    void SetUp() override { QDir().mkpath(m_folder.filePath(QStringLiteral("Course/SessionData"))); }
    QString course() const { return m_folder.filePath(QStringLiteral("Course")); }
    QByteArray file() const { return m_folder.readFile(kFile); }
    bool fileExists() const { return QFile::exists(m_folder.filePath(kFile)); }
    void write(const QByteArray &content) const { m_folder.writeFile(kFile, content); }

    TempWorkingFolder m_folder;
    RemoteIDFileHandler m_registry;
};
}

TEST_F(RemoteIDFileHandlerTest, AppendWritesOneLinePerRegistration)
{
    EXPECT_TRUE(m_registry.appendRemoteID(course(), QStringLiteral("1A2B3C4D"), QStringLiteral("jdoe")));
    // Each registration is one line: the ID gets a "#", both texts are quoted, and the line ends
    // in LF.
    EXPECT_EQ(file(), QByteArray("\"#1A2B3C4D\",\"jdoe\"\n"));

    const QString device = QStringLiteral("0A1B2C3D-4E5F-6789-ABCD-EF0123456789");
    // A 36-character ID in the hyphenated device form is accepted as well as the 8-digit one, and
    // the student text is written as UTF-8.
    EXPECT_TRUE(m_registry.appendRemoteID(course(), device, QStringLiteral("zoë")));
    EXPECT_EQ(file(), QByteArray("\"#1A2B3C4D\",\"jdoe\"\n\"#") + device.toUtf8() + "\",\"zo\xc3\xab\"\n");

    // The file is made to end without a line end, so the map overload must add one before its own
    // lines. It writes the pairs in QMap key order, so "22222222" comes before "FFFFFFFF".
    write("\"#11111111\",\"a\"");
    QMap<QString, QString> pairs{{QStringLiteral("FFFFFFFF"), QStringLiteral("c")},
                                 {QStringLiteral("22222222"), QStringLiteral("b")}};
    EXPECT_TRUE(m_registry.appendRemoteID(course(), pairs));
    EXPECT_EQ(file(), QByteArray("\"#11111111\",\"a\"\n\"#22222222\",\"b\"\n\"#FFFFFFFF\",\"c\"\n"))
        << "a last line without its end keeps its own line; pairs in key order";

    // Appending does not touch the in-memory tables.
    EXPECT_FALSE(m_registry.ifClickerIDAlreadyRegistered(QStringLiteral("1A2B3C4D"))) << "tables wait for a load";
    m_registry.loadRegisteredStudents(course());
    EXPECT_TRUE(m_registry.ifClickerIDAlreadyRegistered(QStringLiteral("22222222")));
}

TEST_F(RemoteIDFileHandlerTest, RefusesRegistrationsThatWouldForgeLines)
{
    // Each pair must be refused by all three writing methods, leaving the file byte for byte as it
    // was. Refused students are those holding quotes, commas, CR or LF, or empty. Refused IDs are
    // those in lower case, with a leading "#", of the wrong length, with a non-hex letter, with
    // quotes or a line end, or 37 characters long.
    const struct { QString id; QString student; } refused[] = {
        {QStringLiteral("1A2B3C4D"), QStringLiteral("jdoe\",\"#FFFFFFFF\",\"victim")},
        {QStringLiteral("1A2B3C4D"), QStringLiteral("doe,john")},
        {QStringLiteral("1A2B3C4D"), QStringLiteral("jdoe\n\"#FFFFFFFF\",\"victim\"")},
        {QStringLiteral("1A2B3C4D"), QStringLiteral("jdoe\rx")},
        {QStringLiteral("1A2B3C4D"), QString()},
        {QStringLiteral("1a2b3c4d"), QStringLiteral("jdoe")},
        {QStringLiteral("#1A2B3C4D"), QStringLiteral("jdoe")},
        {QStringLiteral("1A2B3C4"), QStringLiteral("jdoe")},
        {QStringLiteral("G1A2B3C4"), QStringLiteral("jdoe")},
        {QStringLiteral("1A2B3C4D\",\"victim"), QStringLiteral("jdoe")},
        {QStringLiteral("1A2B3C4D\n"), QStringLiteral("jdoe")},
        {QString(37, QLatin1Char('A')), QStringLiteral("jdoe")},
    };
    const QByteArray before("\"#00000000\",\"ann\"\n");
    for (const auto &r : refused) {
        write(before);
        EXPECT_FALSE(m_registry.appendRemoteID(course(), r.id, r.student)) << r.id.toStdString();
        EXPECT_FALSE(m_registry.deleteExistingRemoteIDAndAppendNewRemoteID(course(), r.id, r.student));
        // The valid "ABCDEF01" pair sits in the same map, so the map overload must refuse the
        // whole set rather than write only the good pair.
        QMap<QString, QString> pairs{{QStringLiteral("ABCDEF01"), QStringLiteral("ok")}, {r.id, r.student}};
        EXPECT_FALSE(m_registry.appendRemoteID(course(), pairs));
        EXPECT_EQ(file(), before) << r.student.toStdString();
    }
}

TEST_F(RemoteIDFileHandlerTest, LoadsTheFileIntoTheTables)
{
    // The rows cover CRLF ends, a blank line, a line with no comma, a CR-only end, an ID reused
    // for another student, a repeated ID, a comma inside quotes and a doubled quote.
    write("\"#AAAAAAAA\",\"JDoe\"\r\n"
          "\n"
          "no comma here\n"
          "\"#bbbbbbbb\",\"ann\"\r"
          "\"#CCCCCCCC\",\"ann\"\n"
          "\"#CCCCCCCC\",\"bob\"\n"
          "\"#AAAAAAAA\",\"jdoe\"\n"
          "\"#DDDDDDDD\",\"roe, ann\"\n"
          "\"#EEEEEEEE\",\"q\"\"x\"");
    m_registry.loadRegisteredStudents(course());
    // A later line for the same ID wins, so CCCCCCCC goes to bob. The student text stops at the
    // first comma even inside quotes, giving "roe", and doubled quotes drop out, giving "qx".
    // "JDoe" and "jdoe" end up under one key, and the blank and comma-less lines add nothing.
    const QMap<QString, QString> remoteToStudent{
        {"AAAAAAAA", "jdoe"}, {"bbbbbbbb", "ann"}, {"CCCCCCCC", "bob"}, {"DDDDDDDD", "roe"}, {"EEEEEEEE", "qx"}};
    EXPECT_EQ(m_registry.remoteToStudent(), remoteToStudent);
    // An ID stays listed under each student it was paired with, so ann still lists CCCCCCCC after
    // it went to bob.
    const QMap<QString, QStringList> studentToRemotes{{"jdoe", {"AAAAAAAA"}},
                                                      {"ann", {"bbbbbbbb", "CCCCCCCC"}},
                                                      {"bob", {"CCCCCCCC"}},
                                                      {"roe", {"DDDDDDDD"}},
                                                      {"qx", {"EEEEEEEE"}}};
    EXPECT_EQ(m_registry.studentToRemotes(), studentToRemotes);
    EXPECT_TRUE(m_registry.ifContainsRemoteID(QStringLiteral("bbbbbbbb")));
    EXPECT_FALSE(m_registry.ifContainsRemoteID(QStringLiteral("BBBBBBBB"))) << "IDs keep their case";

    // Loading again must not add an ID twice to a student's list.
    m_registry.loadRegisteredStudents(course());
    EXPECT_EQ(m_registry.studentToRemotes(), studentToRemotes) << "a second load lists each ID once";

    RemoteIDFileHandler empty;
    // A course folder with no registry leaves the tables empty instead of failing.
    empty.loadRegisteredStudents(m_folder.filePath(QStringLiteral("Nowhere")));
    EXPECT_TRUE(empty.remoteToStudent().isEmpty());
}

TEST_F(RemoteIDFileHandlerTest, AnswersRegistrationQueries)
{
    write("\"#AAAAAAAA\",\"jdoe\"\n\"#BBBBBBBB\",\"ann\"\n\"#CCCCCCCC\",\"jdoe\"\n");
    m_registry.insertStudent(TestCard{QStringLiteral("John"), QStringLiteral("Doe"), QStringLiteral("JDoe"),
                                      QStringLiteral("AB"), true});
    m_registry.loadRegisteredStudents(course());

    bool same = true;
    TestCard card;
    // For an unknown ID the call returns false, sets same to false and leaves the card empty.
    EXPECT_FALSE(m_registry.checkAlreadyRegistered(QStringLiteral("DDDDDDDD"), QStringLiteral("jdoe"), same, card));
    EXPECT_FALSE(same);
    EXPECT_TRUE(card.id.isEmpty());

    // The ID is registered, so the result is true, but same is false because "JDOE" is compared
    // with "jdoe" exactly. The card filled in is the one inserted above, including its registered
    // flag.
    EXPECT_TRUE(m_registry.checkAlreadyRegistered(QStringLiteral("AAAAAAAA"), QStringLiteral("JDOE"), same, card));
    EXPECT_FALSE(same) << "keys compare exactly";
    EXPECT_EQ(card.name, QStringLiteral("John"));
    EXPECT_EQ(card.code, QStringLiteral("AB"));
    EXPECT_TRUE(card.registered);

    TestCard untouched{QStringLiteral("keep")};
    // ann is registered under BBBBBBBB, so same is true; no card was inserted for ann, so the card
    // passed in stays as it was.
    EXPECT_TRUE(m_registry.ifClickerIDAlreadyRegistered(QStringLiteral("BBBBBBBB"), QStringLiteral("ann"), same,
                                                        untouched));
    EXPECT_TRUE(same);
    EXPECT_EQ(untouched.name, QStringLiteral("keep")) << "no card inserted for ann";

    QStringList remotes{QStringLiteral("old")};
    // For a student with no IDs, the list passed in is left untouched; otherwise it is replaced by
    // that student's IDs in file order.
    EXPECT_FALSE(m_registry.checkStudentAlreadyHasRemote(QStringLiteral("bob"), remotes));
    EXPECT_EQ(remotes, QStringList{QStringLiteral("old")});
    EXPECT_TRUE(m_registry.checkStudentAlreadyHasRemote(QStringLiteral("jdoe"), remotes));
    EXPECT_EQ(remotes, QStringList({"AAAAAAAA", "CCCCCCCC"}));

    // clearRemoteIDData empties the ID tables but keeps the inserted cards, which a reload then
    // finds again; clearAllData empties everything.
    m_registry.clearRemoteIDData();
    EXPECT_FALSE(m_registry.ifClickerIDAlreadyRegistered(QStringLiteral("AAAAAAAA")));
    m_registry.loadRegisteredStudents(course());
    TestCard again;
    EXPECT_TRUE(m_registry.checkAlreadyRegistered(QStringLiteral("CCCCCCCC"), QStringLiteral("jdoe"), same, again));
    EXPECT_EQ(again.surname, QStringLiteral("Doe")) << "cards outlive clearRemoteIDData";

    m_registry.clearAllData();
    EXPECT_TRUE(m_registry.remoteToStudent().isEmpty());
}

TEST_F(RemoteIDFileHandlerTest, RemovesEveryLineOfAnId)
{
    // The lines to remove sit among a longer ID with the same leading digits, the same ID in lower
    // case, a blank CRLF line, two identical lines and a line with no comma.
    write("\"#1A2B3C4D\",\"jdoe\"\r\n"
          "\"#1A2B3C4D00\",\"long\"\r\n"
          "\r\n"
          "\"#1a2b3c4d\",\"lower\"\n"
          "\"#99999999\",\"ann\"\n"
          "\"#99999999\",\"ann\"\n"
          "no comma\n"
          "\"#1A2B3C4D\",\"bob\"");
    // Removal matches the whole ID exactly and case-sensitively and ignores the student argument,
    // so both the jdoe and bob lines go. The rewritten file has LF ends, no blank lines and only
    // one of the two identical "99999999" lines.
    EXPECT_TRUE(m_registry.deleteExistingRemoteID(course(), QStringLiteral("1A2B3C4D"), QStringLiteral("ignored")));
    EXPECT_EQ(file(), QByteArray("\"#1A2B3C4D00\",\"long\"\n"
                                 "\"#1a2b3c4d\",\"lower\"\n"
                                 "\"#99999999\",\"ann\"\n"
                                 "no comma\n"));

    // Removing an ID that is not in the file still succeeds and leaves the file as it was.
    EXPECT_TRUE(m_registry.deleteExistingRemoteID(course(), QStringLiteral("00000000"), QString()));
    EXPECT_EQ(file(), QByteArray("\"#1A2B3C4D00\",\"long\"\n"
                                 "\"#1a2b3c4d\",\"lower\"\n"
                                 "\"#99999999\",\"ann\"\n"
                                 "no comma\n"));
}

TEST_F(RemoteIDFileHandlerTest, ReplacesARegistration)
{
    write("\"#1A2B3C4D\",\"ann\"\n\"#99999999\",\"bob\"\n");
    // The old line for the ID is removed, and the new pairing is appended after the lines that
    // stayed.
    EXPECT_TRUE(m_registry.deleteExistingRemoteIDAndAppendNewRemoteID(course(), QStringLiteral("1A2B3C4D"),
                                                                       QStringLiteral("jdoe")));
    EXPECT_EQ(file(), QByteArray("\"#99999999\",\"bob\"\n\"#1A2B3C4D\",\"jdoe\"\n"));
}

TEST_F(RemoteIDFileHandlerTest, MissingFileOrFolder)
{
    // With no registry file, removal fails and creates nothing, while remove-then-append still
    // writes the new line.
    EXPECT_FALSE(m_registry.deleteExistingRemoteID(course(), QStringLiteral("1A2B3C4D"), QString()));
    EXPECT_FALSE(fileExists()) << "removal creates no file";

    EXPECT_TRUE(m_registry.deleteExistingRemoteIDAndAppendNewRemoteID(course(), QStringLiteral("1A2B3C4D"),
                                                                       QStringLiteral("jdoe")));
    EXPECT_EQ(file(), QByteArray("\"#1A2B3C4D\",\"jdoe\"\n")) << "the registration is not lost";

    // In a course folder without SessionData, every writing method fails and none of them creates
    // the folder.
    const QString noSessionData = m_folder.filePath(QStringLiteral("Other"));
    QDir().mkpath(noSessionData);
    EXPECT_FALSE(m_registry.appendRemoteID(noSessionData, QStringLiteral("1A2B3C4D"), QStringLiteral("jdoe")));
    EXPECT_FALSE(m_registry.deleteExistingRemoteIDAndAppendNewRemoteID(noSessionData, QStringLiteral("1A2B3C4D"),
                                                                        QStringLiteral("jdoe")));
    EXPECT_FALSE(m_registry.deleteExistingRemoteID(noSessionData, QStringLiteral("1A2B3C4D"), QString()));
    EXPECT_FALSE(QDir(noSessionData).exists(QStringLiteral("SessionData")));
}

TEST_F(RemoteIDFileHandlerTest, RewriteKeepsGivenLinesAndAddsAcceptablePairs)
{
    // readRegistryLines returns the lines without their CRLF ends.
    write("\"#11111111\",\"old\"\r\n");
    QStringList lines;
    ASSERT_TRUE(RemoteIDFileHandler::readRegistryLines(course(), lines));
    EXPECT_EQ(lines, QStringList{QStringLiteral("\"#11111111\",\"old\"")});
    // Kept lines are written as given, even with a lower-case or 12-digit ID or a comma in the
    // student. The pairs added after them are checked one by one: "bad,student" and the lower-case
    // ID are left out, and only "22222222" is written.
    const QStringList kept{QStringLiteral("\"#abcdef12\",\"Smith, Jr\""), QStringLiteral("\"#0123456789AB\",\"web\"")};
    const QMap<QString, QString> pairs{{QStringLiteral("22222222"), QStringLiteral("b")},
                                       {QStringLiteral("33333333"), QStringLiteral("bad,student")},
                                       {QStringLiteral("1a2b3c4d"), QStringLiteral("lower")}};
    EXPECT_TRUE(m_registry.rewriteRegistrations(course(), kept, pairs));
    EXPECT_EQ(file(), QByteArray("\"#abcdef12\",\"Smith, Jr\"\n\"#0123456789AB\",\"web\"\n\"#22222222\",\"b\"\n"))
        << "refused pairs are left out";

    // A missing registry reads as success with no lines. A folder in the file's place makes
    // reading fail, and then rewriting fails too, leaving that folder in place.
    QFile::remove(m_folder.filePath(kFile));
    ASSERT_TRUE(RemoteIDFileHandler::readRegistryLines(course(), lines));
    EXPECT_TRUE(lines.isEmpty()) << "a missing registry reads as empty";
    QDir().mkpath(m_folder.filePath(kFile));
    EXPECT_FALSE(RemoteIDFileHandler::readRegistryLines(course(), lines)) << "a folder in the file's place";
    EXPECT_FALSE(m_registry.rewriteRegistrations(course(), kept, pairs));
    EXPECT_TRUE(QFileInfo(m_folder.filePath(kFile)).isDir());
}
