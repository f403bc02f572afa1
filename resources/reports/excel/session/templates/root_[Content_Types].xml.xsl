<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>
  <xsl:variable name="main" select="'application/vnd.openxmlformats-officedocument.spreadsheetml'"/>

  <xsl:template match="/">
    <Types>
      <Default Extension="xml" ContentType="application/xml"/>
      <Default Extension="jpeg" ContentType="image/jpeg"/>
      <Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
      <Default Extension="jpg" ContentType="application/octet-stream"/>
      <Override PartName="/xl/workbook.xml" ContentType="{$main}.sheet.main+xml"/>
      <Override PartName="/xl/worksheets/sheet1.xml" ContentType="{$main}.worksheet+xml"/>
      <xsl:for-each select="ROOT/SESSION/QUESTIONS/question">
        <Override PartName="/xl/worksheets/sheet{position() + 1}.xml" ContentType="{$main}.worksheet+xml"/>
      </xsl:for-each>
      <Override PartName="/xl/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/>
      <Override PartName="/xl/styles.xml" ContentType="{$main}.styles+xml"/>
      <Override PartName="/xl/sharedStrings.xml" ContentType="{$main}.sharedStrings+xml"/>
      <xsl:for-each select="ROOT/SESSION/QUESTIONS/question">
        <Override PartName="/xl/drawings/drawing{position()}.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>
      </xsl:for-each>
      <Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>
      <Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>
    </Types>
  </xsl:template>
</xsl:stylesheet>
