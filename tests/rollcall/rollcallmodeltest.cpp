/*
 * Tests RollCallModel: how code length and code order follow the roster size, how key presses from
 * one remote build up in a buffer until they register or unregister it, how the RemoteID.csv
 * registry is loaded and rewritten, and how key presses from another thread are handled. The
 * fixture makes a temporary course with its SessionData folder. setUp then writes the optional
 * registry, sizes the model, loads the registry, inserts the students and checks them against the
 * registry, in that order. RecordingRollCallEvents keeps each event as a text line, and tests read
 * and clear these lines with take().
 */
#include "rollcallfakes.h"

#include "rollcall/carddata.h"
#include "rollcall/rollcallmodel.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>

#include <atomic>
#include <thread>

namespace {

const QString Course = QStringLiteral("Course");
// Path of the registry inside the temporary folder, used both to write the file and to read it
// back.
const QByteArray Registry = "Course/SessionData/RemoteID.csv";

// A model with its roster handed out: student IDs to codes.
class RollCallModelTest : public ::testing::Test
{
protected:
    // The SessionData folder has to exist before a registry file can be written into it or loaded
    // from it.
    void SetUp() override { QDir().mkpath(folder.filePath(QStringLiteral("Course/SessionData"))); }

    QString course() const { return folder.filePath(Course); }

    // The registry is written before loadRegisteredStudents reads it, and checkAlreadyRegistered
    // runs only after every student is inserted, so loaded remotes can be matched to roster
    // students. A null registry (the default) writes no file at all. An empty but non-null one
    // would write an empty file. The result maps each student ID to the code insertStudent gave
    // it.
    QMap<QString, QString> setUp(const QStringList &ids, const QByteArray &registry = QByteArray())
    {
        if (!registry.isNull())
            folder.writeFile(QString::fromLatin1(Registry), registry);
        // Sizing by the roster count fixes the code length, so every inserted student gets a code
        // of that length.
        model.initialize(static_cast<unsigned int>(ids.size()));
        model.loadRegisteredStudents(course());
        QMap<QString, QString> codes;
        for (const QString &id : ids) {
            CardData card(QStringLiteral("First ") + id, QStringLiteral("Last ") + id, id);
            // The flag insertStudent sets here is not used by these tests.
            bool already = false;
            codes.insert(id, model.insertStudent(card, already));
        }
        model.checkAlreadyRegistered();
        return codes;
    }

    // Sends each character as its own insertVote, the way one key press per letter would arrive
    // from a remote.
    void type(const QString &remote, const QString &keys)
    {
        for (const QChar key : keys)
            model.insertVote(remote, QString(key));
    }

    TempWorkingFolder folder;
    RecordingRollCallEvents events;
    // The model keeps a pointer to events, so events is declared first: it is built before the
    // model and destroyed after it.
    RollCallModel model{&events};
};

} // namespace

// Copy construction and assignment both carry name, surname, ID, code and registered flag, but not
// the QObject parent. The flag can also be read through the "registeredStatus" property.
TEST(CardDataTest, CopiesLikeAValueWithoutTheParent)
{
    QObject parent;
    CardData card(QStringLiteral("Jane"), QStringLiteral("Doe"), QStringLiteral("4711"), &parent);
    card.setCode(QStringLiteral("AB"));
    card.setRegistered(true);
    const CardData copy(card);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.getName(), QStringLiteral("Jane"));
    EXPECT_EQ(copy.getSurname(), QStringLiteral("Doe"));
    EXPECT_EQ(copy.getId(), QStringLiteral("4711"));
    EXPECT_EQ(copy.getCode(), QStringLiteral("AB"));
    EXPECT_TRUE(copy.getRegistered());
    CardData assigned;
    assigned = card;
    EXPECT_EQ(assigned.getCode(), QStringLiteral("AB"));
    EXPECT_EQ(assigned.parent(), nullptr);
    EXPECT_EQ(assigned.property("registeredStatus").toBool(), true);
}

