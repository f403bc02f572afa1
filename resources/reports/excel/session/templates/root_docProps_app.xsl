<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:main="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"
    xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"
    exclude-result-prefixes="main">
  <xsl:include href="excelcommon.xsl"/>
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>

  <xsl:template match="/">
    <xsl:variable name="questions" select="ROOT/SESSION/QUESTIONS/question"/>
    <Properties>
      <Application>Microsoft Macintosh Excel</Application>
      <DocSecurity>0</DocSecurity>
      <ScaleCrop>false</ScaleCrop>
      <HeadingPairs>
        <vt:vector size="2" baseType="variant">
          <vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>
          <vt:variant><vt:i4><xsl:value-of select="1 + count($questions)"/></vt:i4></vt:variant>
        </vt:vector>
      </HeadingPairs>
      <TitlesOfParts>
        <vt:vector size="{1 + count($questions)}" baseType="lpstr">
          <vt:lpstr>Session - Summary</vt:lpstr>
          <xsl:for-each select="$questions">
            <xsl:variable name="p" select="position()"/>
            <vt:lpstr>
              <xsl:call-template name="sheet-name">
                <xsl:with-param name="q" select="."/>
                <xsl:with-param name="before" select="$questions[position() &lt; $p]"/>
              </xsl:call-template>
            </vt:lpstr>
          </xsl:for-each>
        </vt:vector>
      </TitlesOfParts>
      <LinksUpToDate>false</LinksUpToDate>
      <SharedDoc>false</SharedDoc>
      <HyperlinksChanged>false</HyperlinksChanged>
      <AppVersion>14.0300</AppVersion>
    </Properties>
  </xsl:template>
</xsl:stylesheet>
