/*
 * Exercises the XmlFileHandler XSLT runner and the XsltTemplates stylesheets on small session
 * documents. The runner takes a stylesheet and either an XML text or a file path, writes the
 * result to an output string and returns 0 on success. The cases here expect -100 for a truncated
 * or empty stylesheet, and -101 when a run raises an error or the input's declared encoding cannot
 * be used. canonical reparses a result and writes it back without indentation, so outputs are
 * compared as documents. The template tests check how each stylesheet rewrites the ssn, p and v
 * elements.
 */
#include "gradebook/model/xmlfilehandler.h"
#include "gradebook/model/xslttemplates.h"
#include "sessionfiles.h"

#include <gtest/gtest.h>

#include <QDomDocument>

namespace {

// Seven questions: idx 2 and 7 are marked Y, idx 3 has no isDel, and idx 4 has " n " padded with
// spaces. Counting every mark except "Y" gives n = 5. %1 takes the participation requirement.
const QString kSession = QStringLiteral(
    "<ssn minrep=\"3\" MinPart_S=\"%1\"><!--kept--><p idx=\"1\" isDel=\"N\"/><p idx=\"2\" isDel=\"Y\"/>"
    "<p idx=\"3\"/><p idx=\"4\" isDel=\" n \"/><p idx=\"5\" isDel=\"N\"/><p idx=\"6\" isDel=\"N\"/><p idx=\"7\" isDel=\"Y\"/></ssn>");

// A parse failure is recorded as a test failure, but the empty document's text is still returned.
// toString(-1) adds no whitespace at all.
QString canonical(const QString &xml)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml)) << xml.toStdString();
    return doc.toString(-1);
}

TEST(XmlFileHandlerTest, ResultCodes)
{
    // out must keep its old value when the stylesheet is rejected.
    QString out = QStringLiteral("untouched");
    EXPECT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(QStringLiteral("<xsl:stylesheet"), "<a/>", out), -100);
    EXPECT_EQ(out, QStringLiteral("untouched"));
    // An unknown name gives an empty stylesheet, which is also rejected with -100.
    EXPECT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(XsltTemplates::GetXSLT_For22("unknown"), "<a/>", out),
              -100);
    const QString failing = QStringLiteral(
        "<xsl:stylesheet version=\"2.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<xsl:template match=\"/\"><xsl:value-of select=\"error()\"/></xsl:template></xsl:stylesheet>");
    // fn:error() with no arguments raises a dynamic error only when the template runs, so the
    // stylesheet compiles and the failure is -101 rather than -100.
    EXPECT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(failing, "<a/>", out), -101);
    // For malformed input only a non-zero result is required.
    EXPECT_NE(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(XsltTemplates::XSLT_For_RecalcMinrep(), "<a", out), 0);
    // RecalcMinrep copies a document without an ssn element unchanged, so here it serves as an
    // identity transform; the é checks that non-ASCII text survives.
    const QString copy = XsltTemplates::XSLT_For_RecalcMinrep();
    EXPECT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(copy, "<a x=\"1\"><b>é</b></a>", out), 0);
    EXPECT_EQ(canonical(out), canonical("<a x=\"1\"><b>é</b></a>"));
}

TEST(XmlFileHandlerTest, ReadsFiles)
{
    TempWorkingFolder folder;
    // A missing file reads as an empty string.
    EXPECT_EQ(XmlFileHandler::ReadFileToString(folder.filePath("missing.xml")), QString());
    // The file is written as UTF-8 bytes and must read back with the é intact.
    const QString path = folder.writeFile("s.xml", QStringLiteral("<ssn ssnn=\"Café\"/>").toUtf8());
    EXPECT_EQ(XmlFileHandler::ReadFileToString(path), QStringLiteral("<ssn ssnn=\"Café\"/>"));
    QString out;
    EXPECT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStringFile(XsltTemplates::XSLT_For_RecalcMinrep(), path, out), 0);
    EXPECT_EQ(canonical(out), canonical("<ssn ssnn=\"Café\"/>"));
    EXPECT_NE(XmlFileHandler::applyTemplate_xsl_xml_FromStringFile(XsltTemplates::XSLT_For_RecalcMinrep(),
                                                                   folder.filePath("missing.xml"), out),
              0);
}

