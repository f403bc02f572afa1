<?xml version="1.0" encoding="UTF-8"?>
<!-- One question's page: its figures, legend, the two pictures and every
     student's response. The question is the one numbered QN. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="QN" select="'0'"/>
  <xsl:include href="sessioncommon.xsl"/>

  <xsl:variable name="s" select="/ROOT/SESSION"/>
  <xsl:variable name="q" select="$s/QUESTIONS/question[@id = concat('q', $QN)]"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <link rel="stylesheet" type="text/css" href="stylesheet.css"/>
        <title><xsl:value-of select="concat($s/TITLE/@NAME, ' - ', $q/@name)"/></title>
      </head>
      <body link="blue" vlink="purple">
        <table border="0" cellpadding="0" cellspacing="0">
          <col width="203" style="width:203pt"/>
          <col width="153" style="width:153pt"/>
          <col width="82" style="width:82pt"/>
          <col width="88" style="width:88pt"/>
          <col width="88" style="width:88pt"/>
          <col width="88" style="width:88pt"/>
          <col width="88" style="width:88pt"/>
          <col width="88" style="width:88pt"/>
          <col width="53" style="width:53pt"/>
          <col width="53" style="width:53pt"/>
          <tr><td class="title" colspan="6"><a name="RANGE!A1"></a><xsl:value-of select="concat($s/TITLE/@NAME, ' - ', $q/@name)"/></td></tr>
          <tr><td class="text" colspan="6"><xsl:value-of select="$s/TITLE/SESSION"/></td></tr>
          <tr><td class="text" colspan="6"><xsl:value-of select="$s/TITLE/sdate"/></td></tr>
          <tr><td class="text" colspan="6"><xsl:value-of select="$q/@qType"/></td></tr>
          <tr><td class="text"></td></tr>
          <xsl:call-template name="row">
            <xsl:with-param name="label" select="'Correct Answer'"/>
            <xsl:with-param name="value" select="$q/@CorrectAnswer"/>
            <xsl:with-param name="legend" select="'Legend'"/>
            <xsl:with-param name="legendClass" select="'legendhdr'"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="legend" select="'(NR) = No response'"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="label" select="'Possible Points'"/>
            <xsl:with-param name="value" select="$q/@possiblePoints"/>
            <xsl:with-param name="legend" select="'Average % = Based only on students who responded to this question'"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="label" select="'Average Points'"/>
            <xsl:with-param name="value" select="$q/@AveragePoints"/>
          </xsl:call-template>
          <xsl:call-template name="row">
            <xsl:with-param name="label" select="'Average %'"/>
            <xsl:with-param name="value" select="$q/@AveragePercentage"/>
            <xsl:with-param name="legend" select="'Color coding applies if a correct answer is selected'"/>
          </xsl:call-template>
          <tr>
            <td class="label">Total Responses</td>
            <td class="hi"><xsl:value-of select="$q/@tresp"/></td>
            <td class="text"></td>
            <td class="legend" colspan="4"><span class="wrong">Bold Red</span> = incorrect</td>
          </tr>
          <xsl:call-template name="row">
            <xsl:with-param name="label" select="'Missing Responses'"/>
            <xsl:with-param name="value" select="$q/@mresp"/>
            <xsl:with-param name="legend" select="'Black = correct'"/>
          </xsl:call-template>
          <tr><td class="text"></td></tr>
          <tr>
            <td class="text" colspan="10" height="20" valign="top">
              <span class="pictures" style="position:absolute;z-index:1;margin-left:5px;margin-top:0px;width:942px;height:301px">
                <table border="0" cellpadding="0" cellspacing="0">
                  <tr>
                    <td width="536" height="301"><xsl:call-template name="picture">
                      <xsl:with-param name="name" select="$q/@file"/>
                      <xsl:with-param name="width" select="526"/>
                      <xsl:with-param name="height" select="301"/>
                    </xsl:call-template></td>
                    <td width="7"></td>
                    <td width="399" height="301"><xsl:call-template name="picture">
                      <xsl:with-param name="name" select="$q/@cFile"/>
                      <xsl:with-param name="width" select="369"/>
                      <xsl:with-param name="height" select="291"/>
                    </xsl:call-template></td>
                  </tr>
                </table>
              </span>
            </td>
          </tr>
          <xsl:call-template name="spacers"><xsl:with-param name="n" select="21"/></xsl:call-template>
          <xsl:if test="count($s/STUDENTS/student) &gt; 0">
            <tr><td class="hdr">Name</td><td class="hdr">Response</td></tr>
            <xsl:for-each select="$s/STUDENTS/student">
              <xsl:for-each select="qr/q[@id = $q/@id][1]">
                <xsl:variable name="class"><xsl:call-template name="mark-class"><xsl:with-param name="value" select="@Response"/></xsl:call-template></xsl:variable>
                <tr class="student">
                  <td class="name"><xsl:value-of select="../../@name"/></td>
                  <td class="{$class}"><xsl:value-of select="@Response"/></td>
                </tr>
              </xsl:for-each>
            </xsl:for-each>
          </xsl:if>
        </table>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="row">
    <xsl:param name="label" select="''"/>
    <xsl:param name="value" select="''"/>
    <xsl:param name="legend" select="''"/>
    <xsl:param name="legendClass" select="'legend'"/>
    <tr>
      <td class="label"><xsl:value-of select="$label"/></td>
      <xsl:choose>
        <xsl:when test="string-length($label) &gt; 0"><td class="hi"><xsl:value-of select="$value"/></td></xsl:when>
        <xsl:otherwise><td class="text"></td></xsl:otherwise>
      </xsl:choose>
      <td class="text"></td>
      <td class="{$legendClass}" colspan="4"><xsl:value-of select="$legend"/></td>
    </tr>
  </xsl:template>

  <xsl:template name="picture">
    <xsl:param name="name"/>
    <xsl:param name="width"/>
    <xsl:param name="height"/>
    <xsl:variable name="safe"><xsl:call-template name="own-file"><xsl:with-param name="name" select="$name"/></xsl:call-template></xsl:variable>
    <xsl:if test="$safe = 'yes'">
      <img src="{$name}" width="{$width}" height="{$height}" alt=""/>
    </xsl:if>
  </xsl:template>

  <xsl:template name="spacers">
    <xsl:param name="n"/>
    <xsl:if test="$n &gt; 0">
      <tr><td class="text" height="15"></td></tr>
      <xsl:call-template name="spacers"><xsl:with-param name="n" select="$n - 1"/></xsl:call-template>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
