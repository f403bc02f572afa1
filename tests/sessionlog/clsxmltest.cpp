/*
 * Tests ClsXml, which turns a session's summary rows into an XML tree: a root session element with
 * one poll element per question. The build helper drives it the way the tests expect callers to.
 * It adds the naming comments, fills the root's attributes from a scoring line and appends the
 * root. It then adds polls, responses and voters from rows laid out as three leading cells
 * followed by six cells per question, and may write the result to a file and a copy. Self-paced
 * cases plug in a fixed answer key through IAnswerKeySource. The last test checks that the
 * streamed writer and the document writer give the same file.
 */
#include "sessionlog/clsxml.h"
#include "sessionlog/ianswerkeysource.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QMap>

namespace {

using Attributes = QMap<QString, QString>;

// Collects every attribute of one element into a sorted map, so whole attribute sets compare equal
// whatever order they were written in.
Attributes attributesOf(const QDomElement &element)
{
    Attributes result;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        result.insert(map.item(i).nodeName(), map.item(i).nodeValue());
    return result;
}

// Returns only direct children with the given tag, in document order; grandchildren are not
// searched.
QList<QDomElement> childElements(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> result;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
        result.append(e);
    return result;
}

// One question column of blanks after the descriptor, as both writers make them.
QStringList headRow(const QString &title, const QStringList &perQuestion)
{
    // Three leading cells hold the title and two blanks, then each question gets six cells with
    // its value in the first. For two questions the row has 3 + 2 × 6 = 15 cells.
    QStringList row = {title, QStringLiteral(" "), QStringLiteral(" ")};
    for (const QString &value : perQuestion)
        row << value << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
            << QStringLiteral(" ");
    return row;
}

QStringList questionRow(const QStringList &descriptors)
{
    // Same shape as headRow, but each question's six cells carry the descriptor and five column
    // labels.
    QStringList row = {QStringLiteral("Question"), QStringLiteral(" "), QStringLiteral(" ")};
    for (const QString &d : descriptors)
        row << d << QStringLiteral("Score") << QStringLiteral("Final Answer Time")
            << QStringLiteral("Number of Attempts") << QStringLiteral("First Response") << QStringLiteral("Time");
    return row;
}

// Result of one build: the document, its root, and what formatPollingAndVotes returned.
struct Built
{
    QDomDocument doc;
    QDomElement root;
    bool result = false;
    QList<QDomElement> polls() const { return childElements(root, ClsXml::qPoll_TG); }
};

// Hands back the same rows for whatever key path is asked, so a test decides exactly which
// questions the key covers.
class FixedKey final : public IAnswerKeySource
{
public:
    explicit FixedKey(QList<QStringList> rows) : m_rows(std::move(rows)) {}
    QList<QStringList> answerKeyRows(const QString &) const override { return m_rows; }

private:
    QList<QStringList> m_rows;
};

// Describes one session. An empty descriptors list means no questions, and key is used only when
// selfPaced is set.
struct Input
{
    QStringList descriptors;
    QStringList correct;
    QStringList responses;
    QStringList voters;
    QString correctPoints = QStringLiteral("1");
    QString anyPoints = QStringLiteral("0");
    bool selfPaced = false;
    QList<QStringList> key;
};

// The root gets its attributes before it is appended to the document, and polls are added
// afterwards. Start and stop times are both 10:00:0i for question i, which stays a valid time only
// for up to ten questions.
Built build(const Input &in, const QString &path = QString())
{
    Built b;
    b.root = b.doc.createElement(ClsXml::qSession_TG);
    ClsXml xml;
    // Only self-paced sessions get an answer key source, matching the key.sqlite name passed as
    // the root's key file below.
    if (in.selfPaced)
        xml.setAnswerKeySource(std::make_shared<FixedKey>(in.key));
    xml.addNamingComments(b.doc);
    QString scoring = QStringLiteral("Scoring,Performance = -1,Participation = 1,Min Reply = 0,Min Correct = 0,\"\"\n");
    xml.formatRootNode(b.root, scoring, in.correctPoints, QString(), QString(), QString(), in.selfPaced,
                       in.selfPaced ? QStringLiteral("key.sqlite") : QString(), QString());
    b.doc.appendChild(b.root);
    QStringList times;
    for (int i = 0; i < in.descriptors.size(); ++i)
        times << QStringLiteral("10:00:0%1").arg(i);
    // Tests that pass no path read only the tree, never result. The default target is in a
    // directory the tests never create.
    const QString target = path.isEmpty() ? QStringLiteral("/nonexistent-dir-for-tests/x.xml") : path;
    b.result = xml.formatPollingAndVotes(b.doc, b.root, questionRow(in.descriptors), in.correctPoints,
                                         headRow(QStringLiteral("Start Time"), times),
                                         headRow(QStringLiteral("Stop Time"), times),
                                         headRow(QStringLiteral("Correct Answer"), in.correct), in.responses,
                                         in.voters, target, QString(), in.anyPoints, QStringList());
    return b;
}

} // namespace

