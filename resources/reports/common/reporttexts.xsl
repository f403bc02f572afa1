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

  <!-- A question's name as the report shows it: the names the program gives
       its questions ("Question" and a number) read in the interface language;
       a name of the instructor's own stays as it is. -->
  <xsl:template name="question-name">
    <xsl:param name="name"/>
    <xsl:variable name="number" select="substring-after($name, 'Question ')"/>
    <xsl:choose>
      <xsl:when test="starts-with($name, 'Question ') and string-length($number) &gt; 0 and translate($number, '0123456789', '') = ''">
        <xsl:call-template name="tr"><xsl:with-param name="s" select="'Question'"/></xsl:call-template>
        <xsl:value-of select="concat(' ', $number)"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$name"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