// setRegistered(false) on a card that is already unregistered still emits statusChangedSignal.
// Writing the property goes through the same path and emits the new value, so two signals are
// seen.
TEST(CardDataTest, AnnouncesTheRegisteredFlagEvenWhenUnchanged)
{
    CardData card;
    QSignalSpy spy(&card, &CardData::statusChangedSignal);
    card.setRegistered(false);
    card.setProperty("registeredStatus", true);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(spy.at(1).at(0).toBool());
}

// Codes use the five letters A to E, and no letter repeats the one before it. That allows 5
// choices for the first letter and 4 for each one after, or 5·4^(n−1) codes of length n. Each
// threshold in the table is exactly that count: 20 codes of length 2 hold 20 students, so 21
// students need length 3 (80 codes), and 81 need length 4 (320). With 0 students the length is
// still 2.
TEST_F(RollCallModelTest, CodeLengthGrowsWithTheRoster)
{
    const struct {
        unsigned int students;
        unsigned int length;
    } cases[] = {{0, 2}, {1, 2}, {20, 2}, {21, 3}, {80, 3}, {81, 4}, {320, 4}, {321, 5}, {1280, 5}, {1281, 6},
                 {5120, 6}};
    for (const auto &c : cases) {
        model.initialize(c.students);
        EXPECT_EQ(model.getCodeLength(), c.length) << c.students;
        // Worked example for length 3: 5, then ×4, then ×4, giving 80.
        int expected = 5;
        for (unsigned int i = 1; i < c.length; ++i)
            expected *= 4;
        const QStringList codes = model.codes();
        EXPECT_EQ(codes.size(), expected) << c.students;
        EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), expected) << "codes are unique";
        for (const QString &code : codes) {
            ASSERT_EQ(static_cast<unsigned int>(code.size()), c.length);
            // No adjacent letters are equal, so no code can contain the DD sequence that
            // unregisters a remote.
            for (int i = 1; i < code.size(); ++i)
                ASSERT_NE(code.at(i), code.at(i - 1)) << code.toStdString();
        }
    }
}

// The first letter changes fastest. "AA" is skipped because its letters repeat, so the list starts
// at "BA", and after "EA" the second letter moves on to B with "AB". For length 3 the first valid
// code is "ABA". Joining with spaces keeps the DD search inside single codes.
TEST_F(RollCallModelTest, GeneratesCodesWithTheFirstLetterLeastSignificant)
{
    model.createCodes(2);
    const QStringList expected = {"BA", "CA", "DA", "EA", "AB", "CB", "DB", "EB", "AC", "BC"};
    EXPECT_EQ(model.codes().mid(0, 10), expected);
    // Empties the model before the second createCodes, so first() is checked against the
    // three-letter set.
    model.clearData();
    model.createCodes(3);
    EXPECT_EQ(model.codes().first(), QStringLiteral("ABA"));
    EXPECT_FALSE(model.codes().join(QLatin1Char(' ')).contains(QStringLiteral("DD")));
}

// Twenty students give two-letter codes, so "AB" belongs to someone. The first key only fills the
// buffer. The second completes the code, emits the register event and records remote to student.
// After that the buffer starts over, so the next key C stands alone.
TEST_F(RollCallModelTest, TwoLetterCodeRegistersAndTheNextKeyStartsAfresh)
{
    QStringList ids;
    for (int i = 0; i < 20; ++i)
        ids << QStringLiteral("s%1").arg(i);
    const QMap<QString, QString> codes = setUp(ids);
    const QString owner = codes.key(QStringLiteral("AB"));
    ASSERT_FALSE(owner.isEmpty());
    model.insertVote(QStringLiteral("1A2B3C0D"), QStringLiteral("A"));
    EXPECT_EQ(model.keyBuffer(QStringLiteral("1A2B3C0D")), QStringLiteral("A"));
    model.insertVote(QStringLiteral("1A2B3C0D"), QStringLiteral("B"));
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("register AB 1A2B3C0D")});
    EXPECT_EQ(model.registrations().value(QStringLiteral("1A2B3C0D")), owner);
    model.insertVote(QStringLiteral("1A2B3C0D"), QStringLiteral("C"));
    EXPECT_EQ(model.keyBuffer(QStringLiteral("1A2B3C0D")), QStringLiteral("C"));
}