// The comments go straight into the document, so its children are only those comments: 43 of them,
// with a header at 0 and a row of 42 asterisks at 42.
TEST(ClsXml, NamingCommentsComeFirstInOrder)
{
    QDomDocument doc;
    doc.createElement(ClsXml::qSession_TG); // a null document is not shared by handle copies
    ClsXml().addNamingComments(doc);
    const QDomNodeList nodes = doc.childNodes();
    ASSERT_EQ(nodes.count(), 43);
    EXPECT_EQ(nodes.at(0).toComment().data(), QStringLiteral("**************** Naming Convention **********"));
    EXPECT_EQ(nodes.at(1).toComment().data(), QStringLiteral("qn : Question Name"));
    EXPECT_EQ(nodes.at(30).toComment().data(),
              QStringLiteral("MinPart_S : store the Participation Requirement setting as it was selected in Tallyo -> "
                             "Scoring tab"));
    EXPECT_EQ(nodes.at(34).toComment().data(),
              QStringLiteral("anypt : this tag will be used to store response any choice points"));
    EXPECT_EQ(nodes.at(42).toComment().data(), QString(42, QLatin1Char('*')));
}

TEST(ClsXml, RootNodeFromScoringSummary)
{
    struct Case
    {
        const char *scoring;
        const char *source;
        bool selfPaced;
        Attributes expected;
    };
    const QString uuid = QStringLiteral("00000000-0000-0000-0000-000000000000");
    // These attributes appear whatever the scoring line holds. The participation text arrives
    // trimmed, spp and akfile follow the self-paced flag (akfile is empty when it is off), and
    // extra is empty.
    const Attributes frame = {{"MinPart_S", "at least one question"}, {"spp", "false"}, {"akfile", ""}, {"extra", ""}};
    auto with = [&](Attributes extra) {
        Attributes a = frame;
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            a.insert(it.key(), it.value());
        return a;
    };
    // The last field of the scoring line becomes ssnn only when it is not a setting: Lecture 3 at
    // the end gives ssnn Lecture 3, but Lecture 3 before Performance gives an empty name. An empty
    // line adds nothing beyond frame, and a quoted Performance = 2.5 still yields perf 2.5. cdts
    // is the six digits after the L in the source name, with or without folder and extension.
    const Case cases[] = {
        {"Scoring,Performance = 5,Participation = 1,Min Reply = 2,Min Correct = 0,\"\"\n", "", false,
         with({{"ssnn", ""}, {"cdts", ""}, {"suuid", uuid}, {"perf", "5"}, {"part", "1"}, {"minrep", "2"}})},
        {"", "", false, frame},
        {"Scoring,Performance = 5,Lecture 3", "", false,
         with({{"ssnn", "Lecture 3"}, {"cdts", ""}, {"suuid", uuid}, {"perf", "5"}})},
        {"Scoring,Lecture 3,Performance = 5", "", false,
         with({{"ssnn", ""}, {"cdts", ""}, {"suuid", uuid}, {"perf", "5"}})},
        {"\"Performance = 2.5\"", "/c/SessionData/L1309231102.csv", false,
         with({{"ssnn", ""}, {"cdts", "130923"}, {"suuid", uuid}, {"perf", "2.5"}})},
        {"Scoring", "/c/L1309231102", true,
         with({{"spp", "true"}, {"akfile", "key.sqlite"}, {"ssnn", ""}, {"cdts", "130923"}, {"suuid", uuid}})},
    };
    for (const Case &c : cases) {
        QDomDocument doc;
        QDomElement root = doc.createElement(ClsXml::qSession_TG);
        QString scoring = QString::fromUtf8(c.scoring);
        ClsXml().formatRootNode(root, scoring, QStringLiteral("1"), QStringLiteral(" at least one question "),
                                QString::fromUtf8(c.source), uuid, c.selfPaced, QStringLiteral(" key.sqlite "),
                                QString());
        EXPECT_EQ(attributesOf(root), c.expected) << c.scoring;
    }
}

