<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    xmlns:mx="http://schemas.microsoft.com/office/mac/excel/2008/main">
  <xsl:output method="xml" encoding="UTF-8" indent="yes" standalone="yes"/>
  <xsl:param name="QN" select="'Q0'"/>

  <xsl:template match="/">
    <workbook>
      <fileVersion appName="xl" lastEdited="5" lowestEdited="5" rupBuild="22810"/>
      <workbookPr showInkAnnotation="0" autoCompressPictures="0"/>
      <bookViews>
        <workbookView xWindow="160" yWindow="0" windowWidth="25600" windowHeight="19820" tabRatio="690"/>
      </bookViews>
      <sheets>
        <sheet name="Student List" sheetId="1" r:id="rId1"/>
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
