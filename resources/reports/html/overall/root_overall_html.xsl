<?xml version="1.0" encoding="UTF-8"?>
<!-- The overall summary page: course figures and one row per session, the
     session's name linking to its report when this run made one. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="filename" select="'report'"/>

  <xsl:variable name="course" select="/Root/Course"/>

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
td.num { font-family: Verdana, sans-serif; font-size: 12pt; text-align: center; }
td.hi { font-family: Verdana, sans-serif; font-size: 12pt; text-align: center; background: #FAF4C5; }
td.hdr { font-family: Verdana, sans-serif; font-size: 12pt; font-weight: bold; text-align: center; background: #D9D9D9; }
td.legendhdr { font-family: Verdana, sans-serif; font-size: 12pt; font-weight: bold; background: #D9D9D9; }
td.legend { font-family: Verdana, sans-serif; font-size: 12pt; background: #F2F2F2; }
td.name, td.name a { color: #0000FF; }
a:link { color: #0000FF; }
a:visited { color: #800080; }
        </style>
      </head>
      <body link="blue" vlink="purple">
        <table border="0" cellpadding="0" cellspacing="0">
          <col width="267" style="width:267pt"/>
          <col width="109" style="width:109pt"/>
          <col width="211" style="width:211pt"/>
          <col width="193" style="width:193pt"/>
          <col width="130" style="width:130pt"/>
          <col width="108" style="width:108pt"/>
          <col width="113" style="width:113pt"/>
          <tr><td class="title" colspan="4"><xsl:value-of select="$course/Report/Title"/></td></tr>
          <tr><td class="text" colspan="4"><xsl:value-of select="$course/@name"/></td></tr>
          <tr><td class="bold" colspan="4"><xsl:value-of select="$course/Report/genDT"/></td></tr>
          <tr><td class="text"></td></tr>
          <tr>
            <td class="label">Number of Sessions</td>
            <td class="hi"><xsl:value-of select="$course/Sessions/@nSSN"/></td>
            <td class="text"></td>
            <td class="legendhdr" colspan="3">Legend</td>
          </tr>
          <tr>
            <td class="label">Number of Students in Class</td>
            <td class="hi"><xsl:value-of select="$course/@nStud"/></td>
            <td class="text"></td>
            <td class="legend" colspan="3">Session Average = Based only on students who responded in that session</td>
          </tr>
          <tr><td class="text"></td><td class="text"></td><td class="text"></td><td class="legend" colspan="3"></td></tr>
          <tr><td class="text"></td></tr>
          <tr><td class="text"></td></tr>
          <tr><td class="text"></td></tr>
          <tr>
            <td class="hdr">Name</td>
            <td class="hdr">Date</td>
            <td class="hdr">Number of Students in Session</td>
            <td class="hdr">Number of Questions Asked</td>
            <td class="hdr">Possible Points</td>
            <td class="hdr">Session Average</td>
          </tr>
          <xsl:for-each select="$course/Sessions/Session">
            <tr class="session">
              <td class="name">
                <xsl:choose>
                  <xsl:when test="string-length(fExcel) &gt; 0 and not(contains(fExcel, '/') or contains(fExcel, '\')
                                  or contains(fExcel, ':') or starts-with(fExcel, '.'))">
                    <a href="{fExcel}"><xsl:value-of select="nSSN"/></a>
                  </xsl:when>
                  <xsl:otherwise><xsl:value-of select="nSSN"/></xsl:otherwise>
                </xsl:choose>
              </td>
              <td class="num"><xsl:value-of select="cDT"/></td>
              <td class="num"><xsl:value-of select="nStud"/></td>
              <td class="num"><xsl:value-of select="nQst"/></td>
              <td class="num"><xsl:value-of select="pp"/></td>
              <td class="num"><xsl:value-of select="avgPercent"/></td>
            </tr>
          </xsl:for-each>
          <tr>
            <td class="text"></td>
            <td class="label">Course Total</td>
            <td class="num">-</td>
            <td class="num"><xsl:value-of select="$course/@qTotal"/></td>
            <td class="num"><xsl:value-of select="$course/@ppTotal"/></td>
            <td class="num">-</td>
          </tr>
          <tr>
            <td class="text"></td>
            <td class="label">Course Average</td>
            <td class="num"><xsl:value-of select="$course/@sAvg"/></td>
            <td class="num"><xsl:value-of select="$course/@qAvg"/></td>
            <td class="num"><xsl:value-of select="$course/@ppAvg"/></td>
            <td class="num"><xsl:value-of select="$course/@sAvgAvgPercent"/></td>
          </tr>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