TEST(ClsXml, QuestionDescriptorTokens)
{
    struct Case
    {
        const char *descriptor;
        Attributes expected;
    };
    // Descriptors are name|type|sig followed by flags. An empty name becomes Question plus the
    // poll index, and the type is upper-cased (la gives LA). With two numbers the later one sets
    // sig (3 then 5 gives 5). SPP sets isspp and AP sets isap. The two AN cases expect sig 16 for
    // a given 0 and a given 20.
    const Case cases[] = {
        {"Question 1|NU|4", {{"qn", "Question 1"}, {"qType", "NU"}, {"sig", "4"}, {"isspp", "N"}, {"isap", "N"}, {"isDel", "N"}}},
        {"Q|MC|16|AP", {{"qn", "Q"}, {"qType", "MC"}, {"sig", "16"}, {"isspp", "N"}, {"isap", "Y"}, {"isDel", "N"}}},
        {"|la|3|5|SPP|YY|zz", {{"qn", "Question 1"}, {"qType", "LA"}, {"sig", "5"}, {"isspp", "Y"}, {"isap", "N"}, {"isDel", "Y"}}},
        {"Question 9|AN|0", {{"qn", "Question 9"}, {"qType", "AN"}, {"sig", "16"}, {"isspp", "N"}, {"isap", "N"}, {"isDel", "N"}}},
        {"x|AN|20", {{"qn", "x"}, {"qType", "AN"}, {"sig", "16"}, {"isspp", "N"}, {"isap", "N"}, {"isDel", "N"}}},
    };
    for (const Case &c : cases) {
        Input in;
        in.descriptors = QStringList{QString::fromUtf8(c.descriptor)};
        const Built b = build(in);
        ASSERT_EQ(b.polls().size(), 1);
        const Attributes got = attributesOf(b.polls().first());
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(got.value(it.key()), it.value()) << c.descriptor << " " << it.key().toStdString();
        // Each single-question build puts the poll at index 1 with the first start time. With no
        // uuid row there is no quuid.
        EXPECT_EQ(got.value("idx"), "1");
        EXPECT_EQ(got.value("strt"), "10:00:00");
        EXPECT_FALSE(got.contains("quuid"));
    }
}

TEST(ClsXml, MultipleChoiceResponses)
{
    struct Case
    {
        QStringList rows;
        Attributes expected;
    };
    // Every multiple-choice poll carries resp_a to resp_e, defaulting to a zero count and zero
    // points joined by ||.
    const Attributes none = {{"resp_a", "0||0.00"}, {"resp_b", "0||0.00"}, {"resp_c", "0||0.00"},
                             {"resp_d", "0||0.00"}, {"resp_e", "0||0.00"}};
    auto with = [&](const char *name, const char *value) {
        Attributes a = none;
        a.insert(name, value);
        return a;
    };
    // Rows are Response X, two blanks, then count and points in the first question's cells. F is
    // outside A to E and is ignored, and a blank count leaves the default. A second A row replaces
    // the first (2||5, not 3||1 or a sum). Lower-case a is not matched, so A's 3||1 stays. A row
    // ending after the count gives 7 with no || part.
    const Case cases[] = {
        {{}, none},
        {{"Response F, , ,4,1.00, , , , ,"}, none},
        {{"Response A, , , , , , , , ,"}, none},
        {{"Response A, , ,3,1, , , , ,", "Response A, , ,2,5, , , , ,"}, with("resp_a", "2||5")},
        {{"Response A, , ,3,1, , , , ,", "Response a, , ,2,1, , , , ,"}, with("resp_a", "3||1")},
        {{"Response B, , ,1,1.00, , , , ,"}, with("resp_b", "1||1.00")},
        {{"Response C, , ,7"}, with("resp_c", "7")},
        {{"Response D, ,"}, none}, // ends before the question: skipped
    };
    for (const Case &c : cases) {
        Input in;
        in.descriptors = QStringList{QStringLiteral("Question 1|MC|16")};
        in.responses = c.rows;
        const Built b = build(in);
        const Attributes got = attributesOf(b.polls().first());
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(got.value(it.key()), it.value()) << c.rows.join('/').toStdString();
        // Multiple-choice polls record counts as attributes only, not as a response list.
        EXPECT_TRUE(b.polls().first().firstChildElement(ClsXml::qResponseList_TAG).isNull());
    }
}

