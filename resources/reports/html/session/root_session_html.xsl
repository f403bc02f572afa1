<?xml version="1.0" encoding="UTF-8"?>
<!-- The top page: the sheet above, the tab strip below. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"
              doctype-public="-//W3C//DTD HTML 4.01 Frameset//EN"/>
  <xsl:param name="filename" select="'report'"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title><xsl:value-of select="concat(ROOT/SESSION/TITLE/@NAME, '- Summary')"/></title>
      </head>
      <frameset rows="*,39" border="0" frameborder="0" framespacing="0">
        <frame src="{concat($filename, '_files/sheet1.htm')}" name="frSheet"/>
        <frame src="{concat($filename, '_files/tabstrip.htm')}" name="frTabs" marginwidth="0" marginheight="0"
               scrolling="no"/>
        <noframes>
          <body>
            <p>This page uses frames, but your browser doesn't support them.</p>
          </body>
        </noframes>
      </frameset>
    </html>
  </xsl:template>
</xsl:stylesheet>
