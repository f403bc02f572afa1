// Characters XML 1.0 forbids, in answers, names and titles from old files,
// students and services: every session file we write parses, and the
// printable text comes through unchanged.
#include "sessionfixture.h"
#include "sessionlog/csvprocessingthread.h"
#include "sessionlog/votesessionstackexporter.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>

namespace {

// Builds a string from raw UTF-16 code units one at a time, so cases can hold lone surrogates,
// U+FFFE, U+FFFF and NUL, which ordinary literals do not express.
QString units(std::initializer_list<ushort> codes)
{
    QString text;
    for (ushort c : codes)
        text.append(QChar(c));
    return text;
}

// Parses a written file and reports the parser's message and line on failure; EXPECT is used
// rather than ASSERT because gtest's ASSERT cannot be used in a function that returns a value, so
// a failure still yields a root, possibly null.
QDomElement parsedRoot(const QString &path, QDomDocument &doc)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QString error;
    int line = 0;
    EXPECT_TRUE(doc.setContent(&file, &error, &line)) << error.toStdString() << " at line " << line;
    return doc.documentElement();
}

// Builds a legacy session CSV with one question and two students, splicing the raw bytes into the
// session title, the question title and the first student's name, which the converter test reads
// back as the ssnn, qn and first lto attributes.
QByteArray legacyFile(const QByteArray &inserted)
{
    return "\"Scoring\",\"Performance = 5\",\"Participation = 1\",\"Min Reply = 1\",\"Min Correct = 0\",\"Lec"
           + inserted + "ture 1\"\r\n"
           "\"Question\",\" \",\" \",\"Quest" + inserted + "ion 1|MC\",\"Score\",\"Final Answer Time\","
           "\"Number of Attempts\",\"First Response\",\"Time\"\r\n"
           "\"Start Time\",\" \",\" \",\"11:02:10\",\" \",\" \",\" \",\" \",\" \"\r\n"
           "\"Stop Time\",\" \",\" \",\"11:03:10\",\" \",\" \",\" \",\" \",\" \"\r\n"
           "\"Correct Answer\",\" \",\" \",\"B\",\" \",\" \",\" \",\" \",\" \"\r\n"
           "\"Response B\",\" \",\" \",\"1\",\"1.00\",\" \",\" \",\" \",\" \"\r\n"
           "\"#0012ABCD\",\"An" + inserted + "n\", 0,\"B\",\"0.00\",\"2.00\",\"1\",\"B\",\"2.00\"\r\n"
           "\"#1A2B3C4D\",\"Bo\", 0,\"B\",\"0.00\",\"2.00\",\"1\",\"B\",\"2.00\"\r\n";
}

} // namespace

TEST(XmlForbiddenCharacters, TheConverterWritesFilesThatParse)
{
    // Each case pairs raw input bytes with the text expected in their place; an empty kept value
    // means every inserted character is dropped, and the invalid-byte cases show each bad byte
    // becoming one replacement character.
    const struct { const char *what; QByteArray inserted; QString kept; } cases[] = {
        {"control characters", QByteArray("\x01\x08\x0b\x0c\x1f"), QString()},
        {"a NUL", QByteArray("x\0y", 3), QStringLiteral("xy")},
        {"U+FFFF and U+FFFE", QByteArray("\xef\xbf\xbf\xef\xbf\xbe"), QString()},
        {"an encoded lone surrogate", QByteArray("\xed\xa0\x80"), units({0xFFFD, 0xFFFD, 0xFFFD})},
        // Invalid bytes decode to the replacement character, which XML allows.
        {"invalid bytes", QByteArray("\xff\xfe"), units({0xFFFD, 0xFFFD})},
        {"printable text", QByteArray("\xc3\xa9\xe4\xb8\xad <&>"), QStringLiteral("é中 <&>")},
    };
    // Each case gets its own temporary folder, so each conversion starts with only its own CSV.
    for (const auto &c : cases) {
        TempWorkingFolder folder;
        const QString csv = folder.writeFile(QStringLiteral("Classes/Course/SessionData/L1309231102.csv"),
                                             legacyFile(c.inserted));
        CsvProcessingThread converter;
        // ASSERT ends the whole test if conversion does not report Converted, since there would be
        // no XML to parse.
        ASSERT_EQ(converter.convertFile(csv), CsvProcessingThread::Outcome::Converted) << c.what;
        QDomDocument doc;
        // The XML lands next to the CSV with the same base name; chopped(4) strips the ".csv"
        // suffix.
        const QDomElement root = parsedRoot(csv.chopped(4) + QStringLiteral(".xml"), doc);
        EXPECT_EQ(root.attribute(QStringLiteral("ssnn")), QStringLiteral("Lec") + c.kept + QStringLiteral("ture 1"))
            << c.what;
        const QDomElement poll = root.firstChildElement(QStringLiteral("p"));
        EXPECT_EQ(poll.attribute(QStringLiteral("qn")), QStringLiteral("Quest") + c.kept + QStringLiteral("ion 1"))
            << c.what;
        EXPECT_EQ(poll.firstChildElement(QStringLiteral("v")).attribute(QStringLiteral("lto")),
                  QStringLiteral("An") + c.kept + QStringLiteral("n"))
            << c.what;
    }
}