TEST(ClsXml, TypedResponsesAndCorrectAnswers)
{
    Input in;
    in.descriptors = QStringList{QStringLiteral("Question 1|AN|16"), QStringLiteral("Question 2|LA|16")};
    // The correct answers arrive padded, with alternatives separated by |.
    in.correct = QStringList{QStringLiteral(" Paris|lyon "), QStringLiteral("long answer")};
    in.responses = QStringList{
        QStringLiteral("Response Paris, , ,2,1, , , , , ,0,0.00, , , , ,"),
        QStringLiteral("Response paris, , ,1,0.5, , , , , , , , , , , ,"),
        QStringLiteral("Response Rome, , ,0,0, , , , , , , , , , , ,"),
        QStringLiteral("Response Nice, , , ,2, , , , , , , , , , , ,"),
        QStringLiteral("Response Responsive, , ,1,1.00, , , , , , , , , , , ,"),
    };
    const Built b = build(in);
    ASSERT_EQ(b.polls().size(), 2);
    const QDomElement first = b.polls().at(0);
    // The cans attribute keeps the trimmed text as typed, while each cansR below holds one
    // alternative upper-cased.
    EXPECT_EQ(first.attribute("cans"), "Paris|lyon");
    const auto cans = childElements(first.firstChildElement("cansLs"), "cansR");
    ASSERT_EQ(cans.size(), 2);
    EXPECT_EQ(cans.at(0).attribute("cans"), "PARIS");
    EXPECT_EQ(cans.at(1).attribute("cans"), "LYON");

    const auto rows = childElements(first.firstChildElement("respLs"), "respR");
    QList<Attributes> got;
    for (const QDomElement &row : rows)
        got.append(attributesOf(row));
    // Responses merge case-insensitively under a lower-cased respLS key and are listed in that
    // key's order. Paris (2) and paris (1) give count 3, and respS keeps the later spelling. Rome
    // with count 0 is dropped, and Nice with a blank count gives 0. Responsive keeps its letters,
    // since only the leading Response and space are taken off.
    const QList<Attributes> expected = {
        {{"respLS", "nice"}, {"respCP", "0||2"}, {"respS", "Nice"}},
        {{"respLS", "paris"}, {"respCP", "3||1.00"}, {"respS", "paris"}},
        {{"respLS", "responsive"}, {"respCP", "1||1.00"}, {"respS", "Responsive"}},
    };
    EXPECT_EQ(got, expected);
    // The correct-answer list is expected before the response list inside the poll.
    EXPECT_EQ(first.firstChildElement().tagName(), "cansLs");

    const QDomElement second = b.polls().at(1);
    // A long-answer poll upper-cases its correct text and gets neither a response list nor the
    // multiple-choice resp_ attributes.
    EXPECT_EQ(second.attribute("cans"), "LONG ANSWER");
    EXPECT_TRUE(second.firstChildElement("respLs").isNull());
    EXPECT_FALSE(second.hasAttribute("resp_a"));
}

TEST(ClsXml, VoterElements)
{
    Input in;
    in.descriptors = QStringList{QStringLiteral("Question 1|MC|16"), QStringLiteral("Question 2|MC|16")};
    // Voter rows are id, name and total score, then six values per question that map in order to
    // ans, scr, fanst, att, fans and tm.
    in.voters = QStringList{
        QStringLiteral("#1a2b3c4d,Ann, 2,B,1.00,3.50,2,A,1.25, , , , , , ,"),
        QStringLiteral("#0012ABCD,, 1,A,0.00,1.00,1,A,1.00,"), // ends after the first question
        QStringLiteral(""),
    };
    const Built b = build(in);
    const auto firstVotes = childElements(b.polls().at(0), "v");
    ASSERT_EQ(firstVotes.size(), 2);
    // The id is upper-cased and the total score trimmed, so #1a2b3c4d becomes #1A2B3C4D and " 2"
    // becomes 2.
    const Attributes expected = {{"id", "#1A2B3C4D"}, {"lto", "Ann"}, {"tscr", "2"}, {"ans", "B"}, {"scr", "1.00"},
                                 {"fanst", "3.50"}, {"att", "2"}, {"fans", "A"}, {"tm", "1.25"}};
    EXPECT_EQ(attributesOf(firstVotes.at(0)), expected);
    // An empty name still writes lto, as an empty attribute.
    EXPECT_EQ(firstVotes.at(1).attribute("lto"), "");
    EXPECT_TRUE(firstVotes.at(1).hasAttribute("lto"));

    // Only Ann's row reaches the second question, and the empty row gives no vote in either poll.
    // Ann's blank cells there are written as empty attributes, not left out.
    const auto secondVotes = childElements(b.polls().at(1), "v");
    ASSERT_EQ(secondVotes.size(), 1);
    const Attributes blank = {{"id", "#1A2B3C4D"}, {"lto", "Ann"}, {"tscr", "2"}, {"ans", ""}, {"scr", ""},
                              {"fanst", ""}, {"att", ""}, {"fans", ""}, {"tm", ""}};
    EXPECT_EQ(attributesOf(secondVotes.at(0)), blank);
}

