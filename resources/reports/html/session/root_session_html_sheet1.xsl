<?xml version="1.0" encoding="UTF-8"?>
<!-- The summary sheet: session figures, legend, per-question results and one
     row of scores per student. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="filename" select="'report'"/>
  <xsl:include href="sessioncommon.xsl"/>

  <xsl:variable name="s" select="/ROOT/SESSION"/>
  <xsl:variable name="questions" select="$s/QUESTIONS/question"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <link rel="stylesheet" type="text/css" href="stylesheet.css"/>
        <title><xsl:value-of select="concat($s/TITLE/@NAME, '- Summary')"/></title>
      </head>
      <body link="blue" vlink="purple">
        <table border="0" cellpadding="0" cellspacing="0">
          <xsl:call-template name="columns"/>
          <tr><td class="title" colspan="6"><xsl:value-of select="concat($s/TITLE/@NAME, '- Summary')"/></td></tr>
          <tr><td class="text" colspan="6"><xsl:value-of select="$s/TITLE/SESSION"/></td></tr>
          <tr><td class="bold" colspan="6"><xsl:value-of select="$s/TITLE/sdate"/></td></tr>
          <tr><td class="text" colspan="6"></td></tr>
          <xsl:call-template name="figure">
            <xsl:with-param name="label" select="'Number of Students in Course'"/>
            <xsl:with-param name="value" select="$s/@cCount"/>
            <xsl:with-param name="legend" select="'Legend'"/>
            <xsl:with-param name="legendClass" select="'legendhdr'"/>
          </xsl:call-template>
          <xsl:call-template name="figure">
            <xsl:with-param name="label" select="'Number of Students in Session'"/>
            <xsl:with-param name="value" select="$s/@sCount"/>
            <xsl:with-param name="legend" select="'(NR) = No response'"/>
          </xsl:call-template>
          <xsl:call-template name="figure">
            <xsl:with-param name="label" select="'Total Questions'"/>
            <xsl:with-param name="value" select="$s/@qcnt"/>
            <xsl:with-param name="legend" select="'AP = Anonymous Polling'"/>
          </xsl:call-template>
          <xsl:call-template name="figure">
            <xsl:with-param name="label" select="'Questions Deleted'"/>
            <xsl:with-param name="value" select="$s/@qdcnt"/>
            <xsl:with-param name="legend" select="'Average % = Based only on students who responded to this question'"/>
          </xsl:call-template>
          <xsl:call-template name="legend-line"/>
          <xsl:call-template name="legend-line">
            <xsl:with-param name="text" select="'Color coding applies if a correct answer is selected'"/>
          </xsl:call-template>
          <tr>
            <td class="text"></td><td class="text"></td><td class="text"></td>
            <td class="legend" colspan="3"><span class="wrong">Bold Red</span> = incorrect</td>
          </tr>
          <xsl:call-template name="legend-line"><xsl:with-param name="text" select="'Black = correct'"/></xsl:call-template>
          <tr><td class="text"></td></tr>
          <tr><td class="text"></td></tr>
          <tr><td class="text"></td></tr>
          <tr><td class="text"></td></tr>
          <tr>
            <td class="text"></td><td class="text"></td><td class="text"></td>
            <td class="band" colspan="3">Session Scores</td>
            <xsl:if test="count($questions) &gt; 0">
              <td class="band" colspan="{count($questions)}">Question Results</td>
            </xsl:if>
          </tr>
          <tr>
            <td class="text"></td><td class="text"></td><td class="text"></td>
            <td class="hdr">Total</td><td class="hdr">Perform</td><td class="hdr">Partic</td>
            <xsl:call-template name="question-links"/>
          </tr>
          <xsl:call-template name="summary-row">
            <xsl:with-param name="label" select="'Number of Responses'"/>
            <xsl:with-param name="attr" select="'tresp'"/>
          </xsl:call-template>
          <xsl:call-template name="summary-row">
            <xsl:with-param name="label" select="'Start Time'"/>
            <xsl:with-param name="attr" select="'strtTime'"/>
          </xsl:call-template>
          <xsl:call-template name="summary-row">
            <xsl:with-param name="label" select="'Stop Time'"/>
            <xsl:with-param name="attr" select="'stopTime'"/>
          </xsl:call-template>
          <xsl:call-template name="summary-row">
            <xsl:with-param name="label" select="'Possible Points'"/>
            <xsl:with-param name="attr" select="'possiblePoints'"/>
            <xsl:with-param name="a" select="$s/@pp"/>
            <xsl:with-param name="b" select="$s/@perf"/>
            <xsl:with-param name="c" select="$s/@part"/>
          </xsl:call-template>
          <xsl:call-template name="summary-row">
            <xsl:with-param name="label" select="'Average Points'"/>
            <xsl:with-param name="attr" select="'AveragePoints'"/>
            <xsl:with-param name="a" select="$s/@avgTotal"/>
            <xsl:with-param name="b" select="$s/@avgPerf"/>
            <xsl:with-param name="c" select="$s/@avgPart"/>
          </xsl:call-template>
          <xsl:call-template name="summary-row">
            <xsl:with-param name="label" select="'Average %'"/>
            <xsl:with-param name="attr" select="'AveragePercentage'"/>
            <xsl:with-param name="a" select="$s/@avgTotalPercentage"/>
            <xsl:with-param name="b" select="$s/@avgPerfPercentage"/>
            <xsl:with-param name="c" select="$s/@avgPartPercentage"/>
          </xsl:call-template>
          <xsl:if test="count($s/STUDENTS/student) &gt; 0">
            <tr>
              <xsl:call-template name="id-headings"/>
              <td class="hdr">Total</td><td class="hdr">Perform</td><td class="hdr">Partic</td>
              <xsl:call-template name="question-links"/>
            </tr>
            <xsl:for-each select="$s/STUDENTS/student">
              <tr class="student">
                <xsl:call-template name="id-cells"/>
                <td class="hi"><xsl:value-of select="@Total"/></td>
                <td class="num"><xsl:value-of select="@Perform"/></td>
                <td class="num"><xsl:value-of select="@Partic"/></td>
                <xsl:for-each select="qr/q">
                  <xsl:variable name="class"><xsl:call-template name="mark-class"/></xsl:variable>
                  <td class="{$class}"><xsl:value-of select="@score"/></td>
                </xsl:for-each>
              </tr>
            </xsl:for-each>
          </xsl:if>
        </table>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="columns">
    <col width="242" style="width:242pt"/>
    <col width="95" style="width:95pt"/>
    <col width="136" style="width:136pt"/>
    <col width="65" style="width:65pt"/>
    <col width="65" style="width:65pt"/>
    <col width="65" style="width:65pt"/>
    <col width="143" style="width:143pt"/>
    <col width="123" style="width:123pt"/>
    <col width="123" style="width:123pt"/>
    <xsl:for-each select="$questions[position() &gt; 3]">
      <col width="108" style="width:108pt"/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="figure">
    <xsl:param name="label"/>
    <xsl:param name="value"/>
    <xsl:param name="legend"/>
    <xsl:param name="legendClass" select="'legend'"/>
    <tr>
      <td class="label"><xsl:value-of select="$label"/></td>
      <td class="hi"><xsl:value-of select="$value"/></td>
      <td class="text"></td>
      <td class="{$legendClass}" colspan="3"><xsl:value-of select="$legend"/></td>
    </tr>
  </xsl:template>

  <xsl:template name="legend-line">
    <xsl:param name="text" select="''"/>
    <tr>
      <td class="text"></td><td class="text"></td><td class="text"></td>
      <td class="legend" colspan="3"><xsl:value-of select="$text"/></td>
    </tr>
  </xsl:template>

  <xsl:template name="summary-row">
    <xsl:param name="label"/>
    <xsl:param name="attr"/>
    <xsl:param name="a" select="'-'"/>
    <xsl:param name="b" select="'-'"/>
    <xsl:param name="c" select="'-'"/>
    <tr>
      <td class="text"></td><td class="text"></td>
      <td class="label"><xsl:value-of select="$label"/></td>
      <td class="hi"><xsl:value-of select="$a"/></td>
      <td class="num"><xsl:value-of select="$b"/></td>
      <td class="num"><xsl:value-of select="$c"/></td>
      <xsl:for-each select="$questions">
        <td class="num"><xsl:value-of select="@*[local-name() = $attr]"/></td>
      </xsl:for-each>
    </tr>
  </xsl:template>
</xsl:stylesheet>
