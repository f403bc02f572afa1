<?xml version="1.0" encoding="UTF-8"?>
<!-- The tab strip: one link per sheet, shown in the upper frame. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>
  <xsl:param name="filename" select="'report'"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title>Tabs</title>
      </head>
      <body bgcolor="#808080" topmargin="0" leftmargin="0" marginwidth="0" marginheight="0" style="margin:0">
        <table border="0" cellspacing="1" cellpadding="2">
          <tr>
            <xsl:call-template name="tab">
              <xsl:with-param name="href" select="'sheet1.htm'"/>
              <xsl:with-param name="text" select="'Session - Summary'"/>
            </xsl:call-template>
            <xsl:for-each select="ROOT/SESSION/QUESTIONS/question">
              <xsl:call-template name="tab">
                <xsl:with-param name="href" select="concat('sheet', position() + 1, '.htm')"/>
                <xsl:with-param name="text" select="@name"/>
              </xsl:call-template>
            </xsl:for-each>
          </tr>
        </table>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="tab">
    <xsl:param name="href"/>
    <xsl:param name="text"/>
    <td bgcolor="#FFFFFF" nowrap="nowrap">
      <b><small><small>&#160;<a href="{$href}" target="frSheet"><font face="Arial" color="#000000"><xsl:value-of select="$text"/></font></a>&#160;</small></small></b>
    </td>
  </xsl:template>
</xsl:stylesheet>