TEST(ClsXml, AnswerKeyOverridesOnlyQuestionsItHasRowsFor)
{
    Input in;
    in.descriptors = QStringList{QStringLiteral("Question 1|AN_QUIZ|16"), QStringLiteral("Question 2|AN_QUIZ|16")};
    in.correct = QStringList{QStringLiteral("own"), QStringLiteral("kept")};
    in.anyPoints = QStringLiteral("1");
    in.selfPaced = true;
    // There is one key row, so only the first question is overridden. Its alternatives a,c become
    // cans A|C, and the points 1,000.00 lose their thousands separator to give anspt 1000.00.
    in.key = {{QStringLiteral("a,c"), QStringLiteral("1,000.00")}};
    in.responses = QStringList{QStringLiteral("Response C, , ,1,1.00, , , ,0,0.00, , , , ,"),
                    QStringLiteral("Response b, , ,2,1.00, , , , , , , , , ,")};
    const Built b = build(in);
    ASSERT_EQ(b.polls().size(), 2);
    const QDomElement keyed = b.polls().at(0);
    EXPECT_EQ(keyed.attribute("cans"), "A|C");
    EXPECT_EQ(keyed.attribute("anspt"), "1000.00");
    const auto rows = childElements(keyed.firstChildElement("respLs"), "respR");
    ASSERT_EQ(rows.size(), 2);
    // Rows are sorted by response, b before c. The expected 1001.00 for the keyed answer c equals
    // the key's 1000.00 plus anyPoints 1, while b, which is not in the key, expects just 1.00.
    EXPECT_EQ(rows.at(0).attribute("respCP"), "2||1.00");
    EXPECT_EQ(rows.at(1).attribute("respCP"), "1||1001.00");

    const QDomElement beyondKey = b.polls().at(1);
    // The second question keeps its own correct text and takes anspt from correctPoints.
    EXPECT_EQ(beyondKey.attribute("cans"), "kept");
    EXPECT_EQ(beyondKey.attribute("anspt"), "1");
}

TEST(ClsXml, WritesFileAndIdenticalCopyOrNothing)
{
    TempWorkingFolder folder;
    Input in;
    in.descriptors = QStringList{QStringLiteral("Question 1|MC|16")};
    const QString path = folder.filePath(QStringLiteral("L1.xml"));

    // With a real path the document is written and result is true. The file opens with the
    // naming-comment header, and the <ssn root follows on a line of its own.
    Built b = build(in, path);
    EXPECT_TRUE(b.result);
    const QByteArray text = folder.readFile(QStringLiteral("L1.xml"));
    EXPECT_TRUE(text.startsWith("<!--**************** Naming Convention **********-->\n"));
    EXPECT_TRUE(text.contains("\n<ssn "));

    // No descriptors means no polls: the call still reports success but writes no file.
    Input empty;
    const QString emptyPath = folder.filePath(QStringLiteral("L2.xml"));
    EXPECT_TRUE(build(empty, emptyPath).result);
    EXPECT_FALSE(QFile::exists(emptyPath));

    // A path through a regular file cannot be written, not even by root.
    folder.writeFile(QStringLiteral("plain"), "x");
    // Writing under a regular file must fail and report false.
    EXPECT_FALSE(build(in, folder.filePath(QStringLiteral("plain/L3.xml"))).result);
}

namespace {

// Names, attributes and children of both elements, in document order.
void expectSameTree(const QDomElement &a, const QDomElement &b)
{
    // Stops this subtree on a tag mismatch, since comparing children of different elements would
    // only add noise.
    ASSERT_EQ(a.tagName(), b.tagName());
    EXPECT_EQ(attributesOf(a), attributesOf(b)) << a.tagName().toStdString();
    QDomElement x = a.firstChildElement();
    QDomElement y = b.firstChildElement();
    // Walks both child lists in step, recursing into each pair.
    for (; !x.isNull() && !y.isNull(); x = x.nextSiblingElement(), y = y.nextSiblingElement())
        expectSameTree(x, y);
    // Both lists must end together, so an extra or missing child on either side fails here.
    EXPECT_EQ(x.isNull(), y.isNull()) << a.tagName().toStdString();
}

} // namespace

