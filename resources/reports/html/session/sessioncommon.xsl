<?xml version="1.0" encoding="UTF-8"?>
<!-- Shared by the session summary pages: identifier columns, question links,
     the incorrect mark and the check that a picture is one of the page set's
     own files. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:key name="question" match="/ROOT/SESSION/QUESTIONS/question" use="@id"/>

  <!-- 'yes' for a bare file name inside the companion folder. -->
  <xsl:template name="own-file">
    <xsl:param name="name"/>
    <xsl:choose>
      <xsl:when test="string-length($name) = 0 or contains($name, '/') or contains($name, '\')
                      or contains($name, ':') or starts-with($name, '.')">no</xsl:when>
      <xsl:otherwise>yes</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The identifier headings, padded to three cells. -->
  <xsl:template name="id-headings">
    <xsl:variable name="cols" select="/ROOT/SESSION/TITLE/Hdr/col[position() &lt;= 3]"/>
    <xsl:choose>
      <xsl:when test="count($cols) = 0">
        <td class="hdr">Name</td><td class="hdr">Student ID</td><td class="hdr">Clicker ID</td>
      </xsl:when>
      <xsl:otherwise>
        <xsl:for-each select="$cols"><td class="hdr"><xsl:value-of select="@n"/></td></xsl:for-each>
        <xsl:call-template name="pad"><xsl:with-param name="n" select="3 - count($cols)"/><xsl:with-param name="class" select="'hdr'"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The identifier cells of the current student, padded to three cells. -->
  <xsl:template name="id-cells">
    <xsl:variable name="student" select="."/>
    <xsl:variable name="cols" select="/ROOT/SESSION/TITLE/Hdr/col[position() &lt;= 3]"/>
    <xsl:choose>
      <xsl:when test="count($cols) = 0">
        <td class="name"><xsl:value-of select="@name"/></td>
        <td class="name"><xsl:value-of select="@StudentId"/></td>
        <td class="name"><xsl:value-of select="@RemoteId"/></td>
      </xsl:when>
      <xsl:otherwise>
        <xsl:for-each select="$cols">
          <td class="name">
            <xsl:choose>
              <xsl:when test="@attrib = '@name'"><xsl:value-of select="$student/@name"/></xsl:when>
              <xsl:when test="@attrib = '@StudentId'"><xsl:value-of select="$student/@StudentId"/></xsl:when>
              <xsl:when test="@attrib = '@RemoteId'"><xsl:value-of select="$student/@RemoteId"/></xsl:when>
            </xsl:choose>
          </td>
        </xsl:for-each>
        <xsl:call-template name="pad"><xsl:with-param name="n" select="3 - count($cols)"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="pad">
    <xsl:param name="n"/>
    <xsl:param name="class" select="'name'"/>
    <xsl:if test="$n &gt; 0">
      <td class="{$class}"></td>
      <xsl:call-template name="pad"><xsl:with-param name="n" select="$n - 1"/><xsl:with-param name="class" select="$class"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- One heading per question, linking to its page. -->
  <xsl:template name="question-links">
    <xsl:for-each select="/ROOT/SESSION/QUESTIONS/question">
      <td class="qhdr"><a href="{concat('sheet', position() + 1, '.htm#RANGE!A1')}"><xsl:value-of select="@name"/></a></td>
    </xsl:for-each>
  </xsl:template>

  <!-- The class of a score or response of the current q element. -->
  <xsl:template name="mark-class">
    <xsl:param name="value" select="@score"/>
    <xsl:variable name="q" select="key('question', @id)"/>
    <xsl:choose>
      <xsl:when test="string-length($q/@CorrectAnswer) &gt; 0 and ($value = '(NR)' or @icr = '0')">wrong</xsl:when>
      <xsl:otherwise>plain</xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
