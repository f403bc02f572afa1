<?xml version="1.0" encoding="UTF-8"?>
<!-- One question's sheet: its statistics, the legend, room for its two
     pictures and every student's response. QN is the question's number. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
  <xsl:include href="excelcommon.xsl"/>
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>

  <xsl:variable name="session" select="/ROOT/SESSION"/>
  <xsl:variable name="qid" select="concat('q', $QN)"/>
  <xsl:variable name="question" select="$session/QUESTIONS/question[@id = $qid]"/>
  <xsl:variable name="students" select="$session/STUDENTS/student"/>
  <xsl:variable name="hasAnswer" select="string($question/@CorrectAnswer) != ''"/>

  <xsl:template match="/">
    <worksheet>
      <sheetViews><sheetView workbookViewId="0"><selection activeCell="A1" sqref="A1"/></sheetView></sheetViews>
      <sheetFormatPr baseColWidth="10" defaultColWidth="8.83203125" defaultRowHeight="16"/>
      <cols>
        <col min="1" max="1" width="36.83203125" style="4" customWidth="1"/>
        <col min="2" max="2" width="25.5" style="4" customWidth="1"/>
        <col min="3" max="3" width="13.6640625" style="4" customWidth="1"/>
        <col min="4" max="8" width="14.6640625" style="4" customWidth="1"/>
        <col min="9" max="16384" width="10.83203125" style="4"/>
      </cols>
      <sheetData>
        <row r="1" ht="20" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A1'"/><xsl:with-param name="s" select="1"/><xsl:with-param name="text" select="concat($session/TITLE/@NAME, ' - ', $question/@name)"/></xsl:call-template>
        </row>
        <row r="2">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A2'"/><xsl:with-param name="s" select="6"/><xsl:with-param name="text" select="$session/TITLE/SESSION"/></xsl:call-template>
        </row>
        <row r="3">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A3'"/><xsl:with-param name="s" select="22"/><xsl:with-param name="text" select="$session/TITLE/sdate"/></xsl:call-template>
        </row>
        <xsl:if test="$question">
          <row r="4">
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'A4'"/><xsl:with-param name="s" select="6"/><xsl:with-param name="text" select="$question/@qType"/></xsl:call-template>
          </row>
          <row r="6">
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'A6'"/><xsl:with-param name="s" select="18"/><xsl:with-param name="text" select="'Correct Answer'"/></xsl:call-template>
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'B6'"/><xsl:with-param name="s" select="16"/><xsl:with-param name="text" select="$question/@CorrectAnswer"/></xsl:call-template>
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'D6'"/><xsl:with-param name="s" select="27"/><xsl:with-param name="text" select="'Legend'"/></xsl:call-template>
            <xsl:call-template name="fill"><xsl:with-param name="r" select="6"/><xsl:with-param name="middle" select="28"/><xsl:with-param name="last" select="29"/></xsl:call-template>
          </row>
          <row r="7">
            <c r="A7" s="19"/><c r="B7" s="17"/>
            <xsl:call-template name="legend"><xsl:with-param name="r" select="7"/><xsl:with-param name="text" select="'(NR) = No response'"/></xsl:call-template>
          </row>
          <xsl:call-template name="stat-row"><xsl:with-param name="r" select="8"/><xsl:with-param name="label" select="'Possible Points'"/><xsl:with-param name="v" select="$question/@pp"/><xsl:with-param name="s" select="59"/><xsl:with-param name="legend" select="'Average % = Based only on students who responded to this question'"/></xsl:call-template>
          <xsl:call-template name="stat-row"><xsl:with-param name="r" select="9"/><xsl:with-param name="label" select="'Average Points'"/><xsl:with-param name="v" select="$question/@AveragePoints"/><xsl:with-param name="s" select="59"/><xsl:with-param name="legend" select="''"/></xsl:call-template>
          <row r="10">
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'A10'"/><xsl:with-param name="s" select="20"/><xsl:with-param name="text" select="'Average %'"/></xsl:call-template>
            <xsl:variable name="possible"><xsl:call-template name="number-or-zero"><xsl:with-param name="v" select="$question/@pp"/></xsl:call-template></xsl:variable>
            <xsl:variable name="average"><xsl:call-template name="number-or-zero"><xsl:with-param name="v" select="$question/@AveragePoints"/></xsl:call-template></xsl:variable>
            <xsl:call-template name="formula"><xsl:with-param name="ref" select="'B10'"/><xsl:with-param name="s" select="58"/><xsl:with-param name="f" select="'IF(B8=0, 0, B9/B8)'"/>
              <xsl:with-param name="v"><xsl:call-template name="ratio"><xsl:with-param name="part" select="number($average)"/><xsl:with-param name="whole" select="number($possible)"/></xsl:call-template></xsl:with-param></xsl:call-template>
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'D10'"/><xsl:with-param name="s" select="33"/><xsl:with-param name="text" select="'Color coding applies if a correct answer is selected'"/></xsl:call-template>
            <xsl:call-template name="fill"><xsl:with-param name="r" select="10"/><xsl:with-param name="middle" select="31"/><xsl:with-param name="last" select="32"/></xsl:call-template>
          </row>
          <row r="11">
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'A11'"/><xsl:with-param name="s" select="20"/><xsl:with-param name="text" select="'Total Responses'"/></xsl:call-template>
            <xsl:call-template name="num"><xsl:with-param name="ref" select="'B11'"/><xsl:with-param name="s" select="21"/><xsl:with-param name="v" select="$question/@tresp"/></xsl:call-template>
            <c r="D11" s="30" t="inlineStr"><is><r><rPr><rFont val="Verdana"/><b/><color rgb="FFFF0000"/><sz val="12"/></rPr><t>Bold Red</t></r><r><rPr><rFont val="Verdana"/><family val="2"/><sz val="12"/></rPr><t xml:space="preserve"> = incorrect</t></r></is></c>
            <xsl:call-template name="fill"><xsl:with-param name="r" select="11"/><xsl:with-param name="middle" select="31"/><xsl:with-param name="last" select="32"/></xsl:call-template>
          </row>
          <row r="12">
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'A12'"/><xsl:with-param name="s" select="20"/><xsl:with-param name="text" select="'Missing Responses'"/></xsl:call-template>
            <xsl:call-template name="num"><xsl:with-param name="ref" select="'B12'"/><xsl:with-param name="s" select="21"/><xsl:with-param name="v" select="$question/@mresp"/></xsl:call-template>
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'D12'"/><xsl:with-param name="s" select="34"/><xsl:with-param name="text" select="'Black = correct'"/></xsl:call-template>
            <xsl:call-template name="fill"><xsl:with-param name="r" select="12"/><xsl:with-param name="middle" select="35"/><xsl:with-param name="last" select="36"/></xsl:call-template>
          </row>
        </xsl:if>
        <xsl:if test="count($students) &gt; 0">
          <row r="36">
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'A36'"/><xsl:with-param name="s" select="11"/><xsl:with-param name="text" select="'Name'"/></xsl:call-template>
            <xsl:call-template name="str"><xsl:with-param name="ref" select="'B36'"/><xsl:with-param name="s" select="15"/><xsl:with-param name="text" select="'Response'"/></xsl:call-template>
          </row>
          <xsl:for-each select="$students">
            <xsl:variable name="r" select="36 + position()"/>
            <xsl:variable name="answer" select="qr/q[@id = $qid]"/>
            <row r="{$r}">
              <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('A', $r)"/><xsl:with-param name="s" select="39"/><xsl:with-param name="text" select="@name"/></xsl:call-template>
              <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('B', $r)"/><xsl:with-param name="s" select="41 - number($hasAnswer and ($answer/@Response = '(NR)' or $answer/@icr = '0'))"/><xsl:with-param name="text" select="$answer/@Response"/></xsl:call-template>
            </row>
          </xsl:for-each>
        </xsl:if>
      </sheetData>
      <pageMargins left="0.74791666666666667" right="0.74791666666666667" top="0.98402777777777772" bottom="0.98402777777777772" header="0.51180555555555551" footer="0.51180555555555551"/>
      <pageSetup firstPageNumber="0" orientation="portrait" horizontalDpi="300" verticalDpi="300"/>
      <xsl:if test="$question/@file">
        <drawing r:id="rId1"/>
      </xsl:if>
    </worksheet>
  </xsl:template>

  <xsl:template name="fill">
    <xsl:param name="r"/>
    <xsl:param name="middle"/>
    <xsl:param name="last"/>
    <c r="E{$r}" s="{$middle}"/><c r="F{$r}" s="{$middle}"/><c r="G{$r}" s="{$middle}"/><c r="H{$r}" s="{$middle}"/><c r="I{$r}" s="{$last}"/>
  </xsl:template>

  <xsl:template name="legend">
    <xsl:param name="r"/>
    <xsl:param name="text"/>
    <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('D', $r)"/><xsl:with-param name="s" select="30"/><xsl:with-param name="text" select="$text"/></xsl:call-template>
    <xsl:call-template name="fill"><xsl:with-param name="r" select="$r"/><xsl:with-param name="middle" select="31"/><xsl:with-param name="last" select="32"/></xsl:call-template>
  </xsl:template>

  <xsl:template name="stat-row">
    <xsl:param name="r"/>
    <xsl:param name="label"/>
    <xsl:param name="v"/>
    <xsl:param name="s"/>
    <xsl:param name="legend"/>
    <row r="{$r}">
      <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('A', $r)"/><xsl:with-param name="s" select="20"/><xsl:with-param name="text" select="$label"/></xsl:call-template>
      <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('B', $r)"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="v" select="$v"/></xsl:call-template>
      <xsl:call-template name="legend"><xsl:with-param name="r" select="$r"/><xsl:with-param name="text" select="$legend"/></xsl:call-template>
    </row>
  </xsl:template>
</xsl:stylesheet>
