<?xml version="1.0" encoding="UTF-8"?>
<!-- Writes the definition of the session summary page set: the file list, the
     frameset, the summary sheet, one page per question, the tab strip, then
     the copy lines for the stylesheet and each question's pictures. -->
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
    <xsl:text># Session summary pages
# template, data, output[, parameter, first number, question count, question list]
root_session_html_filelist.xsl,  Session_01data.xml,  outrepaired/_files/filelist.xml
root_session_html.xsl,           Session_01data.xml,  outrepaired/top.htm
root_session_html_sheet1.xsl,    Session_01data.xml,  outrepaired/_files/sheet1.htm
</xsl:text>
    <xsl:value-of select="concat('root_session_html_sheetN.xsl,    Session_01data.xml,  outrepaired/_files/sheet%1.htm,  param-QN-%1,  beginwithsheet(2),  NumberOfQuestions(', $n, '),  QuestionList(', $ids, ')&#10;')"/>
    <xsl:text>root_session_html_tabstrip.xsl,  Session_01data.xml,  outrepaired/_files/tabstrip.htm
# stylesheet and pictures
COPY_CMD .  copy  (stylesheet.css)  to  (outrepaired/_files/stylesheet.css)
</xsl:text>
    <xsl:for-each select="ROOT/SESSION/QUESTIONS/question">
      <xsl:value-of select="concat('COPY_CMD ', translate(@id, $cut, ''), '.  copy  (', translate(@desktopImage, $cut, ''), ')  to  (outrepaired/_files/', translate(@file, $cut, ''), ')&#10;')"/>
      <xsl:value-of select="concat('COPY_CMD ', translate(@id, $cut, ''), '.  copy  (', translate(@chartImage, $cut, ''), ')  to  (outrepaired/_files/', translate(@cFile, $cut, ''), ')&#10;')"/>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