TEST(ClsXml, StreamedAndDocumentWritesGiveTheSameFile)
{
    TempWorkingFolder folder;
    // SessionRows carries the inputs the other tests pass as separate arguments, here with a uuid
    // row and with rows already split into cells.
    SessionRows rows;
    rows.questionRow = questionRow({QStringLiteral("Question 1|MC|16"), QStringLiteral("Question 2|AN|8|AP")});
    rows.startRow = headRow(QStringLiteral("Start Time"), {QStringLiteral("10:00:00"), QStringLiteral("10:01:00")});
    rows.stopRow = headRow(QStringLiteral("Stop Time"), {QStringLiteral("10:00:30"), QStringLiteral("10:01:30")});
    rows.correctRow = headRow(QStringLiteral("Correct Answer"), {QStringLiteral("A"), QStringLiteral("x & <y>")});
    rows.uuidRow = headRow(QStringLiteral("Uuid"), {QStringLiteral("u1"), QStringLiteral("u2")});
    // The first response row is split on commas. The second is built cell by cell so its text can
    // hold a comma and quotes.
    rows.responseRows = {QStringLiteral("Response A, , ,2,1.00, , , , , , , , , , , ,").split(','),
                         QStringList{QStringLiteral("Response \"quoted\", text"), " ", " ", " ", " ", " ", " ", " ", " ",
                                     "1", "0.00", " ", " ", " ", " ", ""}};
    // The voter name carries quotes that both writers must escape inside an attribute.
    rows.voterRows = {QStringList{"#0012abcd", "Ann \"A\" Lee", " 1", "A", "1.00", "2.00", "1", "A", "2.00",
                                  "%ap%", "0.00", "3.00", "1", "%ap%", "3.00", ""}};
    rows.correctPoints = QStringLiteral("1");
    rows.anyPoints = QStringLiteral("0");

    // Writes one session in the chosen way to name and name.copy, checks that the two files are
    // byte-identical, and returns the main file.
    auto write = [&](bool streamed, const QString &name) {
        QDomDocument doc;
        QDomElement root = doc.createElement(ClsXml::qSession_TG);
        ClsXml xml;
        xml.addNamingComments(doc);
        QString scoring = QStringLiteral("Scoring,Performance = 2,Participation = 1,Min Reply = 1,Min Correct = 0,\"\"\n");
        xml.formatRootNode(root, scoring, QString(), QStringLiteral("at least one question"), QString(),
                           QStringLiteral("00000000-0000-0000-0000-000000000000"), false, QString(), QString());
        doc.appendChild(root);
        const QString path = folder.filePath(name);
        const bool ok = streamed ? xml.writePollingAndVotes(doc, root, rows, path, path + QStringLiteral(".copy"))
                                 : xml.formatPollingAndVotes(doc, root, rows, path, path + QStringLiteral(".copy"));
        EXPECT_TRUE(ok);
        EXPECT_EQ(folder.readFile(name), folder.readFile(name + QStringLiteral(".copy")));
        return folder.readFile(name);
    };
    const QByteArray dom = write(false, QStringLiteral("dom.xml"));
    const QByteArray streamed = write(true, QStringLiteral("streamed.xml"));
    // The comment block before the root must be byte-identical. The rest is compared as parsed
    // trees, so the two writers may differ in whitespace and attribute order.
    const int commentsEnd = dom.indexOf("<ssn");
    EXPECT_EQ(streamed.left(commentsEnd), dom.left(commentsEnd));
    EXPECT_TRUE(streamed.endsWith("</ssn>\n"));
    QDomDocument a;
    QDomDocument b;
    ASSERT_TRUE(a.setContent(dom));
    ASSERT_TRUE(b.setContent(streamed));
    expectSameTree(a.documentElement(), b.documentElement());
    // Parsing back must restore the escaped text: the ampersand and angle brackets in a correct
    // answer and the quotes in a voter name.
    EXPECT_EQ(b.documentElement().firstChildElement().nextSiblingElement().attribute("cans"), "x & <y>");
    EXPECT_EQ(b.documentElement().firstChildElement().firstChildElement("v").attribute("lto"), "Ann \"A\" Lee");
}
