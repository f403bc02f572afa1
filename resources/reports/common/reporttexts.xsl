<?xml version="1.0" encoding="UTF-8"?>
<!-- The report's own texts in the interface language: the maker writes
     texts.xml beside the templates, one entry per English text; a text
     without an entry stays as it is. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:variable name="reportTexts" select="document('texts.xml')/texts/t"/>

  <xsl:template name="tr">
    <xsl:param name="s"/>
    <xsl:variable name="t" select="$reportTexts[@s = $s]"/>
    <xsl:choose>
      <xsl:when test="$t"><xsl:value-of select="$t[1]"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$s"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
