<?xml version="1.0" encoding="UTF-8"?>
<!-- A picture whose file is missing has no relationship, so no
     relationship ever names the media folder itself. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>
  <xsl:variable name="image" select="'http://schemas.openxmlformats.org/officeDocument/2006/relationships/image'"/>

  <xsl:template match="/">
    <xsl:variable name="q" select="ROOT/SESSION/QUESTIONS/question[@id = concat('q', $QN)]"/>
    <Relationships>
      <xsl:if test="string($q/@file) != ''">
        <Relationship Id="rId1" Type="{$image}" Target="../media/{$q/@file}"/>
      </xsl:if>
      <xsl:if test="string($q/@cFile) != ''">
        <Relationship Id="rId2" Type="{$image}" Target="../media/{$q/@cFile}"/>
      </xsl:if>
    </Relationships>
  </xsl:template>
</xsl:stylesheet>