// With no students the length is still 2. The buffer keeps only the last two keys ("ABC" leaves
// "BC"), and since no code has an owner, no event is sent.
TEST_F(RollCallModelTest, CodeWithoutOwnerOnlyMovesTheBuffer)
{
    setUp({});
    type(QStringLiteral("1A2B3C0D"), QStringLiteral("ABC"));
    EXPECT_EQ(model.keyBuffer(QStringLiteral("1A2B3C0D")), QStringLiteral("BC"));
    EXPECT_TRUE(events.take().isEmpty());
}

// DD from a remote that holds no registration sends no event but still empties its buffer. From a
// registered remote it sends unregister and drops the registration, so not all students are
// registered any more.
TEST_F(RollCallModelTest, DoubleDUnregisters)
{
    const QMap<QString, QString> codes = setUp({QStringLiteral("x1"), QStringLiteral("y2")});
    type(QStringLiteral("AAAAAAAA"), QStringLiteral("DD"));
    EXPECT_TRUE(events.take().isEmpty()) << "an unregistered remote sends nothing";
    EXPECT_EQ(model.keyBuffer(QStringLiteral("AAAAAAAA")), QString());

    type(QStringLiteral("1A2B3C0D"), codes.value(QStringLiteral("x1")));
    // Drains the register event so the next check sees only what DD causes.
    events.take();
    type(QStringLiteral("1A2B3C0D"), QStringLiteral("DD"));
    EXPECT_EQ(events.take(), QStringList{QStringLiteral("unregister 1A2B3C0D")});
    EXPECT_TRUE(model.registrations().isEmpty());
    EXPECT_FALSE(model.allStudentsRegistered());
}

// Remote 11111100 holds x1 and 22222200 holds y2. When 11111100 types y2's code, its own
// registration is released first, then y2's old remote is released, and only then is the new pair
// registered. registrations() maps remote IDs to student IDs.
TEST_F(RollCallModelTest, RemoteMovingToAnotherStudentFreesBothOldRegistrations)
{
    const QMap<QString, QString> codes = setUp({QStringLiteral("x1"), QStringLiteral("y2")});
    type(QStringLiteral("11111100"), codes.value(QStringLiteral("x1")));
    type(QStringLiteral("22222200"), codes.value(QStringLiteral("y2")));
    EXPECT_TRUE(model.allStudentsRegistered());
    events.take();
    type(QStringLiteral("11111100"), codes.value(QStringLiteral("y2")));
    EXPECT_EQ(events.take(), (QStringList{QStringLiteral("unregister 11111100"), QStringLiteral("unregister 22222200"),
                                          QStringLiteral("register %1 11111100").arg(codes.value("y2"))}));
    EXPECT_EQ(model.registrations(), (QMap<QString, QString>{{QStringLiteral("11111100"), QStringLiteral("y2")}}));
}

// Typing the code a remote already holds is not ignored: it is answered with an unregister
// followed by a fresh register.
TEST_F(RollCallModelTest, RetypingTheOwnCodeRegistersAgain)
{
    const QMap<QString, QString> codes = setUp({QStringLiteral("x1")});
    type(QStringLiteral("11111100"), codes.value(QStringLiteral("x1")));
    events.take();
    type(QStringLiteral("11111100"), codes.value(QStringLiteral("x1")));
    EXPECT_EQ(events.take(), (QStringList{QStringLiteral("unregister 11111100"),
                                          QStringLiteral("register %1 11111100").arg(codes.value("x1"))}));
}

