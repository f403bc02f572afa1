<?xml version="1.0" encoding="UTF-8"?>
<!-- QN is the question's position in the list: the number of its drawing. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>

  <xsl:template match="/">
    <Relationships>
      <Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing{$QN}.xml"/>
    </Relationships>
  </xsl:template>
</xsl:stylesheet>
