<?xml version="1.0" encoding="UTF-8"?>
<!-- Writes the definition of the session summary workbook: one line per part
     template (per-question lines run once per question) and the copy lines
     that bring each question's pictures into the workbook. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:param name="QN" select="'Q0'"/>
  <!-- Texts taken from the data never hold what ends a definition line or a
       parenthesised path: a question cannot add lines of its own. -->
  <xsl:variable name="cut" select="'&#10;&#13;()'"/>

  <xsl:template match="/">
    <xsl:variable name="n" select="count(ROOT/SESSION/QUESTIONS/*)"/>
    <xsl:variable name="ids">
      <xsl:for-each select="ROOT/SESSION/QUESTIONS/question"><xsl:value-of select="concat(translate(@id, concat($cut, '.,'), ''), '.')"/></xsl:for-each>
    </xsl:variable>
    <xsl:variable name="param" select="',  param-QN-%1,  beginwithsheet('"/>
    <xsl:variable name="list" select="concat('),  NumberOfQuestions(', $n, '),  QuestionList(', $ids, ')&#10;')"/>
    <xsl:text># Session summary workbook
# template, data, output[, parameter, first number, question count, question list]
root_[Content_Types].xml.xsl,          Session_01data.xml,  outrepaired/[Content_Types].xml
root_docProps_app.xsl,                 Session_01data.xml,  outrepaired/docProps/app.xml
root_xl_workbook.xml.xsl,              Session_01data.xml,  outrepaired/xl/workbook.xml
root_xl_worksheet_sheet1.xsl,          Session_01data.xml,  outrepaired/xl/worksheets/sheet1.xml
</xsl:text>
    <xsl:value-of select="concat('root_xl_worksheets_sheetN.xml.xsl,      Session_01data.xml,  outrepaired/xl/worksheets/sheet%1.xml', $param, '2', $list)"/>
    <xsl:text>root_xl__rels_workbook.xml.rels.xsl,   Session_01data.xml,  outrepaired/xl/_rels/workbook.xml.rels
</xsl:text>
    <xsl:value-of select="concat('root_xl_drawings_drawingN.xml.xsl,      Session_01data.xml,  outrepaired/xl/drawings/drawing%1.xml', $param, '1', $list)"/>
    <xsl:value-of select="concat('root_xl_drawings__rels_drawingN.xml.rels.xsl,  Session_01data.xml,  outrepaired/xl/drawings/_rels/drawing%1.xml.rels', $param, '1', $list)"/>
    <xsl:value-of select="concat('root_xl_worksheets__rels_sheetN.xml.rels.xsl,  Session_01data.xml,  outrepaired/xl/worksheets/_rels/sheet%1.xml.rels', $param, '2', $list)"/>
    <xsl:text>## root_xl_calcChain.xml.xsl,         Session_01data.xml,  outrepaired/xl/calcChain.xml
# pictures of each question
</xsl:text>
    <xsl:for-each select="ROOT/SESSION/QUESTIONS/question">
      <xsl:value-of select="concat('COPY_CMD ', translate(@id, $cut, ''), '.  copy  (', translate(@desktopImage, $cut, ''), ')  to  (outrepaired/xl/media/', translate(@file, $cut, ''), ')&#10;')"/>
      <xsl:value-of select="concat('COPY_CMD ', translate(@id, $cut, ''), '.  copy  (', translate(@chartImage, $cut, ''), ')  to  (outrepaired/xl/media/', translate(@cFile, $cut, ''), ')&#10;')"/>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
