<?xml version="1.0" encoding="UTF-8"?>
<!-- The sheet "Student List": the course's overall totals, one row per
     student with every session's score, then the sessions' possible points,
     average points and average percentage. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
  <xsl:include href="excelcommon.xsl"/>
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>

  <xsl:variable name="course" select="/Root/Course"/>
  <xsl:variable name="hdr" select="$course/Report/Hdr/col"/>
  <xsl:variable name="k" select="count($hdr)"/>
  <xsl:variable name="c" select="$k * number($k &gt;= 1 and $k &lt;= 3) + 3 * number(not($k &gt;= 1 and $k &lt;= 3))"/>
  <xsl:variable name="sessions" select="$course/Sessions/Session"/>
  <xsl:variable name="n" select="count($sessions)"/>
  <xsl:variable name="students" select="$course/Students/Student"/>
  <xsl:variable name="S" select="count($course/Students/*)"/>
  <xsl:variable name="totals" select="$course/OverallTotals"/>

  <xsl:template match="/">
    <worksheet>
      <dimension ref="A1:M366"/>
      <sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>
      <sheetFormatPr baseColWidth="10" defaultColWidth="8.83203125" defaultRowHeight="12"/>
      <cols>
        <xsl:call-template name="widths"><xsl:with-param name="i" select="1"/></xsl:call-template>
      </cols>
      <sheetData>
        <row r="1" s="2" customFormat="1" ht="20" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A1'"/><xsl:with-param name="s" select="1"/><xsl:with-param name="text" select="$course/Report/Title"/></xsl:call-template>
        </row>
        <row r="2" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A2'"/><xsl:with-param name="s" select="15"/><xsl:with-param name="text" select="$course/@name"/></xsl:call-template>
        </row>
        <row r="3" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A3'"/><xsl:with-param name="s" select="20"/><xsl:with-param name="text" select="$course/Report/genDt"/></xsl:call-template>
        </row>
        <row r="4" s="2" customFormat="1" ht="16" customHeight="1"><c r="A4" s="3"/></row>
        <row r="5" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A5'"/><xsl:with-param name="s" select="23"/><xsl:with-param name="text" select="'Number of Sessions'"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'B5'"/><xsl:with-param name="s" select="24"/><xsl:with-param name="v" select="count($course/Sessions/*)"/></xsl:call-template>
          <c r="C5" s="18"/><c r="D5" s="19"/><c r="E5" s="18"/><c r="F5" s="19"/>
        </row>
        <row r="6" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A6'"/><xsl:with-param name="s" select="23"/><xsl:with-param name="text" select="'Number of Students in Course'"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'B6'"/><xsl:with-param name="s" select="24"/><xsl:with-param name="v" select="$course/@nStud"/></xsl:call-template>
          <c r="C6" s="18"/><c r="D6" s="19"/><c r="E6" s="18"/><c r="F6" s="19"/>
        </row>
        <row r="7" s="2" customFormat="1" ht="16" customHeight="1">
          <c r="A7" s="18"/><c r="B7" s="19"/><c r="C7" s="18"/><c r="D7" s="19"/><c r="E7" s="18"/><c r="F7" s="19"/>
        </row>
        <row r="8" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A8'"/><xsl:with-param name="s" select="21"/><xsl:with-param name="text" select="'OVERALL TOTALS'"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'B8'"/><xsl:with-param name="s" select="59"/><xsl:with-param name="text" select="'Total'"/></xsl:call-template>
          <c r="C8" s="59"/>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'D8'"/><xsl:with-param name="s" select="22"/><xsl:with-param name="text" select="'Performance'"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'E8'"/><xsl:with-param name="s" select="59"/><xsl:with-param name="text" select="'Participation'"/></xsl:call-template>
          <c r="F8" s="59"/>
        </row>
        <row r="9" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A9'"/><xsl:with-param name="s" select="9"/><xsl:with-param name="text" select="'Possible Points:'"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'B9'"/><xsl:with-param name="s" select="60"/><xsl:with-param name="v" select="$totals/PP/@Total"/></xsl:call-template>
          <c r="C9" s="60"/>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'D9'"/><xsl:with-param name="s" select="8"/><xsl:with-param name="v" select="$totals/PP/@Perf"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'E9'"/><xsl:with-param name="s" select="61"/><xsl:with-param name="v" select="$totals/PP/@Part"/></xsl:call-template>
          <c r="F9" s="61"/>
        </row>
        <row r="10" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A10'"/><xsl:with-param name="s" select="9"/><xsl:with-param name="text" select="'Class Average Points:'"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'B10'"/><xsl:with-param name="s" select="60"/><xsl:with-param name="text" select="concat($totals/CAP/@Total, ' (', $totals/CAPercent/@Total, ')')"/></xsl:call-template>
          <c r="C10" s="60"/>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'D10'"/><xsl:with-param name="s" select="8"/><xsl:with-param name="text" select="concat($totals/CAP/@Perf, ' (', $totals/CAPercent/@Perf, ')')"/></xsl:call-template>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'E10'"/><xsl:with-param name="s" select="61"/><xsl:with-param name="text" select="concat($totals/CAP/@Part, ' (', $totals/CAPercent/@Part, ')')"/></xsl:call-template>
          <c r="F10" s="61"/>
        </row>
        <row r="11" s="2" customFormat="1" ht="16" customHeight="1">
          <c r="A11" s="6"/><c r="B11" s="6"/><c r="C11" s="6"/><c r="D11" s="7"/><c r="E11" s="6"/><c r="F11" s="6"/>
        </row>
        <row r="12" s="33" customFormat="1" ht="16" customHeight="1"><c r="D12" s="34"/></row>
        <row r="13" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 1"/><xsl:with-param name="r" select="13"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="56"/><xsl:with-param name="text" select="'Totals'"/></xsl:call-template>
          <xsl:call-template name="blank"><xsl:with-param name="c" select="$c + 2"/><xsl:with-param name="r" select="13"/><xsl:with-param name="s" select="57"/></xsl:call-template>
          <xsl:call-template name="blank"><xsl:with-param name="c" select="$c + 3"/><xsl:with-param name="r" select="13"/><xsl:with-param name="s" select="57"/></xsl:call-template>
          <xsl:call-template name="blank"><xsl:with-param name="c" select="$c + 4"/><xsl:with-param name="r" select="13"/><xsl:with-param name="s" select="58"/></xsl:call-template>
          <xsl:for-each select="$sessions">
            <xsl:choose>
              <xsl:when test="position() = 1">
                <xsl:call-template name="str"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 5"/><xsl:with-param name="r" select="13"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="57"/><xsl:with-param name="text" select="'Session'"/></xsl:call-template>
              </xsl:when>
              <xsl:otherwise>
                <xsl:call-template name="blank"><xsl:with-param name="c" select="$c + 4 + position()"/><xsl:with-param name="r" select="13"/><xsl:with-param name="s" select="58"/></xsl:call-template>
              </xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </row>
        <row r="14" s="2" customFormat="1" ht="16" customHeight="1">
          <xsl:for-each select="$hdr[position() &lt;= $c]">
            <xsl:call-template name="str"><xsl:with-param name="ref" select="concat(substring('ABC', position(), 1), 14)"/><xsl:with-param name="s" select="10"/><xsl:with-param name="text" select="@n"/></xsl:call-template>
          </xsl:for-each>
          <xsl:call-template name="heading"><xsl:with-param name="col" select="$c + 1"/><xsl:with-param name="text" select="'Student %'"/></xsl:call-template>
          <xsl:call-template name="heading"><xsl:with-param name="col" select="$c + 2"/><xsl:with-param name="text" select="'Total'"/></xsl:call-template>
          <xsl:call-template name="heading"><xsl:with-param name="col" select="$c + 3"/><xsl:with-param name="text" select="'Perform.'"/></xsl:call-template>
          <xsl:call-template name="heading"><xsl:with-param name="col" select="$c + 4"/><xsl:with-param name="text" select="'Partic.'"/></xsl:call-template>
          <xsl:for-each select="$sessions">
            <xsl:call-template name="str"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 4 + position()"/><xsl:with-param name="r" select="14"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="35"/><xsl:with-param name="text" select="."/></xsl:call-template>
          </xsl:for-each>
        </row>
        <xsl:for-each select="$students">
          <xsl:call-template name="student-row"><xsl:with-param name="r" select="14 + position()"/></xsl:call-template>
        </xsl:for-each>
        <xsl:if test="$totals/PP">
          <xsl:call-template name="totals-row">
            <xsl:with-param name="r" select="15 + $S"/><xsl:with-param name="label" select="'Possible Points'"/><xsl:with-param name="node" select="$totals/PP"/>
            <xsl:with-param name="sB" select="28"/><xsl:with-param name="sLabel" select="29"/><xsl:with-param name="sDash" select="39"/>
            <xsl:with-param name="sTotal" select="43"/><xsl:with-param name="sOther" select="44"/><xsl:with-param name="sSession" select="51"/>
            <xsl:with-param name="attr" select="'PP'"/><xsl:with-param name="asText" select="false()"/>
          </xsl:call-template>
        </xsl:if>
        <xsl:if test="$totals/CAP">
          <xsl:call-template name="totals-row">
            <xsl:with-param name="r" select="16 + $S"/><xsl:with-param name="label" select="'Average Points'"/><xsl:with-param name="node" select="$totals/CAP"/>
            <xsl:with-param name="sB" select="11"/><xsl:with-param name="sLabel" select="30"/><xsl:with-param name="sDash" select="36"/>
            <xsl:with-param name="sTotal" select="45"/><xsl:with-param name="sOther" select="46"/><xsl:with-param name="sSession" select="52"/>
            <xsl:with-param name="attr" select="'Avg'"/><xsl:with-param name="asText" select="false()"/>
          </xsl:call-template>
        </xsl:if>
        <xsl:if test="$totals/CAPercent">
          <xsl:call-template name="totals-row">
            <xsl:with-param name="r" select="17 + $S"/><xsl:with-param name="label" select="'Average %'"/><xsl:with-param name="node" select="$totals/CAPercent"/>
            <xsl:with-param name="sB" select="31"/><xsl:with-param name="sLabel" select="30"/><xsl:with-param name="sDash" select="32"/>
            <xsl:with-param name="sTotal" select="39"/><xsl:with-param name="sOther" select="47"/><xsl:with-param name="sSession" select="48"/>
            <xsl:with-param name="attr" select="'AvgPer'"/><xsl:with-param name="asText" select="true()"/>
          </xsl:call-template>
        </xsl:if>
      </sheetData>
      <xsl:variable name="first"><xsl:call-template name="col"><xsl:with-param name="n" select="$c + 1"/></xsl:call-template></xsl:variable>
      <xsl:variable name="fourth"><xsl:call-template name="col"><xsl:with-param name="n" select="$c + 4"/></xsl:call-template></xsl:variable>
      <xsl:variable name="sessionFirst"><xsl:call-template name="col"><xsl:with-param name="n" select="$c + 5"/></xsl:call-template></xsl:variable>
      <xsl:variable name="sessionLast"><xsl:call-template name="col"><xsl:with-param name="n" select="$c + 4 + $n"/></xsl:call-template></xsl:variable>
      <mergeCells count="{7 + number($n &gt; 0)}">
        <mergeCell ref="B8:C8"/>
        <mergeCell ref="E8:F8"/>
        <mergeCell ref="B9:C9"/>
        <mergeCell ref="E10:F10"/>
        <mergeCell ref="B10:C10"/>
        <mergeCell ref="E9:F9"/>
        <mergeCell ref="{$first}13:{$fourth}13"/>
        <xsl:if test="$n &gt; 0"><mergeCell ref="{$sessionFirst}13:{$sessionLast}13"/></xsl:if>
      </mergeCells>
      <pageMargins left="0.75" right="0.75" top="1" bottom="1" header="0.5" footer="0.5"/>
      <pageSetup orientation="portrait" horizontalDpi="4294967292" verticalDpi="4294967292"/>
    </worksheet>
  </xsl:template>

  <!-- Column widths, one col element per column so that the session widths
       never overlap the fixed ones. -->
  <xsl:template name="widths">
    <xsl:param name="i"/>
    <xsl:variable name="last" select="$k + 4 + $n"/>
    <xsl:variable name="width">
      <xsl:choose>
        <xsl:when test="$i &gt; $k + 4 and $i &lt;= $last">26.5</xsl:when>
        <xsl:when test="$i = 1">40.6640625</xsl:when>
        <xsl:when test="$i &lt;= 4">22.33203125</xsl:when>
        <xsl:when test="$i = 5">20</xsl:when>
        <xsl:when test="$i = 6 and $k != 1">26.5</xsl:when>
        <xsl:when test="$i = 7 and $k != 1 and $k != 2">26.5</xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="$width != ''">
      <col min="{$i}" max="{$i}" width="{$width}" customWidth="1"/>
    </xsl:if>
    <xsl:if test="$i &lt; 7 or $i &lt; $last">
      <xsl:call-template name="widths"><xsl:with-param name="i" select="$i + 1"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="blank">
    <xsl:param name="c"/>
    <xsl:param name="r"/>
    <xsl:param name="s"/>
    <xsl:variable name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:variable>
    <c r="{$ref}" s="{$s}"/>
  </xsl:template>

  <xsl:template name="heading">
    <xsl:param name="col"/>
    <xsl:param name="text"/>
    <xsl:call-template name="str"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$col"/><xsl:with-param name="r" select="14"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="25"/><xsl:with-param name="text" select="$text"/></xsl:call-template>
  </xsl:template>

  <xsl:template name="identifier">
    <xsl:param name="student"/>
    <xsl:param name="source"/>
    <xsl:param name="ref"/>
    <xsl:param name="s"/>
    <xsl:if test="contains($source, '@')">
      <xsl:choose>
        <xsl:when test="$source = '@name'"><xsl:call-template name="str"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="text" select="$student/@name"/></xsl:call-template></xsl:when>
        <xsl:when test="$source = '@StudentId'"><xsl:call-template name="str"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="text" select="$student/@id"/></xsl:call-template></xsl:when>
        <xsl:when test="$source = '@RemoteId'"><xsl:call-template name="str"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="text" select="$student/@cid"/></xsl:call-template></xsl:when>
        <xsl:otherwise><c r="{$ref}" s="{$s}"/></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template name="student-row">
    <xsl:param name="r"/>
    <xsl:variable name="student" select="."/>
    <xsl:variable name="useHdr" select="$k &gt;= 1 and $k &lt;= 3"/>
    <row r="{$r}" ht="16" customHeight="1">
      <xsl:call-template name="identifier"><xsl:with-param name="student" select="$student"/><xsl:with-param name="ref" select="concat('A', $r)"/><xsl:with-param name="s" select="53"/>
        <xsl:with-param name="source"><xsl:choose><xsl:when test="$useHdr"><xsl:value-of select="$hdr[1]/@attrib"/></xsl:when><xsl:otherwise>@name</xsl:otherwise></xsl:choose></xsl:with-param></xsl:call-template>
      <xsl:if test="$c &gt;= 2">
        <xsl:call-template name="identifier"><xsl:with-param name="student" select="$student"/><xsl:with-param name="ref" select="concat('B', $r)"/><xsl:with-param name="s" select="26"/>
          <xsl:with-param name="source"><xsl:choose><xsl:when test="$useHdr"><xsl:value-of select="$hdr[2]/@attrib"/></xsl:when><xsl:otherwise>@StudentId</xsl:otherwise></xsl:choose></xsl:with-param></xsl:call-template>
      </xsl:if>
      <xsl:if test="$c &gt;= 3">
        <xsl:call-template name="identifier"><xsl:with-param name="student" select="$student"/><xsl:with-param name="ref" select="concat('C', $r)"/><xsl:with-param name="s" select="38"/>
          <xsl:with-param name="source"><xsl:choose><xsl:when test="$useHdr"><xsl:value-of select="$hdr[3]/@attrib"/></xsl:when><xsl:otherwise>@RemoteId</xsl:otherwise></xsl:choose></xsl:with-param></xsl:call-template>
      </xsl:if>
      <xsl:call-template name="str"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 1"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="27"/><xsl:with-param name="text" select="@percent"/></xsl:call-template>
      <xsl:call-template name="num"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 2"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="40"/><xsl:with-param name="v" select="@total"/></xsl:call-template>
      <xsl:call-template name="num"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 3"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="41"/><xsl:with-param name="v" select="@perf"/></xsl:call-template>
      <xsl:call-template name="num"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 4"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="42"/><xsl:with-param name="v" select="@partic"/></xsl:call-template>
      <xsl:for-each select="Sessions/Session">
        <xsl:call-template name="ab-or-number">
          <xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 4 + position()"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param>
          <xsl:with-param name="v" select="@Score"/><xsl:with-param name="s" select="41"/><xsl:with-param name="asText" select="false()"/>
        </xsl:call-template>
      </xsl:for-each>
    </row>
  </xsl:template>

  <xsl:template name="ab-or-number">
    <xsl:param name="ref"/>
    <xsl:param name="v"/>
    <xsl:param name="s"/>
    <xsl:param name="asText"/>
    <xsl:choose>
      <xsl:when test="$v = 'Ab'">
        <xsl:call-template name="str"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="50"/><xsl:with-param name="text" select="'Ab'"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$asText">
        <xsl:call-template name="str"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="text" select="$v"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="num"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="v" select="$v"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="totals-row">
    <xsl:param name="r"/>
    <xsl:param name="label"/>
    <xsl:param name="node"/>
    <xsl:param name="sB"/>
    <xsl:param name="sLabel"/>
    <xsl:param name="sDash"/>
    <xsl:param name="sTotal"/>
    <xsl:param name="sOther"/>
    <xsl:param name="sSession"/>
    <xsl:param name="attr"/>
    <xsl:param name="asText"/>
    <row r="{$r}" ht="16" customHeight="1">
      <xsl:if test="$c &gt;= 2"><c r="A{$r}" s="37"/></xsl:if>
      <xsl:if test="$c = 3"><c r="B{$r}" s="{$sB}"/></xsl:if>
      <xsl:call-template name="str"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="$sLabel"/><xsl:with-param name="text" select="$label"/></xsl:call-template>
      <xsl:call-template name="str"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 1"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="$sDash"/><xsl:with-param name="text" select="'-'"/></xsl:call-template>
      <xsl:call-template name="ab-or-number"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 2"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param><xsl:with-param name="v" select="$node/@Total"/><xsl:with-param name="s" select="$sTotal"/><xsl:with-param name="asText" select="$asText"/></xsl:call-template>
      <xsl:call-template name="ab-or-number"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 3"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param><xsl:with-param name="v" select="$node/@Perf"/><xsl:with-param name="s" select="$sOther"/><xsl:with-param name="asText" select="$asText"/></xsl:call-template>
      <xsl:call-template name="ab-or-number"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 4"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param><xsl:with-param name="v" select="$node/@Part"/><xsl:with-param name="s" select="$sOther"/><xsl:with-param name="asText" select="$asText"/></xsl:call-template>
      <xsl:for-each select="$sessions">
        <xsl:call-template name="ab-or-number">
          <xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="$c + 4 + position()"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param>
          <xsl:with-param name="v" select="@*[name() = $attr]"/><xsl:with-param name="s" select="$sSession"/><xsl:with-param name="asText" select="$asText"/>
        </xsl:call-template>
      </xsl:for-each>
    </row>
  </xsl:template>
</xsl:stylesheet>
