<?xml version="1.0" encoding="UTF-8"?>
<!-- A column-naming helper kept with the overall summary templates; the
     sheet template uses the shared helpers instead. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template name="column-name">
    <xsl:param name="n"/>
    <xsl:if test="$n &gt; 26">
      <xsl:call-template name="column-name"><xsl:with-param name="n" select="floor(($n - 1) div 26)"/></xsl:call-template>
    </xsl:if>
    <xsl:value-of select="substring('ABCDEFGHIJKLMNOPQRSTUVWXYZ', (($n - 1) mod 26) + 1, 1)"/>
  </xsl:template>
</xsl:stylesheet>
