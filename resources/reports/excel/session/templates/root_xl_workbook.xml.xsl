<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    xmlns:mx="http://schemas.microsoft.com/office/mac/excel/2008/main">
  <xsl:include href="excelcommon.xsl"/>
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>

  <xsl:template match="/">
    <xsl:variable name="questions" select="ROOT/SESSION/QUESTIONS/question"/>
    <workbook>
      <fileVersion appName="xl" lastEdited="5" lowestEdited="5" rupBuild="24030"/>
      <workbookPr showInkAnnotation="0" autoCompressPictures="0"/>
      <bookViews>
        <workbookView xWindow="0" yWindow="0" windowWidth="25500" windowHeight="14520" tabRatio="614"/>
      </bookViews>
      <sheets>
        <sheet name="Session - Summary" sheetId="1" r:id="rId1"/>
        <xsl:for-each select="$questions">
          <xsl:variable name="p" select="position()"/>
          <xsl:variable name="name">
            <xsl:call-template name="sheet-name">
              <xsl:with-param name="q" select="."/>
              <xsl:with-param name="before" select="$questions[position() &lt; $p]"/>
            </xsl:call-template>
          </xsl:variable>
          <sheet name="{$name}" sheetId="{1 + $p}" r:id="rId{1 + $p}"/>
        </xsl:for-each>
      </sheets>
      <calcPr calcId="140001" concurrentCalc="0"/>
      <extLst>
        <ext uri="{{7523E5D3-25F3-A5E0-1632-64F254C22452}}">
          <mx:ArchID Flags="2"/>
        </ext>
      </extLst>
    </workbook>
  </xsl:template>
</xsl:stylesheet>
