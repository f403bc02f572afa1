<?xml version="1.0" encoding="UTF-8"?>
<!-- The workbook has no formulas, so it names no calculation chain. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>
  <xsl:variable name="rel" select="'http://schemas.openxmlformats.org/officeDocument/2006/relationships/'"/>

  <xsl:template match="/">
    <xsl:variable name="s" select="count(Root/Course/Students/*)"/>
    <Relationships>
      <Relationship Id="rId1" Type="{$rel}worksheet" Target="worksheets/sheet1.xml"/>
      <Relationship Id="rId{2 + $s}" Type="{$rel}theme" Target="theme/theme1.xml"/>
      <Relationship Id="rId{3 + $s}" Type="{$rel}styles" Target="styles.xml"/>
      <Relationship Id="rId{4 + $s}" Type="{$rel}sharedStrings" Target="sharedStrings.xml"/>
    </Relationships>
  </xsl:template>
</xsl:stylesheet>