// Only lines whose remote is eight upper-case hex digits are held. Roster ID "S200" matches
// registry "s200" without regard to case, and both of its remotes register, in file order. None of
// x1's lines is held, so x1 is still unregistered until a remote types its code.
TEST_F(RollCallModelTest, LoadsOnlyStrictLinesAndAnnouncesRosterStudents)
{
    const QMap<QString, QString> codes = setUp(
        {QStringLiteral("S200"), QStringLiteral("x1")},
        "\"#1A2B3C0D\",\"s200\"\n"          // upper-case roster ID, lower-case registry
        "\"#abcdef12\",\"x1\"\n"            // lower-case remote ID: not loaded
        "\"#1A2B3C0D9\",\"x1\"\n"           // nine digits: not loaded
        "\"#22222200\",\"gone\"\n"          // not on the roster
        "\"#33333300\",\"Smith, Jr\"\n"     // a comma in the student: carried, not held
        "\"#0123456789ABCDEF0123\",\"x1\"\n" // a device ID: carried
        "\"#44444400\",\"s200\"\n");        // a second remote of the same student
    // The count goes beyond the roster: one student taken from the registry is added to the two
    // roster students.
    EXPECT_EQ(model.getNumberOfStudents(), 3u) << "two roster students and one from the registry";
    EXPECT_EQ(events.take(), (QStringList{QStringLiteral("register %1 1A2B3C0D").arg(codes.value("S200")),
                                          QStringLiteral("register %1 44444400").arg(codes.value("S200"))}));
    EXPECT_FALSE(model.allStudentsRegistered());
    type(QStringLiteral("55555500"), codes.value(QStringLiteral("x1")));
    EXPECT_TRUE(model.allStudentsRegistered());
}

// Held lines whose registration changed are dropped: 22222200 was unregistered with DD, 11111100
// lost x1 to 3C3C3C00, and 33333300 now belongs to w4. Lines that were not held keep their place
// and bytes, and the unchanged 66666600 line keeps its "Z3". New pairs are appended after them:
// 33333300 comes before 3C3C3C00, the reverse of the order they were typed.
TEST_F(RollCallModelTest, RewriteKeepsSurvivingAndForeignLinesAndAddsNewRegistrations)
{
    const QByteArray before = "\"#11111100\",\"x1\"\n"
                              "\"#0123456789ABCDEF0123\",\"web voter\"\n"
                              "\"#22222200\",\"y2\"\n"
                              "\"#abcdef12\",\"lower\"\n"
                              "\"#33333300\",\"Smith, Jr\"\n"
                              "\"#66666600\",\"Z3\"\n";
    const QMap<QString, QString> codes =
        setUp({QStringLiteral("x1"), QStringLiteral("y2"), QStringLiteral("z3"), QStringLiteral("w4")}, before);
    // Clears the register events from loading so they don't carry into the steps below.
    events.take();
    type(QStringLiteral("22222200"), QStringLiteral("DD"));
    type(QStringLiteral("3C3C3C00"), codes.value(QStringLiteral("x1")));
    type(QStringLiteral("33333300"), codes.value(QStringLiteral("w4")));
    ASSERT_TRUE(model.writeOutData(course()));
    EXPECT_EQ(folder.readFile(QString::fromLatin1(Registry)),
              QByteArray("\"#0123456789ABCDEF0123\",\"web voter\"\n"
                         "\"#abcdef12\",\"lower\"\n"
                         "\"#66666600\",\"Z3\"\n"
                         "\"#33333300\",\"w4\"\n"
                         "\"#3C3C3C00\",\"x1\"\n"));
}

// With nothing changed the lines come back in the same order and case ("X1" stays upper-case), but
// CRLF line ends are written as LF.
TEST_F(RollCallModelTest, UnchangedRollCallLeavesTheRegistryByteForByte)
{
    const QByteArray before = "\"#11111100\",\"X1\"\r\n\"#0123456789AB\",\"device\"\r\n";
    setUp({QStringLiteral("x1")}, before);
    ASSERT_TRUE(model.writeOutData(course()));
    EXPECT_EQ(folder.readFile(QString::fromLatin1(Registry)),
              QByteArray("\"#11111100\",\"X1\"\n\"#0123456789AB\",\"device\"\n"));
}