// The engine decodes what it gets by the document's own declaration, so a
// text that declares another encoding reaches it in that encoding.
TEST(XmlFileHandlerTest, EngineGetsTheEncodingTheDeclarationNames)
{
    // After the transform the reference in body is resolved, so every successful run is compared
    // with grin as a literal character.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString body = "<a x=\"Caf\u00e9\"><b>&#x1F600;</b></a>";
    const struct
    {
        QString declaration;
        int result;
    } cases[] = {
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"), 0},
        {QStringLiteral("<?xml version='1.0' encoding='UTF-16'?>\n"), 0},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"), 0},
        {QString(), 0},
        // US-ASCII cannot hold the é, windows-874 is not written.
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n"), -101},
        {QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-874\"?>\n"), -101},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.declaration.toStdString());
        QString out;
        EXPECT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(XsltTemplates::XSLT_For_RecalcMinrep(),
                                                                    c.declaration + body, out),
                  c.result);
        // Only successful runs are compared; a failing run leaves nothing to check.
        if (c.result == 0)
            EXPECT_EQ(canonical(out), canonical("<a x=\"Caf\u00e9\"><b>" + grin + "</b></a>"));
    }
}

TEST(XsltTemplatesTest, NamesAndPlaceholders)
{
    // The lowercase name finds XSLT_For_RecalcMinrep, so names are matched regardless of case, and
    // a ".xslt" suffix is also accepted. GetXSLT_For22 does not know MarkQuestion, but GetXSLT_For
    // returns a template containing %2 even for an arbitrary name.
    EXPECT_EQ(XsltTemplates::GetXSLT_For22("xslt_for_recalcminrep"), XsltTemplates::XSLT_For_RecalcMinrep());
    EXPECT_EQ(XsltTemplates::GetXSLT_For22("XSLT_For_SignificantCharacters"),
              XsltTemplates::XSLT_For_SignificantCharacters());
    EXPECT_TRUE(XsltTemplates::XSLT_For_SignificantCharacters().contains("%1"));
    EXPECT_FALSE(XsltTemplates::GetXSLT_For22("RemoveClickerQuestion.xslt").isEmpty());
    EXPECT_TRUE(XsltTemplates::GetXSLT_For22("MarkQuestion.xslt").isEmpty());
    EXPECT_TRUE(XsltTemplates::GetXSLT_For("anything").contains("%2"));
}

// Counted as scoring counts: every mark but "Y", a missing one too (n = 5 here).
TEST(XsltTemplatesTest, RecalcMinrep)
{
    // With n = 5: 75% gives 3 (3.75 rounded down), 50% gives 2 (2.5 rounded down), 100% gives 5,
    // all but one gives 4, at least one gives 1, and an unknown requirement gives 3, the value
    // minrep already had.
    const struct
    {
        const char *requirement;
        const char *minrep;
    } cases[] = {{"at least 75% of the questions", "3"}, {"at least 50% of the questions", "2"},
                 {"100% of questions", "5"},             {"all but one question", "4"},
                 {"at least one question", "1"},         {"something else", "3"}};
    for (const auto &c : cases) {
        QString out;
        ASSERT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(XsltTemplates::XSLT_For_RecalcMinrep(),
                                                                    kSession.arg(c.requirement), out),
                  0);
        QDomDocument doc;
        doc.setContent(out);
        EXPECT_EQ(doc.documentElement().attribute("minrep"), QString::fromUtf8(c.minrep)) << c.requirement;
        // Comments are copied through to the output.
        EXPECT_TRUE(out.contains("<!--kept-->"));
    }
    // When the only question is deleted, n is 0, so "all but one" gives 0 rather than -1.
    QString out;
    XmlFileHandler::applyTemplate_xsl_xml_FromStrings(XsltTemplates::XSLT_For_RecalcMinrep(),
                                                      "<ssn minrep=\"2\" MinPart_S=\"all but one question\">"
                                                      "<p isDel=\"Y\"/></ssn>",
                                                      out);
    EXPECT_TRUE(out.contains("minrep=\"0\"")) << out.toStdString();
    // A document that starts without a minrep attribute does not gain one.
    XmlFileHandler::applyTemplate_xsl_xml_FromStrings(XsltTemplates::XSLT_For_RecalcMinrep(), "<ssn MinPart_S=\"100% of questions\"/>", out);
    EXPECT_FALSE(out.contains("minrep"));
}

TEST(XsltTemplatesTest, MarkQuestion)
{
    const QString original = kSession.arg("x");
    QString marked;
    // %1 takes an XPath to the p element and %2 the new isDel value; the third p, idx 3, has no
    // isDel before the change.
    const QString y = XsltTemplates::GetXSLT_For("MarkQuestion.xslt").arg(QStringLiteral("ssn/p[@idx='3']"), "Y");
    ASSERT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(y, original, marked), 0);
    QDomDocument doc;
    doc.setContent(marked);
    EXPECT_EQ(doc.elementsByTagName("p").at(2).toElement().attribute("isDel"), "Y");
    QString back;
    const QString n = XsltTemplates::GetXSLT_For("MarkQuestion.xslt").arg(QStringLiteral("ssn/p[@idx='2']"), "N");
    // This second change runs on the already marked text, so both changes are present in back.
    ASSERT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(n, marked, back), 0);
    doc.setContent(back);
    EXPECT_EQ(doc.elementsByTagName("p").at(1).toElement().attribute("isDel"), "N");
    QString none;
    // XPath compares '05' as a string against "5", so no p matches and the output equals the
    // input.
    const QString missing = XsltTemplates::GetXSLT_For("MarkQuestion.xslt").arg(QStringLiteral("ssn/p[@idx='05']"), "Y");
    ASSERT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(missing, original, none), 0);
    EXPECT_EQ(canonical(none), canonical(original));
}

