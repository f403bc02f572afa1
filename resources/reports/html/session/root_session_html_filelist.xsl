<?xml version="1.0" encoding="UTF-8"?>
<!-- The companion folder's file list: the top page and every file the page
     set holds. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:o="urn:schemas-microsoft-com:office:office">
  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>
  <xsl:param name="filename" select="'report'"/>
  <xsl:include href="sessioncommon.xsl"/>

  <xsl:template match="/">
    <xml>
      <o:MainFile HRef="{concat('../', $filename, '.htm')}"/>
      <o:File HRef="stylesheet.css"/>
      <o:File HRef="tabstrip.htm"/>
      <o:File HRef="sheet1.htm"/>
      <xsl:for-each select="ROOT/SESSION/QUESTIONS/question">
        <o:File HRef="{concat('sheet', position() + 1, '.htm')}"/>
      </xsl:for-each>
      <xsl:for-each select="ROOT/SESSION/QUESTIONS/question">
        <xsl:if test="string-length(@file) &gt; 0">
          <xsl:call-template name="picture-entry"><xsl:with-param name="name" select="@file"/></xsl:call-template>
        </xsl:if>
        <xsl:if test="string-length(@cFile) &gt; 0">
          <xsl:call-template name="picture-entry"><xsl:with-param name="name" select="@cFile"/></xsl:call-template>
        </xsl:if>
      </xsl:for-each>
      <o:File HRef="filelist.xml"/>
    </xml>
  </xsl:template>

  <xsl:template name="picture-entry">
    <xsl:param name="name"/>
    <xsl:variable name="safe"><xsl:call-template name="own-file"><xsl:with-param name="name" select="$name"/></xsl:call-template></xsl:variable>
    <xsl:if test="$safe = 'yes'"><o:File HRef="{$name}"/></xsl:if>
  </xsl:template>
</xsl:stylesheet>
