#include "sessionfixture.h"
#include "platform/xmlsafetext.h"
#include "sessionlog/clsxml.h"
#include "sessionlog/questionelementbuilder.h"
#include "sessionlog/sessionrowsbuilder.h"
#include "sessionlog/votesessionstackexporter.h"
#include "sessionlog/votingelementcache.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamWriter>

#include <vector>

namespace {

const IVoteConstants::VoteMode MC = IVoteConstants::MultipleChoice;
const IVoteConstants::VoteMode AN = IVoteConstants::ShortAnswer;

QString utf16(std::initializer_list<ushort> units)
{
    const std::vector<ushort> data(units);
    return QString::fromUtf16(data.data(), int(data.size()));
}

// The session file as it was serialised before the writer kept anything
// between writes: every row rebuilt, every element built as a node and
// streamed through Qt's stream writer into a string, cleaned and encoded.
namespace reference {

const QStringList kRootOrder = {
    ClsXml::qRoot_MinParticipationRequiredSetting_TG, ClsXml::qRoot_isSelfPacedSession_TG,
    ClsXml::qRoot_sppAnswerKeyFilePath_TG, ClsXml::qRoot_MiscInfo, ClsXml::qSessionName_TG,
    ClsXml::qRoot_CreatedDateAndTimeSignature_TG, ClsXml::Session_UUID, ClsXml::qPerf_TG, ClsXml::qPart_TG,
    ClsXml::qMinRep_TG};

void writeDomAttributes(QXmlStreamWriter &out, const QDomElement &element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names.append(attributes.item(i).nodeName());
    for (const QString &name : kRootOrder) {
        if (names.removeOne(name))
            out.writeAttribute(name, element.attribute(name));
    }
    names.sort();
    for (const QString &name : qAsConst(names))
        out.writeAttribute(name, element.attribute(name));
}

void writeNode(QXmlStreamWriter &out, const XmlNode &node)
{
    if (node.children.isEmpty())
        out.writeEmptyElement(node.name);
    else
        out.writeStartElement(node.name);
    for (const auto &attribute : node.attributes)
        out.writeAttribute(attribute.first, attribute.second);
    for (const XmlNode &child : node.children)
        writeNode(out, child);
    if (!node.children.isEmpty())
        out.writeEndElement();
}

QByteArray text(const QDomDocument &doc, const QDomElement &root, const QVector<XmlNode> &children)
{
    QString text;
    QXmlStreamWriter out(&text);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(1);
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isComment()) {
            out.writeComment(node.toComment().data());
            continue;
        }
        out.writeStartElement(root.tagName());
        writeDomAttributes(out, root);
        for (const XmlNode &child : children)
            writeNode(out, child);
        out.writeEndElement();
    }
    out.writeEndDocument();
    QByteArray bytes = XmlSafeText::clean(text).toUtf8();
    if (bytes.startsWith('\n'))
        bytes.remove(0, 1);
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    return bytes;
}

ScoringValues scoringOf(TallyoSettings &settings)
{
    ScoringValues scoring;
    scoring.cap = settings.getSessionPoints() ? settings.getMaxPoints() : -1.0f;
    scoring.participation = settings.getParticipationScore();
    scoring.correctPoints = settings.getPerformanceScore();
    scoring.anyPoints = settings.getPerformanceParticipation();
    scoring.requirement = settings.getParticipationRequirement();
    return scoring;
}

QByteArray sessionFile(SessionFixture &fixture)
{
    SessionRowsBuilder builder(fixture.process, fixture.stack, scoringOf(fixture.settings), &fixture.loans);
    if (!builder.build())
        return QByteArray();
    QString scoring = builder.scoringLine();
    QDomDocument doc;
    QDomElement root = doc.createElement(ClsXml::qSession_TG);
    ClsXml xml;
    xml.addNamingComments(doc);
    xml.formatRootNode(root, scoring, builder.rows().correctPoints, builder.requirementText(), QString(),
                       fixture.process.sessionUuid().toString(QUuid::WithoutBraces), false, QString(), QString());
    if (!fixture.process.storedSessionName().trimmed().isEmpty())
        root.setAttribute(ClsXml::qSessionName_TG, XmlSafeText::clean(fixture.process.storedSessionName()));
    doc.appendChild(root);
    const QuestionElementBuilder polls(builder.rows(), {}, false);
    QVector<XmlNode> children;
    for (int n = 0; n < QuestionElementBuilder::questionCount(builder.rows().questionRow); ++n)
        children.append(polls.build(3 + 6 * n));
    return text(doc, root, children);
}

} // namespace reference

struct Course
{
    Course()
    {
        coursePath = folder.filePath(QStringLiteral("Classes/Ciências 101"));
        QDir().mkpath(coursePath + QStringLiteral("/SessionData"));
        fixture.settings.setCurrentCoursePath(coursePath);
        fixture.settings.setSessionName(QStringLiteral("L1309231102"));
    }

