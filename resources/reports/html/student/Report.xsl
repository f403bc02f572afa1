<?xml version="1.0" encoding="UTF-8"?>
<!-- Writes the definition of the student summary page: one page; the
     per-student lines stay switched off. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:param name="QN" select="'Q0'"/>

  <xsl:template match="/">
    <xsl:text># Student summary page
# template, data, output
root_student_html.xsl,  Session_01data.xml,  outrepaired/top.htm
</xsl:text>
    <xsl:for-each select="/Root/Course/Students/Student">
      <xsl:value-of select="concat('## root_student_html_student.xsl,  Session_01data.xml,  outrepaired/_files/student', position(), '.htm&#10;')"/>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
