<?xml version="1.0" encoding="UTF-8"?>
<!-- The sheet "Sessions": the course's figures, one row per session whose
     name links to the session's own workbook, then the course totals. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
  <xsl:include href="excelcommon.xsl"/>
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>

  <xsl:variable name="course" select="/Root/Course"/>
  <xsl:variable name="sessions" select="$course/Sessions/Session"/>
  <xsl:variable name="n" select="count($sessions)"/>

  <xsl:template match="/">
    <worksheet>
      <sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>
      <sheetFormatPr baseColWidth="10" defaultColWidth="8.83203125" defaultRowHeight="12"/>
      <cols>
        <col min="1" max="1" width="44.5" customWidth="1"/>
        <col min="2" max="2" width="18.1640625" customWidth="1"/>
        <col min="3" max="3" width="35.1640625" customWidth="1"/>
        <col min="4" max="4" width="32.1640625" customWidth="1"/>
        <col min="5" max="5" width="21.6640625" customWidth="1"/>
        <col min="6" max="6" width="18" customWidth="1"/>
        <col min="7" max="7" width="18.83203125" customWidth="1"/>
        <col min="8" max="13" width="16.33203125" customWidth="1"/>
        <col min="14" max="54" width="18" customWidth="1"/>
      </cols>
      <sheetData>
        <row r="1" s="2" customFormat="1" ht="20" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A1'"/><xsl:with-param name="s" select="1"/><xsl:with-param name="text" select="'Overall Summary Report'"/></xsl:call-template>
        </row>
        <row r="2" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A2'"/><xsl:with-param name="s" select="7"/><xsl:with-param name="text" select="$course/@name"/></xsl:call-template>
        </row>
        <row r="3" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A3'"/><xsl:with-param name="s" select="6"/><xsl:with-param name="text" select="$course/Report/genDT"/></xsl:call-template>
        </row>
        <row r="4" s="3" customFormat="1" ht="16" customHeight="1"/>
        <row r="5" s="3" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A5'"/><xsl:with-param name="s" select="21"/><xsl:with-param name="text" select="'Number of Sessions'"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'B5'"/><xsl:with-param name="s" select="22"/><xsl:with-param name="v" select="$course/Sessions/@nSSN"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'D5'"/><xsl:with-param name="s" select="18"/><xsl:with-param name="text" select="'Legend'"/></xsl:call-template>
          <c r="E5" s="19"/><c r="F5" s="19"/><c r="G5" s="20"/>
        </row>
        <row r="6" s="3" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A6'"/><xsl:with-param name="s" select="21"/><xsl:with-param name="text" select="'Number of Students in Class'"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'B6'"/><xsl:with-param name="s" select="22"/><xsl:with-param name="v" select="$course/@nStud"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'D6'"/><xsl:with-param name="s" select="12"/><xsl:with-param name="text" select="'Session Average = Based only on students who responded in that session'"/></xsl:call-template>
          <c r="E6" s="13"/><c r="F6" s="13"/><c r="G6" s="14"/>
        </row>
        <row r="7" s="3" customFormat="1" ht="16" customHeight="1"><c r="D7" s="12"/><c r="E7" s="13"/><c r="F7" s="13"/><c r="G7" s="14"/></row>
        <row r="8" s="3" customFormat="1" ht="16" customHeight="1"><c r="D8" s="15"/><c r="E8" s="16"/><c r="F8" s="16"/><c r="G8" s="17"/></row>
        <row r="9" s="3" customFormat="1" ht="16" customHeight="1"/>
        <row r="10" s="3" customFormat="1" ht="16" customHeight="1"/>
        <row r="11" s="5" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A11'"/><xsl:with-param name="s" select="9"/><xsl:with-param name="text" select="'Name'"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'B11'"/><xsl:with-param name="s" select="9"/><xsl:with-param name="text" select="'Date'"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'C11'"/><xsl:with-param name="s" select="24"/><xsl:with-param name="text" select="'Number of Students in Session'"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'D11'"/><xsl:with-param name="s" select="10"/><xsl:with-param name="text" select="'Number of Questions Asked'"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'E11'"/><xsl:with-param name="s" select="10"/><xsl:with-param name="text" select="'Possible Points'"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'F11'"/><xsl:with-param name="s" select="10"/><xsl:with-param name="text" select="'Session Average'"/></xsl:call-template>
        </row>
        <xsl:for-each select="$sessions">
          <xsl:variable name="r" select="11 + position()"/>
          <row r="{$r}" ht="16" customHeight="1">
            <xsl:call-template name="session-name"><xsl:with-param name="r" select="$r"/></xsl:call-template>
            <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('B', $r)"/><xsl:with-param name="s" select="23"/><xsl:with-param name="text" select="cDT"/></xsl:call-template>
            <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('C', $r)"/><xsl:with-param name="s" select="25"/><xsl:with-param name="v" select="nStud"/></xsl:call-template>
            <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('D', $r)"/><xsl:with-param name="s" select="27"/><xsl:with-param name="v" select="nQst"/></xsl:call-template>
            <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('E', $r)"/><xsl:with-param name="s" select="35"/><xsl:with-param name="v" select="pp"/></xsl:call-template>
            <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('F', $r)"/><xsl:with-param name="s" select="26"/><xsl:with-param name="v" select="avg"/></xsl:call-template>
          </row>
        </xsl:for-each>
        <row r="{12 + $n}" ht="16" customHeight="1">
          <c r="A{12 + $n}" s="33"/>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('B', 12 + $n)"/><xsl:with-param name="s" select="8"/><xsl:with-param name="text" select="'Course Total'"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('C', 12 + $n)"/><xsl:with-param name="s" select="11"/><xsl:with-param name="text" select="'-'"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('D', 12 + $n)"/><xsl:with-param name="s" select="11"/><xsl:with-param name="v" select="$course/@qTotal"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('E', 12 + $n)"/><xsl:with-param name="s" select="36"/><xsl:with-param name="v" select="$course/@ppTotal"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('F', 12 + $n)"/><xsl:with-param name="s" select="28"/><xsl:with-param name="text" select="'-'"/></xsl:call-template>
        </row>
        <row r="{13 + $n}" ht="13" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('B', 13 + $n)"/><xsl:with-param name="s" select="4"/><xsl:with-param name="text" select="'Course Average'"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('C', 13 + $n)"/><xsl:with-param name="s" select="34"/><xsl:with-param name="v" select="$course/@sAvg"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('D', 13 + $n)"/><xsl:with-param name="s" select="34"/><xsl:with-param name="v" select="$course/@qAvg"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('E', 13 + $n)"/><xsl:with-param name="s" select="37"/><xsl:with-param name="v" select="$course/@ppAvg"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('F', 13 + $n)"/><xsl:with-param name="s" select="38"/><xsl:with-param name="v" select="$course/@sAvgAvg"/></xsl:call-template>
        </row>
      </sheetData>
      <pageMargins left="0.74791666666666667" right="0.74791666666666667" top="0.98402777777777772" bottom="0.98402777777777772" header="0.51180555555555551" footer="0.51180555555555551"/>
      <pageSetup firstPageNumber="0" orientation="portrait" horizontalDpi="300" verticalDpi="300"/>
    </worksheet>
  </xsl:template>

  <!-- The name cell is a formula string: with a report of its own the name
       links to it. Double quotes inside the two string constants are
       doubled, so a name can never end the constant early. -->
  <xsl:template name="session-name">
    <xsl:param name="r"/>
    <xsl:variable name="name" select="string(nSSN)"/>
    <xsl:choose>
      <xsl:when test="string(fExcel) != ''">
        <xsl:variable name="file"><xsl:call-template name="replace"><xsl:with-param name="text" select="string(fExcel)"/><xsl:with-param name="from" select="'&quot;'"/><xsl:with-param name="to" select="'&quot;&quot;'"/></xsl:call-template></xsl:variable>
        <xsl:variable name="shown"><xsl:call-template name="replace"><xsl:with-param name="text" select="$name"/><xsl:with-param name="from" select="'&quot;'"/><xsl:with-param name="to" select="'&quot;&quot;'"/></xsl:call-template></xsl:variable>
        <c r="A{$r}" s="32" t="str"><f><xsl:value-of select="concat('HYPERLINK(&quot;', $file, '&quot;,&quot;', $shown, '&quot;)')"/></f><v><xsl:value-of select="$name"/></v></c>
      </xsl:when>
      <xsl:otherwise>
        <c r="A{$r}" s="32" t="str"><v><xsl:value-of select="$name"/></v></c>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