    QByteArray written(const QString &suffix = QStringLiteral(".xml")) const
    {
        QFile file(coursePath + QStringLiteral("/SessionData/L1309231102") + suffix);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempWorkingFolder folder;
    QString coursePath;
    SessionFixture fixture;
    VoteSessionStackExporter writer{&fixture.stack, &fixture.process, &fixture.settings, &fixture.loans};
};

void expectSameAsReference(Course &course, const char *when)
{
    const QByteArray expected = reference::sessionFile(course.fixture);
    ASSERT_FALSE(expected.isEmpty()) << when;
    EXPECT_EQ(course.written(), expected) << when;
    EXPECT_EQ(course.written(QStringLiteral(".xraw")), expected) << when;
}

} // namespace

// Students type anything into a short-answer question and remotes may be
// lent to anyone: forbidden characters, broken surrogate pairs and
// non-ASCII names all go through both serialisers.
TEST(VotingElementCache, SessionFileIsByteIdenticalToTheStreamWriterOutputAfterEveryQuestion)
{
    Course course;
    SessionFixture &f = course.fixture;
    f.settings.setPerformanceScore(2);
    f.settings.setPerformanceParticipation(0.5f);
    f.settings.setParticipationScore(1);
    f.loans.loans.insert(QStringLiteral("1A2B3C0D"), QStringLiteral("Zoë Ñúñez <\"&\">"));
    f.process.setStoredSessionName(QStringLiteral("Aula de revisão \x01 — 1º"));

    f.poll(MC, false, {QStringLiteral("B")},
           {{QStringLiteral("0012abcd"), QStringLiteral("C")},
            {QStringLiteral("1A2B3C0D"), QStringLiteral("B")},
            {QStringLiteral("0012abcd"), QStringLiteral("A")}});
    expectSameAsReference(course, "after question 1");

    f.poll(AN, false, {QStringLiteral("paris|Lyon")},
           {{QStringLiteral("1A2B3C0D"), QStringLiteral("  Paris\t ")},
            {QStringLiteral("22222222"), QString::fromUtf8("S\xC3\xA3o \x01Paulo\x0b & <Rio>")},
            {QStringLiteral("33333333"), QStringLiteral("paris")}});
    expectSameAsReference(course, "after question 2");

    f.poll(MC, true, {QStringLiteral("A")},
           {{QStringLiteral("33333333"), QStringLiteral("A")}, {QStringLiteral("0012abcd"), QStringLiteral("D")}});
    expectSameAsReference(course, "after question 3");

    // Text no vote can carry, put into the stored answers directly.
    Answer &typed = f.process.answers()[2][QStringLiteral("22222222")];
    typed.lastAnswer = utf16({'a', 0xD800, 0x0002, 0xDC00, 'b', 0xDC00, 0xFFFE, 0xE9, 0xD83D});
    typed.firstAnswer = utf16({0xD83D, 0xDE00, 0x000C, '"', '\n'});
    f.loans.loans.insert(QStringLiteral("33333333"), QStringLiteral("Ana\x1f\r\nLi"));
    course.writer.exportData(IVoteSessionStackExporter::xml);
    expectSameAsReference(course, "after the answers changed");

    f.settings.setPerformanceScore(3);
    f.settings.setSessionPoints(true);
    f.settings.setMaxPoints(4);
    course.writer.exportData(IVoteSessionStackExporter::xml);
    expectSameAsReference(course, "after the points changed");

    f.process.questions()[1].correctAnswers = QStringLiteral("C");
    f.process.questions()[3].anonymous = false;
    course.writer.exportData(IVoteSessionStackExporter::xml);
    expectSameAsReference(course, "after the correct answer and the anonymity changed");
}

TEST(VotingElementCache, RebuildsOnlyTheQuestionsWhoseDataChanged)
{
    SessionFixture f;
    f.poll(MC, false, {QStringLiteral("A")}, {{QStringLiteral("11111111"), QStringLiteral("A")}});
    f.poll(MC, false, {}, {{QStringLiteral("22222222"), QStringLiteral("B")}});
    const QStringList voters = f.stack.remoteAnswerCounts().keys();
    ScoringValues scoring;
    scoring.correctPoints = 1;
    VotingElementCache cache;

    const QVector<QByteArray> first = cache.elements(f.process, voters, scoring, 0, &f.loans);
    EXPECT_EQ(cache.rebuiltCount(), 2);
    EXPECT_EQ(cache.elements(f.process, voters, scoring, 0, &f.loans), first);
    EXPECT_EQ(cache.rebuiltCount(), 0);

    f.process.answers()[2][QStringLiteral("22222222")].lastAnswer = QStringLiteral("C");
    const QVector<QByteArray> changed = cache.elements(f.process, voters, scoring, 0, &f.loans);
    EXPECT_EQ(cache.rebuiltCount(), 1);
    EXPECT_EQ(changed.at(0), first.at(0));
    EXPECT_TRUE(changed.at(1).contains("ans=\"C\""));

    scoring.correctPoints = 2;
    cache.elements(f.process, voters, scoring, 0, &f.loans);
    EXPECT_EQ(cache.rebuiltCount(), 2);
}