TEST(XsltTemplatesTest, SignificantCharacters)
{
    const QString votes = QStringLiteral("<ssn><p idx=\"2\" sig=\"16\" qType=\"AN\"><cansLs><cansR cans=\"A\"/></cansLs>"
                                         "<v id=\"#1\" ans=\"apple\" sig_ans=\"x\"/><v id=\"#2\" ans=\"Avocado\"/>"
                                         "<v id=\"#3\" ans=\"banana\"/><v id=\"#4\" ans=\"\"/>"
                                         "<respLs><respR respLS=\"old\"/></respLs></p><p idx=\"3\" sig=\"1\"/></ssn>");
    // The first arg fills %1 with the question idx and the second fills %2 with the number of
    // characters kept.
    const auto run = [](const QString &xml, int idx, int chars) {
        QString out;
        EXPECT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(
                      XsltTemplates::XSLT_For_SignificantCharacters().arg(idx).arg(chars), xml, out),
                  0);
        return out;
    };
    // At one character ans becomes the first character, the full answer moves to ansO and sig_ans
    // is dropped. The response rows are rebuilt: "apple" and "Avocado" both give A/a counted 2,
    // and the rows come out in the order empty, A, B.
    const QString one = run(votes, 2, 1);
    QDomDocument doc;
    doc.setContent(one);
    const QDomElement p = doc.documentElement().firstChildElement("p");
    EXPECT_EQ(p.attribute("sig"), "1");
    QStringList answers;
    QStringList originals;
    for (QDomElement v = p.firstChildElement("v"); !v.isNull(); v = v.nextSiblingElement("v")) {
        answers << v.attribute("ans");
        originals << v.attribute("ansO");
        EXPECT_FALSE(v.hasAttribute("sig_ans"));
    }
    EXPECT_EQ(answers, QStringList({"a", "A", "b", ""}));
    EXPECT_EQ(originals, QStringList({"apple", "Avocado", "banana", ""}));
    QStringList rows;
    for (QDomElement r = p.firstChildElement("respLs").firstChildElement("respR"); !r.isNull();
         r = r.nextSiblingElement("respR"))
        rows << r.attribute("respS") + "/" + r.attribute("respLS") + "/" + r.attribute("respCP");
    EXPECT_EQ(rows, QStringList({"//1,0.00", "A/a/2,0.00", "B/b/1,0.00"}));
    // cansLs stays the first child and the rebuilt respLs goes last.
    EXPECT_EQ(p.firstChildElement().tagName(), "cansLs");
    EXPECT_EQ(p.lastChildElement().tagName(), "respLs");

    // A second cut at 3 on the already cut output gives "app" rather than "a", so the cut is taken
    // from ansO.
    const QString three = run(one, 2, 3);
    doc.setContent(three);
    answers.clear();
    for (QDomElement v = doc.documentElement().firstChildElement("p").firstChildElement("v"); !v.isNull();
         v = v.nextSiblingElement("v"))
        answers << v.attribute("ans");
    EXPECT_EQ(answers, QStringList({"app", "Avo", "ban", ""}));
    // Running the same cut again changes nothing.
    EXPECT_EQ(canonical(run(three, 2, 3)), canonical(three));
}

TEST(XsltTemplatesTest, RemoveClickerTakesIdsAsParameters)
{
    // The ids are passed as parameters, so "a'b", which holds a quote, is still matched. Only
    // exact matches are removed: "#1 " with its trailing space stays.
    const QString xml = QStringLiteral("<ssn><p><v id=\"#1\"/><v id=\"#1 \"/><v id=\"a'b\"/><v id=\"#2\"/></p></ssn>");
    QString out;
    ASSERT_EQ(XmlFileHandler::applyTemplate_xsl_xml_FromStrings(
                  XsltTemplates::RemoveClickerQuestion(), xml, out,
                  {{QStringLiteral("firstId"), QStringLiteral("#1")}, {QStringLiteral("secondId"), QStringLiteral("a'b")}}),
              0);
    QDomDocument doc;
    doc.setContent(out);
    QStringList left;
    for (QDomElement v = doc.documentElement().firstChildElement("p").firstChildElement("v"); !v.isNull();
         v = v.nextSiblingElement("v"))
        left << v.attribute("id");
    EXPECT_EQ(left, QStringList({"#1 ", "#2"}));
}

} // namespace