// writeOutData reports success and leaves the file alone in two cases: when only initialize ran,
// with no load, and when clearData followed a full setUp.
TEST_F(RollCallModelTest, NoSetUpMeansNoWrite)
{
    const QByteArray before = "\"#11111100\",\"x1\"\n";
    folder.writeFile(QString::fromLatin1(Registry), before);
    model.initialize(1);
    EXPECT_TRUE(model.writeOutData(course()));
    EXPECT_EQ(folder.readFile(QString::fromLatin1(Registry)), before);
    setUp({QStringLiteral("x1")});
    model.clearData();
    EXPECT_TRUE(model.writeOutData(course()));
    EXPECT_EQ(folder.readFile(QString::fromLatin1(Registry)), before);
}

// Putting a directory at the registry path makes the file unreadable. writeOutData then returns
// false, even though a registration is pending, and the directory is left in place.
TEST_F(RollCallModelTest, RegistryThatCannotBeReadIsNeitherRewrittenNorReportedWritten)
{
    QDir().mkpath(folder.filePath(QString::fromLatin1(Registry)));
    const QMap<QString, QString> codes = setUp({QStringLiteral("x1")});
    type(QStringLiteral("11111100"), codes.value(QStringLiteral("x1")));
    EXPECT_FALSE(model.writeOutData(course()));
    EXPECT_TRUE(QFileInfo(folder.filePath(QString::fromLatin1(Registry))).isDir());
}

// With no registry on disk, the one registration is written as a new file with an LF line end.
TEST_F(RollCallModelTest, MissingRegistryIsCreated)
{
    const QMap<QString, QString> codes = setUp({QStringLiteral("x1")});
    type(QStringLiteral("11111100"), codes.value(QStringLiteral("x1")));
    ASSERT_TRUE(model.writeOutData(course()));
    EXPECT_EQ(folder.readFile(QString::fromLatin1(Registry)), QByteArray("\"#11111100\",\"x1\"\n"));
}

// The student ID holding a double quote does not appear in the file, while the other registration
// is written and writeOutData still returns true.
TEST_F(RollCallModelTest, StudentThatTheRegistryRefusesIsLeftOutAndLogged)
{
    const QMap<QString, QString> codes = setUp({QStringLiteral("bad\"id"), QStringLiteral("x1")});
    type(QStringLiteral("11111100"), codes.value(QStringLiteral("bad\"id")));
    type(QStringLiteral("22222200"), codes.value(QStringLiteral("x1")));
    ASSERT_TRUE(model.writeOutData(course()));
    EXPECT_EQ(folder.readFile(QString::fromLatin1(Registry)), QByteArray("\"#22222200\",\"x1\"\n"));
}

// A second thread sends keys A to E nonstop over 50 remotes while the main thread runs 30 rounds
// of setUp, write and clear. The test checks that every write succeeds and that the run ends
// without the threads interfering.
TEST_F(RollCallModelTest, KeyPressesFromAnotherThreadDuringSetUpAndWrite)
{
    std::atomic<bool> stop{false};
    std::thread presser([this, &stop] {
        const QString keys = QStringLiteral("ABCDE");
        int i = 0;
        while (!stop.load()) {
            // Example: i = 53 gives remote 0x10000000 + 3, written as "10000003" (eight upper-case
            // hex digits), and key D (53 % 5 = 3).
            model.insertVote(QStringLiteral("%1").arg(0x10000000 + i % 50, 8, 16, QLatin1Char('0')).toUpper(),
                             QString(keys.at(i % 5)));
            ++i;
        }
    });
    for (int round = 0; round < 30; ++round) {
        QStringList ids;
        for (int i = 0; i < 30; ++i)
            ids << QStringLiteral("s%1").arg(i);
        setUp(ids);
        EXPECT_TRUE(model.writeOutData(course()));
        model.clearData();
    }
    stop = true;
    presser.join();
}

// With no registration pending and no file on disk, writing creates no registry.
TEST_F(RollCallModelTest, NothingToWriteAndNoRegistryCreatesNone)
{
    setUp({QStringLiteral("x1")});
    EXPECT_TRUE(model.writeOutData(course()));
    EXPECT_FALSE(QFile::exists(folder.filePath(QString::fromLatin1(Registry))));
}