TEST(XmlForbiddenCharacters, TheSessionWriterWritesFilesThatParse)
{
    // The writer takes QString input directly, so these cases use code units rather than bytes; a
    // valid surrogate pair must survive intact while lone halves are removed, leaving only the x.
    const struct { const char *what; QString inserted; QString kept; } cases[] = {
        {"control characters", units({0x01, 0x08, 0x0B, 0x0C, 0x1F, 0x00}), QString()},
        {"lone surrogates", units({0xD800, 'x', 0xDC00}), QStringLiteral("x")},
        {"U+FFFF and U+FFFE", units({0xFFFF, 0xFFFE}), QString()},
        {"a surrogate pair", units({0xD83D, 0xDE00}), units({0xD83D, 0xDE00})},
        {"printable text", QStringLiteral("é中 <&>\""), QStringLiteral("é中 <&>\"")},
    };
    for (const auto &c : cases) {
        TempWorkingFolder folder;
        const QString coursePath = folder.filePath(QStringLiteral("Classes/Course"));
        // The SessionData folder is made first, and the settings are pointed at the course with a
        // fixed session name, which fixes the XML path read back below.
        QDir().mkpath(coursePath + QStringLiteral("/SessionData"));
        SessionFixture fixture;
        fixture.settings.setCurrentCoursePath(coursePath);
        fixture.settings.setSessionName(QStringLiteral("L1309231102"));
        // No explicit write call follows, so the file parsed below must have been written in
        // response to the loan and poll added after construction.
        VoteSessionStackExporter writer(&fixture.stack, &fixture.process, &fixture.settings, &fixture.loans);
        // The loan maps the voter's id to a display name carrying the inserted text, expected back
        // in the vote's lto attribute.
        fixture.loans.loans.insert(QStringLiteral("0012ABCD"), QStringLiteral("An") + c.inserted + QStringLiteral("n"));
        const QString answer = QStringLiteral("a") + c.inserted + QStringLiteral("b");
        fixture.poll(IVoteConstants::ShortAnswer, false, {}, {{QStringLiteral("0012ABCD"), answer}});

        // A failing write means there is no file worth parsing, so the case stops here.
        ASSERT_FALSE(writer.isWriteFailing()) << c.what;
        QDomDocument doc;
        const QDomElement root = parsedRoot(coursePath + QStringLiteral("/SessionData/L1309231102.xml"), doc);
        const QDomElement vote = root.firstChildElement(QStringLiteral("p")).firstChildElement(QStringLiteral("v"));
        EXPECT_EQ(vote.attribute(QStringLiteral("lto")), QStringLiteral("An") + c.kept + QStringLiteral("n")) << c.what;
        // Answers travel as UTF-8 through the vote model, where a lone surrogate cannot live.
        if (QByteArray(c.what) != "lone surrogates")
            EXPECT_EQ(vote.attribute(QStringLiteral("ans")), QStringLiteral("a") + c.kept + QStringLiteral("b"))
                << c.what;
        // Even with lone surrogates the answer must not vanish entirely.
        EXPECT_FALSE(vote.attribute(QStringLiteral("ans")).isEmpty()) << c.what;
    }
}
