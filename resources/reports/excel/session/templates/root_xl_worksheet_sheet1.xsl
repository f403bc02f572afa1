<?xml version="1.0" encoding="UTF-8"?>
<!-- The summary sheet "Session - Summary": the session's figures, the
     legend, one column per question from G and one row per student from 26. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
  <xsl:include href="excelcommon.xsl"/>
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>
  <xsl:key name="question" match="ROOT/SESSION/QUESTIONS/question" use="@id"/>

  <xsl:variable name="session" select="/ROOT/SESSION"/>
  <xsl:variable name="questions" select="$session/QUESTIONS/question"/>
  <xsl:variable name="students" select="$session/STUDENTS/student"/>
  <xsl:variable name="Q" select="count($questions)"/>
  <xsl:variable name="S" select="count($students)"/>
  <xsl:variable name="L" select="25 + $S"/>
  <xsl:variable name="hdr" select="$session/TITLE/Hdr/col"/>
  <xsl:variable name="k" select="count($hdr)"/>
  <xsl:variable name="lastQuestionColumn">
    <xsl:call-template name="col"><xsl:with-param name="n" select="6 + $Q"/></xsl:call-template>
  </xsl:variable>

  <!-- The stored results of the formula cells: what the spreadsheet
       computes, so a reader that does not recalculate shows the same. -->
  <xsl:variable name="perf"><xsl:call-template name="number-or-zero"><xsl:with-param name="v" select="$session/@perf"/></xsl:call-template></xsl:variable>
  <xsl:variable name="part"><xsl:call-template name="number-or-zero"><xsl:with-param name="v" select="$session/@part"/></xsl:call-template></xsl:variable>
  <xsl:variable name="avgPerf"><xsl:call-template name="number-or-zero"><xsl:with-param name="v" select="$session/@avgPerf"/></xsl:call-template></xsl:variable>
  <xsl:variable name="avgPart"><xsl:call-template name="number-or-zero"><xsl:with-param name="v" select="$session/@avgPart"/></xsl:call-template></xsl:variable>
  <xsl:variable name="possibleTotal" select="$perf + $part"/>
  <xsl:variable name="averageTotal"><xsl:call-template name="round2"><xsl:with-param name="x" select="$avgPerf + $avgPart"/></xsl:call-template></xsl:variable>
  <!-- Row 23's value of every question column, each in a field of
       $field characters, so rows 23 and 24 compute it once. -->
  <xsl:variable name="field" select="40"/>
  <xsl:variable name="questionAverages">
    <xsl:for-each select="$questions">
      <xsl:variable name="average"><xsl:call-template name="question-average"><xsl:with-param name="p" select="position()"/></xsl:call-template></xsl:variable>
      <xsl:value-of select="substring(concat($average, '                                        '), 1, $field)"/>
    </xsl:for-each>
  </xsl:variable>
  <xsl:variable name="upperLetters" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>

  <xsl:template match="/">
    <worksheet>
      <sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews>
      <sheetFormatPr baseColWidth="10" defaultColWidth="8.83203125" defaultRowHeight="12"/>
      <cols>
        <col min="1" max="1" width="40.33203125" customWidth="1"/>
        <col min="2" max="2" width="15.83203125" customWidth="1"/>
        <col min="3" max="3" width="22.6640625" customWidth="1"/>
        <col min="4" max="6" width="10.83203125" customWidth="1"/>
        <col min="7" max="7" width="23.83203125" customWidth="1"/>
        <col min="8" max="9" width="20.5" customWidth="1"/>
        <col min="10" max="15" width="16.33203125" customWidth="1"/>
        <col min="16" max="56" width="18" customWidth="1"/>
      </cols>
      <sheetData>
        <row r="1" ht="20" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A1'"/><xsl:with-param name="s" select="1"/><xsl:with-param name="text" select="concat($session/TITLE/@NAME, ' - Summary')"/></xsl:call-template>
        </row>
        <row r="2">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A2'"/><xsl:with-param name="s" select="6"/><xsl:with-param name="text" select="$session/TITLE/SESSION"/></xsl:call-template>
        </row>
        <row r="3">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'A3'"/><xsl:with-param name="s" select="22"/><xsl:with-param name="text" select="$session/TITLE/sdate"/></xsl:call-template>
        </row>
        <xsl:call-template name="figure-row"><xsl:with-param name="r" select="5"/><xsl:with-param name="label" select="'Number of Students in Course'"/><xsl:with-param name="value" select="$session/@cCount"/><xsl:with-param name="legend" select="'Legend'"/></xsl:call-template>
        <xsl:call-template name="figure-row"><xsl:with-param name="r" select="6"/><xsl:with-param name="label" select="'Number of Students in Session'"/><xsl:with-param name="value" select="$session/@sCount"/><xsl:with-param name="legend" select="'(NR) = No response'"/></xsl:call-template>
        <xsl:call-template name="figure-row"><xsl:with-param name="r" select="7"/><xsl:with-param name="label" select="'Total Questions'"/><xsl:with-param name="value" select="$session/@qcnt"/><xsl:with-param name="legend" select="'AP = Anonymous Polling'"/></xsl:call-template>
        <xsl:call-template name="figure-row"><xsl:with-param name="r" select="8"/><xsl:with-param name="label" select="'Questions Deleted'"/><xsl:with-param name="value" select="$session/@qdcnt"/><xsl:with-param name="legend" select="'Average % = Based only on students who responded to this question'"/></xsl:call-template>
        <xsl:call-template name="legend-row"><xsl:with-param name="r" select="9"/><xsl:with-param name="text" select="''"/><xsl:with-param name="s" select="30"/></xsl:call-template>
        <xsl:call-template name="legend-row"><xsl:with-param name="r" select="10"/><xsl:with-param name="text" select="'Color coding applies if a correct answer is selected'"/><xsl:with-param name="s" select="33"/></xsl:call-template>
        <row r="11">
          <xsl:call-template name="bold-red-legend"><xsl:with-param name="r" select="11"/></xsl:call-template>
        </row>
        <row r="12">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'D12'"/><xsl:with-param name="s" select="34"/><xsl:with-param name="text" select="'Black = correct'"/></xsl:call-template>
          <xsl:call-template name="legend-fill"><xsl:with-param name="r" select="12"/><xsl:with-param name="middle" select="35"/><xsl:with-param name="last" select="36"/></xsl:call-template>
        </row>
        <row r="14" ht="20" customHeight="1"/>
        <row r="15" ht="18" customHeight="1"/>
        <row r="16" ht="18" customHeight="1"/>
        <row r="17" s="4" customFormat="1" ht="16" customHeight="1">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'D17'"/><xsl:with-param name="s" select="65"/><xsl:with-param name="text" select="'Session Scores'"/></xsl:call-template>
          <c r="E17" s="66"/>
          <c r="F17" s="67"/>
          <xsl:for-each select="$questions">
            <xsl:variable name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="6 + position()"/><xsl:with-param name="r" select="17"/></xsl:call-template></xsl:variable>
            <xsl:choose>
              <xsl:when test="position() = 1">
                <xsl:call-template name="str"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="65"/><xsl:with-param name="text" select="'Question Results'"/></xsl:call-template>
              </xsl:when>
              <xsl:when test="position() = last()"><c r="{$ref}" s="67"/></xsl:when>
              <xsl:otherwise><c r="{$ref}" s="66"/></xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </row>
        <row r="18" s="8" customFormat="1" ht="16" customHeight="1">
          <c r="A18" s="47"/><c r="B18" s="47"/><c r="C18" s="47"/>
          <xsl:call-template name="score-headings"><xsl:with-param name="r" select="18"/></xsl:call-template>
        </row>
        <row r="19" ht="13" customHeight="1">
          <c r="A19" s="7"/><c r="B19" s="7"/>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'C19'"/><xsl:with-param name="s" select="7"/><xsl:with-param name="text" select="'Number of Responses'"/></xsl:call-template>
          <xsl:call-template name="dashes"><xsl:with-param name="r" select="19"/></xsl:call-template>
          <xsl:for-each select="$questions">
            <xsl:call-template name="num"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="6 + position()"/><xsl:with-param name="r" select="19"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="46"/><xsl:with-param name="v" select="@tresp"/></xsl:call-template>
          </xsl:for-each>
        </row>
        <xsl:call-template name="time-row"><xsl:with-param name="r" select="20"/><xsl:with-param name="label" select="'Start Time'"/><xsl:with-param name="s" select="49"/></xsl:call-template>
        <xsl:call-template name="time-row"><xsl:with-param name="r" select="21"/><xsl:with-param name="label" select="'Stop Time'"/><xsl:with-param name="s" select="50"/></xsl:call-template>
        <row r="22" s="2" customFormat="1" ht="13" customHeight="1">
          <c r="A22" s="7"/><c r="B22" s="7"/>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'C22'"/><xsl:with-param name="s" select="7"/><xsl:with-param name="text" select="'Possible Points'"/></xsl:call-template>
          <xsl:call-template name="formula"><xsl:with-param name="ref" select="'D22'"/><xsl:with-param name="s" select="44"/><xsl:with-param name="f" select="'SUM(E22:F22)'"/><xsl:with-param name="v" select="$possibleTotal"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'E22'"/><xsl:with-param name="s" select="45"/><xsl:with-param name="v" select="$session/@perf"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'F22'"/><xsl:with-param name="s" select="45"/><xsl:with-param name="v" select="$session/@part"/></xsl:call-template>
          <xsl:for-each select="$questions">
            <xsl:call-template name="num"><xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="6 + position()"/><xsl:with-param name="r" select="22"/></xsl:call-template></xsl:with-param><xsl:with-param name="s" select="46"/><xsl:with-param name="v" select="@possiblePoints"/></xsl:call-template>
          </xsl:for-each>
        </row>
        <row r="23" s="2" customFormat="1" ht="13" customHeight="1">
          <c r="A23" s="7"/><c r="B23" s="7"/>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'C23'"/><xsl:with-param name="s" select="10"/><xsl:with-param name="text" select="'Average Points'"/></xsl:call-template>
          <xsl:call-template name="formula"><xsl:with-param name="ref" select="'D23'"/><xsl:with-param name="s" select="44"/><xsl:with-param name="f" select="'ROUND(SUM(E23:F23),2)'"/><xsl:with-param name="v" select="$averageTotal"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'E23'"/><xsl:with-param name="s" select="45"/><xsl:with-param name="v" select="$session/@avgPerf"/></xsl:call-template>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="'F23'"/><xsl:with-param name="s" select="45"/><xsl:with-param name="v" select="$session/@avgPart"/></xsl:call-template>
          <xsl:for-each select="$questions">
            <xsl:variable name="X"><xsl:call-template name="col"><xsl:with-param name="n" select="6 + position()"/></xsl:call-template></xsl:variable>
            <xsl:choose>
              <xsl:when test="$S &gt; 0">
                <xsl:call-template name="formula"><xsl:with-param name="ref" select="concat($X, 23)"/><xsl:with-param name="s" select="46"/><xsl:with-param name="f" select="concat('IF(SUM(', $X, '26:', $X, $L, ')=0, 0, ROUND(AVERAGE(', $X, '26:', $X, $L, '),2))')"/><xsl:with-param name="v" select="number(substring($questionAverages, (position() - 1) * $field + 1, $field))"/></xsl:call-template>
              </xsl:when>
              <xsl:otherwise>
                <xsl:call-template name="num"><xsl:with-param name="ref" select="concat($X, 23)"/><xsl:with-param name="s" select="46"/><xsl:with-param name="v" select="@AveragePoints"/></xsl:call-template>
              </xsl:otherwise>
            </xsl:choose>
          </xsl:for-each>
        </row>
        <row r="24" s="5" customFormat="1" ht="13" customHeight="1">
          <c r="A24" s="7"/><c r="B24" s="7"/>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'C24'"/><xsl:with-param name="s" select="10"/><xsl:with-param name="text" select="'Average %'"/></xsl:call-template>
          <xsl:call-template name="formula"><xsl:with-param name="ref" select="'D24'"/><xsl:with-param name="s" select="51"/><xsl:with-param name="f" select="'IF(D22=0, 0, D23/D22)'"/>
            <xsl:with-param name="v"><xsl:call-template name="ratio"><xsl:with-param name="part" select="number($averageTotal)"/><xsl:with-param name="whole" select="$possibleTotal"/></xsl:call-template></xsl:with-param></xsl:call-template>
          <xsl:call-template name="formula"><xsl:with-param name="ref" select="'E24'"/><xsl:with-param name="s" select="52"/><xsl:with-param name="f" select="'IF(E22=0, 0, E23/E22)'"/>
            <xsl:with-param name="v"><xsl:call-template name="ratio"><xsl:with-param name="part" select="number($avgPerf)"/><xsl:with-param name="whole" select="number($perf)"/></xsl:call-template></xsl:with-param></xsl:call-template>
          <xsl:call-template name="formula"><xsl:with-param name="ref" select="'F24'"/><xsl:with-param name="s" select="52"/><xsl:with-param name="f" select="'IF(F22=0, 0, F23/F22)'"/>
            <xsl:with-param name="v"><xsl:call-template name="ratio"><xsl:with-param name="part" select="number($avgPart)"/><xsl:with-param name="whole" select="number($part)"/></xsl:call-template></xsl:with-param></xsl:call-template>
          <xsl:for-each select="$questions">
            <xsl:variable name="X"><xsl:call-template name="col"><xsl:with-param name="n" select="6 + position()"/></xsl:call-template></xsl:variable>
            <xsl:variable name="possible"><xsl:call-template name="number-or-zero"><xsl:with-param name="v" select="@possiblePoints"/></xsl:call-template></xsl:variable>
            <xsl:call-template name="formula"><xsl:with-param name="ref" select="concat($X, 24)"/><xsl:with-param name="s" select="52"/><xsl:with-param name="f" select="concat('IF(', $X, '22=0, 0, ', $X, '23/', $X, '22)')"/>
              <xsl:with-param name="v"><xsl:call-template name="ratio"><xsl:with-param name="part" select="number(substring($questionAverages, (position() - 1) * $field + 1, $field))"/><xsl:with-param name="whole" select="number($possible)"/></xsl:call-template></xsl:with-param></xsl:call-template>
          </xsl:for-each>
        </row>
        <xsl:if test="$S &gt; 0">
          <row r="25" s="25" customFormat="1" ht="16" customHeight="1">
            <xsl:choose>
              <xsl:when test="$k = 0">
                <xsl:call-template name="str"><xsl:with-param name="ref" select="'A25'"/><xsl:with-param name="s" select="11"/><xsl:with-param name="text" select="'Name'"/></xsl:call-template>
                <xsl:call-template name="str"><xsl:with-param name="ref" select="'B25'"/><xsl:with-param name="s" select="11"/><xsl:with-param name="text" select="'Student ID'"/></xsl:call-template>
                <xsl:call-template name="str"><xsl:with-param name="ref" select="'C25'"/><xsl:with-param name="s" select="11"/><xsl:with-param name="text" select="'Remote or Vu ID'"/></xsl:call-template>
              </xsl:when>
              <xsl:otherwise>
                <xsl:for-each select="$hdr[position() &lt;= 3]">
                  <xsl:call-template name="str"><xsl:with-param name="ref" select="concat(substring('ABC', position(), 1), 25)"/><xsl:with-param name="s" select="11"/><xsl:with-param name="text" select="@n"/></xsl:call-template>
                </xsl:for-each>
              </xsl:otherwise>
            </xsl:choose>
            <xsl:call-template name="score-headings"><xsl:with-param name="r" select="25"/></xsl:call-template>
          </row>
        </xsl:if>
        <xsl:for-each select="$students">
          <xsl:call-template name="student-row"><xsl:with-param name="r" select="25 + position()"/></xsl:call-template>
        </xsl:for-each>
      </sheetData>
      <mergeCells count="{1 + number($Q &gt; 0)}">
        <mergeCell ref="D17:F17"/>
        <xsl:if test="$Q &gt; 0"><mergeCell ref="G17:{$lastQuestionColumn}17"/></xsl:if>
      </mergeCells>
      <xsl:if test="$Q &gt; 0">
        <hyperlinks>
          <xsl:for-each select="$questions">
            <xsl:variable name="p" select="position()"/>
            <xsl:variable name="X"><xsl:call-template name="col"><xsl:with-param name="n" select="6 + $p"/></xsl:call-template></xsl:variable>
            <xsl:variable name="sheet"><xsl:call-template name="sheet-name"><xsl:with-param name="q" select="."/><xsl:with-param name="before" select="$questions[position() &lt; $p]"/></xsl:call-template></xsl:variable>
            <xsl:variable name="quoted"><xsl:call-template name="replace"><xsl:with-param name="text" select="$sheet"/><xsl:with-param name="from" select="&quot;'&quot;"/><xsl:with-param name="to" select="&quot;''&quot;"/></xsl:call-template></xsl:variable>
            <xsl:variable name="location" select="concat(&quot;'&quot;, $quoted, &quot;'!A1&quot;)"/>
            <xsl:variable name="display" select="substring(@name, 1, 254)"/>
            <hyperlink ref="{$X}18" location="{$location}" display="{$display}"/>
            <hyperlink ref="{$X}25" location="{$location}" display="{$display}"/>
          </xsl:for-each>
        </hyperlinks>
      </xsl:if>
      <pageMargins left="0.74791666666666667" right="0.74791666666666667" top="0.98402777777777772" bottom="0.98402777777777772" header="0.51180555555555551" footer="0.51180555555555551"/>
      <pageSetup firstPageNumber="0" orientation="portrait" horizontalDpi="300" verticalDpi="300"/>
    </worksheet>
  </xsl:template>

  <xsl:template name="legend-fill">
    <xsl:param name="r"/>
    <xsl:param name="middle"/>
    <xsl:param name="last"/>
    <c r="E{$r}" s="{$middle}"/><c r="F{$r}" s="{$middle}"/><c r="G{$r}" s="{$middle}"/><c r="H{$r}" s="{$middle}"/><c r="I{$r}" s="{$last}"/>
  </xsl:template>

  <xsl:template name="figure-row">
    <xsl:param name="r"/>
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:param name="legend"/>
    <row r="{$r}">
      <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('A', $r)"/><xsl:with-param name="s" select="20"/><xsl:with-param name="text" select="$label"/></xsl:call-template>
      <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('B', $r)"/><xsl:with-param name="s" select="59"/><xsl:with-param name="text" select="$value"/></xsl:call-template>
      <xsl:choose>
        <xsl:when test="$r = 5">
          <xsl:call-template name="str"><xsl:with-param name="ref" select="'D5'"/><xsl:with-param name="s" select="27"/><xsl:with-param name="text" select="$legend"/></xsl:call-template>
          <xsl:call-template name="legend-fill"><xsl:with-param name="r" select="5"/><xsl:with-param name="middle" select="28"/><xsl:with-param name="last" select="29"/></xsl:call-template>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('D', $r)"/><xsl:with-param name="s" select="30"/><xsl:with-param name="text" select="$legend"/></xsl:call-template>
          <xsl:call-template name="legend-fill"><xsl:with-param name="r" select="$r"/><xsl:with-param name="middle" select="31"/><xsl:with-param name="last" select="32"/></xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </row>
  </xsl:template>

  <xsl:template name="legend-row">
    <xsl:param name="r"/>
    <xsl:param name="text"/>
    <xsl:param name="s"/>
    <row r="{$r}">
      <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('D', $r)"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="text" select="$text"/></xsl:call-template>
      <xsl:call-template name="legend-fill"><xsl:with-param name="r" select="$r"/><xsl:with-param name="middle" select="31"/><xsl:with-param name="last" select="32"/></xsl:call-template>
    </row>
  </xsl:template>

  <xsl:template name="bold-red-legend">
    <xsl:param name="r"/>
    <c r="D{$r}" s="30" t="inlineStr"><is><r><rPr><rFont val="Verdana"/><b/><color rgb="FFFF0000"/><sz val="12"/></rPr><t>Bold Red</t></r><r><rPr><rFont val="Verdana"/><family val="2"/><sz val="12"/></rPr><t xml:space="preserve"> = incorrect</t></r></is></c>
    <xsl:call-template name="legend-fill"><xsl:with-param name="r" select="$r"/><xsl:with-param name="middle" select="31"/><xsl:with-param name="last" select="32"/></xsl:call-template>
  </xsl:template>

  <xsl:template name="score-headings">
    <xsl:param name="r"/>
    <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('D', $r)"/><xsl:with-param name="s" select="12"/><xsl:with-param name="text" select="'Total'"/></xsl:call-template>
    <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('E', $r)"/><xsl:with-param name="s" select="13"/><xsl:with-param name="text" select="'Perform'"/></xsl:call-template>
    <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('F', $r)"/><xsl:with-param name="s" select="14"/><xsl:with-param name="text" select="'Partic'"/></xsl:call-template>
    <xsl:for-each select="$questions">
      <xsl:call-template name="str">
        <xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="6 + position()"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param>
        <xsl:with-param name="s" select="38"/>
        <xsl:with-param name="text"><xsl:call-template name="display-name"><xsl:with-param name="name" select="@name"/></xsl:call-template></xsl:with-param>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="dashes">
    <xsl:param name="r"/>
    <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('D', $r)"/><xsl:with-param name="s" select="44"/><xsl:with-param name="text" select="'-'"/></xsl:call-template>
    <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('E', $r)"/><xsl:with-param name="s" select="45"/><xsl:with-param name="text" select="'-'"/></xsl:call-template>
    <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('F', $r)"/><xsl:with-param name="s" select="45"/><xsl:with-param name="text" select="'-'"/></xsl:call-template>
  </xsl:template>

  <xsl:template name="time-row">
    <xsl:param name="r"/>
    <xsl:param name="label"/>
    <xsl:param name="s"/>
    <row r="{$r}" ht="13" customHeight="1">
      <c r="A{$r}" s="7"/><c r="B{$r}" s="7"/>
      <xsl:call-template name="str"><xsl:with-param name="ref" select="concat('C', $r)"/><xsl:with-param name="s" select="48"/><xsl:with-param name="text" select="$label"/></xsl:call-template>
      <xsl:call-template name="dashes"><xsl:with-param name="r" select="$r"/></xsl:call-template>
      <xsl:for-each select="$questions">
        <xsl:call-template name="str">
          <xsl:with-param name="ref"><xsl:call-template name="ref"><xsl:with-param name="c" select="6 + position()"/><xsl:with-param name="r" select="$r"/></xsl:call-template></xsl:with-param>
          <xsl:with-param name="s" select="$s"/>
          <xsl:with-param name="text" select="(@strtTime[$r = 20] | @stopTime[$r = 21])"/>
        </xsl:call-template>
      </xsl:for-each>
    </row>
  </xsl:template>

  <xsl:template name="identifier">
    <xsl:param name="student"/>
    <xsl:param name="source"/>
    <xsl:param name="ref"/>
    <xsl:param name="s"/>
    <xsl:if test="contains($source, '@')">
      <xsl:choose>
        <xsl:when test="$source = '@name'"><xsl:call-template name="str"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="text" select="$student/@name"/></xsl:call-template></xsl:when>
        <xsl:when test="$source = '@StudentId'"><xsl:call-template name="str"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="text" select="$student/@StudentId"/></xsl:call-template></xsl:when>
        <xsl:when test="$source = '@RemoteId'"><xsl:call-template name="str"><xsl:with-param name="ref" select="$ref"/><xsl:with-param name="s" select="$s"/><xsl:with-param name="text" select="$student/@RemoteId"/></xsl:call-template></xsl:when>
        <xsl:otherwise><c r="{$ref}" s="{$s}"/></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template name="student-row">
    <xsl:param name="r"/>
    <xsl:variable name="student" select="."/>
    <xsl:variable name="useHdr" select="$k &gt;= 1 and $k &lt;= 3"/>
    <row r="{$r}" ht="16" customHeight="1">
      <xsl:call-template name="identifier"><xsl:with-param name="student" select="$student"/><xsl:with-param name="ref" select="concat('A', $r)"/><xsl:with-param name="s" select="39"/>
        <xsl:with-param name="source"><xsl:choose><xsl:when test="$useHdr"><xsl:value-of select="$hdr[1]/@attrib"/></xsl:when><xsl:otherwise>@name</xsl:otherwise></xsl:choose></xsl:with-param></xsl:call-template>
      <xsl:call-template name="identifier"><xsl:with-param name="student" select="$student"/><xsl:with-param name="ref" select="concat('B', $r)"/><xsl:with-param name="s" select="53"/>
        <xsl:with-param name="source"><xsl:choose><xsl:when test="$useHdr"><xsl:value-of select="$hdr[2]/@attrib"/></xsl:when><xsl:otherwise>@StudentId</xsl:otherwise></xsl:choose></xsl:with-param></xsl:call-template>
      <xsl:call-template name="identifier"><xsl:with-param name="student" select="$student"/><xsl:with-param name="ref" select="concat('C', $r)"/><xsl:with-param name="s" select="39"/>
        <xsl:with-param name="source"><xsl:choose><xsl:when test="$useHdr"><xsl:value-of select="$hdr[3]/@attrib"/></xsl:when><xsl:otherwise>@RemoteId</xsl:otherwise></xsl:choose></xsl:with-param></xsl:call-template>
      <xsl:variable name="performance"><xsl:call-template name="numbers-sum"><xsl:with-param name="values" select="qr/q[position() &lt;= $Q]/@score[. != '(NR)']"/></xsl:call-template></xsl:variable>
      <xsl:variable name="participation"><xsl:call-template name="number-or-zero"><xsl:with-param name="v" select="@Partic"/></xsl:call-template></xsl:variable>
      <xsl:call-template name="formula"><xsl:with-param name="ref" select="concat('D', $r)"/><xsl:with-param name="s" select="54"/><xsl:with-param name="f" select="concat('SUM(E', $r, ':F', $r, ')')"/><xsl:with-param name="v" select="$performance + $participation"/></xsl:call-template>
      <xsl:choose>
        <xsl:when test="$Q &gt; 0">
          <xsl:call-template name="formula"><xsl:with-param name="ref" select="concat('E', $r)"/><xsl:with-param name="s" select="55"/><xsl:with-param name="f" select="concat('SUM(G', $r, ':', $lastQuestionColumn, $r, ')')"/><xsl:with-param name="v" select="$performance"/></xsl:call-template>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('E', $r)"/><xsl:with-param name="s" select="55"/><xsl:with-param name="v" select="0"/></xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:call-template name="num"><xsl:with-param name="ref" select="concat('F', $r)"/><xsl:with-param name="s" select="55"/><xsl:with-param name="v" select="@Partic"/></xsl:call-template>
      <!-- The cells of str and num written in place: with hundreds of
           students, calling the helpers for every score costs most of the
           sheet's time. -->
      <xsl:for-each select="qr/q">
        <xsl:variable name="n" select="6 + position()"/>
        <xsl:variable name="letters" select="concat(substring($upperLetters, floor(($n - 1) div 26), 1), substring($upperLetters, ($n - 1) mod 26 + 1, 1))"/>
        <xsl:variable name="ref" select="concat(substring($letters, 1, 2 * ($n &lt;= 399)), $r)"/>
        <xsl:variable name="hasAnswer" select="string(key('question', @id)/@CorrectAnswer) != ''"/>
        <xsl:variable name="plain" select="normalize-space(translate(@score, ',', ''))"/>
        <xsl:choose>
          <xsl:when test="@score = '(NR)'">
            <c r="{$ref}" s="{55 + number($hasAnswer)}" t="inlineStr"><is><t xml:space="preserve">(NR)</t></is></c>
          </xsl:when>
          <xsl:when test="string(number($plain)) != 'NaN'">
            <c r="{$ref}" s="{55 + number($hasAnswer and @icr = '0')}" t="n"><v><xsl:value-of select="$plain"/></v></c>
          </xsl:when>
          <xsl:otherwise>
            <c r="{$ref}" s="{55 + number($hasAnswer and @icr = '0')}" t="inlineStr"><is><t xml:space="preserve"><xsl:value-of select="@score"/></t></is></c>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </row>
  </xsl:template>
  <!-- Row 23 of question column p: IF(SUM(col)=0, 0, ROUND(AVERAGE(col),2))
       over the student rows, or the data's average when there are none. -->
  <xsl:template name="question-average">
    <xsl:param name="p"/>
    <xsl:choose>
      <xsl:when test="$S &gt; 0">
        <xsl:variable name="scores" select="$students/qr/q[$p]/@score"/>
        <xsl:variable name="count" select="count($scores[number(normalize-space(translate(., ',', ''))) = number(normalize-space(translate(., ',', '')))])"/>
        <xsl:variable name="sum"><xsl:call-template name="numbers-sum"><xsl:with-param name="values" select="$scores"/></xsl:call-template></xsl:variable>
        <xsl:choose>
          <xsl:when test="$sum = 0">0</xsl:when>
          <xsl:otherwise><xsl:call-template name="round2"><xsl:with-param name="x" select="$sum div $count"/></xsl:call-template></xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="number-or-zero"><xsl:with-param name="v" select="@AveragePoints"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
