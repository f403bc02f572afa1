/*
 * Tests QuestionDataView, which temporarily narrows a parsed libxml2 document to one question's
 * data. An Index is built once over the document. Each view made from it hides the question
 * elements and answer elements whose id differs from its question, and restores the document when
 * the view is destroyed. The tests compare the serialized document inside and after a view's
 * lifetime, and also cover documents of another shape and a null document.
 */
#include "reports/render/questiondataview.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

// Traps in the data: a note sharing id q2, which is not a question and stays, and a question with
// no id, which every view hides. It also holds a repeated q1, a newline text node between answers,
// an unrelated <other/> element and a student with an empty qr.
const char kViewData[] =
    "<ROOT><SESSION><TITLE NAME=\"Lecture\"/>"
    "<QUESTIONS><question id=\"q1\" name=\"A\"/><question id=\"q2\" name=\"B\"/><note id=\"q2\"/>"
    "<question name=\"no id\"/><question id=\"q1\" name=\"again\"/></QUESTIONS>"
    "<STUDENTS><student name=\"s1\"><qr><q id=\"q1\" score=\"1\"/>\n<q id=\"q2\" score=\"0\"/></qr><other/></student>"
    "<student name=\"s2\"><qr><q id=\"q2\" score=\"(NR)\"/></qr></student><student name=\"s3\"><qr/></student>"
    "</STUDENTS></SESSION></ROOT>";

struct ViewDocFree
{
    // Deleter so the unique_ptr frees a parsed document with xmlFreeDoc.
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using ViewDoc = std::unique_ptr<xmlDoc, ViewDocFree>;

ViewDoc parseViewData(const char *text)
{
    // XML_PARSE_NONET stops the parser from fetching over the network. A parse failure yields a
    // null pointer, which each test asserts against. "data.xml" is only the base URL recorded for
    // the document.
    return ViewDoc(xmlReadMemory(text, int(qstrlen(text)), "data.xml", nullptr, XML_PARSE_NONET));
}

QByteArray dumped(xmlDoc *doc)
{
    xmlChar *bytes = nullptr;
    int length = 0;
    xmlDocDumpMemory(doc, &bytes, &length);
    // Copies libxml2's buffer into a QByteArray and then frees it with xmlFree, the deallocator
    // that matches libxml2's allocation.
    const QByteArray out(reinterpret_cast<const char *>(bytes), length);
    xmlFree(bytes);
    return out;
}

QByteArray viewBody(const char *inner)
{
    // libxml2's serializer writes this declaration first and ends with a newline, so bodies
    // wrapped here compare byte for byte with dumped().
    return QByteArray("<?xml version=\"1.0\"?>\n") + inner + "\n";
}

struct ViewCase
{
    const char *question;
    const char *seen;
};

class QuestionDataViewTest : public ::testing::TestWithParam<ViewCase>
{
};

// A view hides the other questions and the answers to them, and nothing
// else; when it ends the document is what it was, byte for byte.
TEST_P(QuestionDataViewTest, ShowsOneQuestionAndGivesTheDocumentBack)
{
    const ViewCase c = GetParam();
    ViewDoc doc = parseViewData(kViewData);
    ASSERT_TRUE(doc);
    const QByteArray before = dumped(doc.get());
    const QuestionDataView::Index index(doc.get());
    // Two rounds over one Index show the index stays usable after a view has restored the
    // document, and that a second view hides and restores the same way.
    for (int round = 0; round < 2; ++round) {
        {
            const QuestionDataView view(index, c.question);
            EXPECT_EQ(viewBody(c.seen), dumped(doc.get())) << c.question;
        }
        EXPECT_EQ(before, dumped(doc.get())) << c.question;
    }
}

// For q1, both q1 questions and the note remain while the id-less and q2 questions go. s1 keeps
// the newline text node where its q2 answer was, and s2 is left with an empty <qr/>. q9 matches
// nothing, so every question element goes, but the note and all non-answer content stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionDataViewTest,
    ::testing::Values(
        ViewCase{"q1", "<ROOT><SESSION><TITLE NAME=\"Lecture\"/>"
                       "<QUESTIONS><question id=\"q1\" name=\"A\"/><note id=\"q2\"/><question id=\"q1\" name=\"again\"/></QUESTIONS>"
                       "<STUDENTS><student name=\"s1\"><qr><q id=\"q1\" score=\"1\"/>\n</qr><other/></student>"
                       "<student name=\"s2\"><qr/></student><student name=\"s3\"><qr/></student>"
                       "</STUDENTS></SESSION></ROOT>"},
        ViewCase{"q2", "<ROOT><SESSION><TITLE NAME=\"Lecture\"/>"
                       "<QUESTIONS><question id=\"q2\" name=\"B\"/><note id=\"q2\"/></QUESTIONS>"
                       "<STUDENTS><student name=\"s1\"><qr>\n<q id=\"q2\" score=\"0\"/></qr><other/></student>"
                       "<student name=\"s2\"><qr><q id=\"q2\" score=\"(NR)\"/></qr></student><student name=\"s3\"><qr/></student>"
                       "</STUDENTS></SESSION></ROOT>"},
        ViewCase{"q9", "<ROOT><SESSION><TITLE NAME=\"Lecture\"/>"
                       "<QUESTIONS><note id=\"q2\"/></QUESTIONS>"
                       "<STUDENTS><student name=\"s1\"><qr>\n</qr><other/></student>"
                       "<student name=\"s2\"><qr/></student><student name=\"s3\"><qr/></student>"
                       "</STUDENTS></SESSION></ROOT>"}),
    [](const ::testing::TestParamInfo<ViewCase> &info) { return std::string(info.param.question); });

// A document of another shape has nothing a view would hide.
TEST(QuestionDataViewOtherDocumentsTest, LeavesThemAsTheyAre)
{
    // The first document has id attributes but no ROOT/SESSION. The second puts QUESTIONS under
    // OTHER rather than SESSION. Neither may change.
    for (const char *other : {"<strings><string id=\"q1\">A</string><string id=\"q2\">B</string></strings>",
                              "<ROOT><OTHER><QUESTIONS><question id=\"q2\"/></QUESTIONS></OTHER></ROOT>"}) {
        ViewDoc doc = parseViewData(other);
        ASSERT_TRUE(doc);
        const QByteArray before = dumped(doc.get());
        const QuestionDataView::Index index(doc.get());
        const QuestionDataView view(index, "q1");
        EXPECT_EQ(before, dumped(doc.get())) << other;
    }
    // An Index over a null document must still allow a view to be built and destroyed; only the
    // absence of a crash is checked.
    const QuestionDataView::Index none(nullptr);
    const QuestionDataView view(none, "q1");
}

} // namespace
