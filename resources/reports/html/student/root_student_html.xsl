<?xml version="1.0" encoding="UTF-8"?>
<!-- The student summary page: course totals, then one row per student with a
     cell per course session, then the sessions' own figures. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="filename" select="'report'"/>

  <xsl:variable name="course" select="/Root/Course"/>
  <xsl:variable name="hdr" select="$course/Report/Hdr/col[position() &lt;= 3]"/>
  <xsl:variable name="idCount" select="count($hdr) + 3 * number(count($hdr) = 0)"/>
  <xsl:variable name="sessions" select="$course/Sessions/Session"/>
  <xsl:variable name="totals" select="$course/OverallTotals"/>
  <!-- Possible points carry their figures as total/perf/part, the averages
       as Total/Perf/Part; either spelling is read. -->

  <xsl:template match="/">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title><xsl:value-of select="$course/Report/Title"/></title>
        <style type="text/css">
table { border-collapse: collapse; table-layout: fixed; }
td { font-family: Arial, sans-serif; font-size: 10pt; white-space: nowrap; padding: 1px 4px; }
td.title { font-family: Verdana, sans-serif; font-size: 16pt; font-weight: bold; }
td.text, td.label, td.name { font-family: Verdana, sans-serif; font-size: 12pt; text-align: left; }
td.bold { font-family: Verdana, sans-serif; font-size: 12pt; font-weight: bold; }
td.num, td.plain { font-family: Verdana, sans-serif; font-size: 12pt; text-align: center; }
td.hi { font-family: Verdana, sans-serif; font-size: 12pt; text-align: center; background: #FBF5CF; }
td.band { background: #FAF4C5; }
td.tot { font-family: Verdana, sans-serif; font-size: 12pt; background: #FBF5CF; }
td.tothdr { font-family: Verdana, sans-serif; font-size: 12pt; font-weight: bold; text-align: center; background: #FAF4C5; }
td.hdr { font-family: Verdana, sans-serif; font-size: 12pt; font-weight: bold; text-align: center; background: #D9D9D9; }
td.bandhdr { font-family: Verdana, sans-serif; font-size: 12pt; font-weight: bold; text-align: center; background: #BFBFBF; }
td.wrong { font-family: Verdana, sans-serif; font-size: 12pt; text-align: center; font-weight: bold; color: #FF0000; }
a:link { color: #0000FF; }
a:visited { color: #800080; }
        </style>
      </head>
      <body link="blue" vlink="purple">
        <table border="0" cellpadding="0" cellspacing="0">
          <xsl:call-template name="columns"/>
          <tr><td class="title" colspan="4"><xsl:value-of select="$course/Report/Title"/></td></tr>
          <tr><td class="text" colspan="4"><xsl:value-of select="$course/@name"/></td></tr>
          <tr><td class="bold" colspan="2"><xsl:value-of select="$course/Report/genDt"/></td></tr>
          <tr><td class="text"></td></tr>
          <tr><td class="label">Number of Sessions</td><td class="num"><xsl:value-of select="count($sessions)"/></td></tr>
          <tr><td class="label">Number of Students in Course</td><td class="num"><xsl:value-of select="$course/@nStud"/></td></tr>
          <tr><td class="band" colspan="6"></td></tr>
          <tr>
            <td class="tothdr">OVERALL TOTALS</td>
            <td class="tothdr" colspan="2">Total</td>
            <td class="tothdr">Performance</td>
            <td class="tothdr" colspan="2">Participation</td>
          </tr>
          <tr>
            <td class="tot">Possible Points:</td>
            <td class="hi" colspan="2"><xsl:value-of select="$totals/PP/@Total | $totals/PP/@total"/></td>
            <td class="hi"><xsl:value-of select="$totals/PP/@Perf | $totals/PP/@perf"/></td>
            <td class="hi" colspan="2"><xsl:value-of select="$totals/PP/@Part | $totals/PP/@part"/></td>
          </tr>
          <tr>
            <td class="tot">Class Average Points:</td>
            <td class="hi" colspan="2"><xsl:value-of select="concat($totals/CAP/@Total, ' (', $totals/CAPercent/@Total, ')')"/></td>
            <td class="hi"><xsl:value-of select="concat($totals/CAP/@Perf, ' (', $totals/CAPercent/@Perf, ')')"/></td>
            <td class="hi" colspan="2"><xsl:value-of select="concat($totals/CAP/@Part, ' (', $totals/CAPercent/@Part, ')')"/></td>
          </tr>
          <tr><td class="text"></td></tr>
          <tr><td class="text"></td></tr>
          <tr>
            <xsl:call-template name="pad"><xsl:with-param name="n" select="$idCount"/></xsl:call-template>
            <td class="bandhdr" colspan="4">Totals</td>
            <xsl:if test="count($sessions) &gt; 0">
              <td class="bandhdr" colspan="{count($sessions)}">Session</td>
            </xsl:if>
          </tr>
          <tr>
            <xsl:choose>
              <xsl:when test="count($hdr) = 0">
                <td class="hdr">Name</td><td class="hdr">Student ID</td><td class="hdr">Clicker ID</td>
              </xsl:when>
              <xsl:otherwise>
                <xsl:for-each select="$hdr"><td class="hdr"><xsl:value-of select="@n"/></td></xsl:for-each>
              </xsl:otherwise>
            </xsl:choose>
            <td class="hdr">Student %</td>
            <td class="hdr">Total</td>
            <td class="hdr">Perform.</td>
            <td class="hdr">Partic.</td>
            <xsl:for-each select="$sessions"><td class="hdr"><xsl:value-of select="."/></td></xsl:for-each>
          </tr>
          <xsl:for-each select="$course/Students/Student">
            <xsl:variable name="student" select="."/>
            <tr class="student">
              <xsl:choose>
                <xsl:when test="count($hdr) = 0">
                  <td class="name"><xsl:value-of select="@name"/></td>
                  <td class="name"><xsl:value-of select="@id"/></td>
                  <td class="name"><xsl:value-of select="@cid"/></td>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:for-each select="$hdr">
                    <td class="name">
                      <xsl:choose>
                        <xsl:when test="@attrib = '@name'"><xsl:value-of select="$student/@name"/></xsl:when>
                        <xsl:when test="@attrib = '@StudentId'"><xsl:value-of select="$student/@id"/></xsl:when>
                        <xsl:when test="@attrib = '@RemoteId'"><xsl:value-of select="$student/@cid"/></xsl:when>
                      </xsl:choose>
                    </td>
                  </xsl:for-each>
                </xsl:otherwise>
              </xsl:choose>
              <td class="num"><xsl:value-of select="@percent"/></td>
              <td class="hi"><xsl:value-of select="@total"/></td>
              <td class="num"><xsl:value-of select="@perf"/></td>
              <td class="num"><xsl:value-of select="@partic"/></td>
              <xsl:for-each select="Sessions/Session">
                <xsl:call-template name="marked"><xsl:with-param name="value" select="@Score"/></xsl:call-template>
              </xsl:for-each>
            </tr>
          </xsl:for-each>
          <xsl:call-template name="closing">
            <xsl:with-param name="label" select="'Possible Points'"/>
            <xsl:with-param name="node" select="$totals/PP"/>
            <xsl:with-param name="attr" select="'PP'"/>
          </xsl:call-template>
          <xsl:call-template name="closing">
            <xsl:with-param name="label" select="'Average Points'"/>
            <xsl:with-param name="node" select="$totals/CAP"/>
            <xsl:with-param name="attr" select="'Avg'"/>
          </xsl:call-template>
          <xsl:call-template name="closing">
            <xsl:with-param name="label" select="'Average %'"/>
            <xsl:with-param name="node" select="$totals/CAPercent"/>
            <xsl:with-param name="attr" select="'AvgPer'"/>
          </xsl:call-template>
          <tr><td class="text"></td></tr>
          <tr><td class="text"></td></tr>
          <tr><td class="text"></td></tr>
        </table>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="columns">
    <col width="244" style="width:244pt"/>
    <xsl:if test="$idCount &gt;= 2"><col width="98" style="width:98pt"/></xsl:if>
    <xsl:if test="$idCount &gt;= 3"><col width="93" style="width:93pt"/></xsl:if>
    <col width="86" style="width:86pt"/>
    <col width="72" style="width:72pt"/>
    <col width="96" style="width:96pt"/>
    <col width="108" style="width:108pt"/>
    <xsl:for-each select="$sessions"><col width="123" style="width:123pt"/></xsl:for-each>
  </xsl:template>

  <xsl:template name="pad">
    <xsl:param name="n"/>
    <xsl:if test="$n &gt; 0">
      <td class="text"></td>
      <xsl:call-template name="pad"><xsl:with-param name="n" select="$n - 1"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="marked">
    <xsl:param name="value"/>
    <xsl:choose>
      <xsl:when test="$value = 'Ab'"><td class="wrong"><xsl:value-of select="$value"/></td></xsl:when>
      <xsl:otherwise><td class="plain"><xsl:value-of select="$value"/></td></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="closing">
    <xsl:param name="label"/>
    <xsl:param name="node"/>
    <xsl:param name="attr"/>
    <tr class="closing">
      <xsl:call-template name="pad"><xsl:with-param name="n" select="$idCount - 1"/></xsl:call-template>
      <td class="label"><xsl:value-of select="$label"/></td>
      <td class="num">&#8211;</td>
      <td class="hi"><xsl:value-of select="$node/@Total | $node/@total"/></td>
      <td class="num"><xsl:value-of select="$node/@Perf | $node/@perf"/></td>
      <td class="num"><xsl:value-of select="$node/@Part | $node/@part"/></td>
      <xsl:for-each select="$sessions">
        <xsl:call-template name="marked"><xsl:with-param name="value" select="@*[local-name() = $attr]"/></xsl:call-template>
      </xsl:for-each>
    </tr>
  </xsl:template>
</xsl:stylesheet>
