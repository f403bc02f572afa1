<?xml version="1.0" encoding="UTF-8"?>
<!-- Helpers every Excel part template includes: column letters from the
     table beside the templates, cells of each kind, numbers without group
     separators, the arithmetic that gives formula cells their stored results,
     question display names and sheet names. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">

  <xsl:key name="string" match="strings/string" use="@id"/>
  <xsl:variable name="columnTable" select="document('list02.xml')"/>

  <xsl:template name="col">
    <xsl:param name="n"/>
    <xsl:for-each select="$columnTable">
      <xsl:value-of select="key('string', string($n))"/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="ref">
    <xsl:param name="c"/>
    <xsl:param name="r"/>
    <xsl:call-template name="col"><xsl:with-param name="n" select="$c"/></xsl:call-template>
    <xsl:value-of select="$r"/>
  </xsl:template>

  <!-- The data writes numbers of 1000 and more with "," between groups;
       a numeric cell holds the bare number. -->
  <xsl:template name="plain-number">
    <xsl:param name="v"/>
    <xsl:value-of select="normalize-space(translate($v, ',', ''))"/>
  </xsl:template>

  <xsl:template name="str">
    <xsl:param name="ref"/>
    <xsl:param name="s"/>
    <xsl:param name="text"/>
    <c r="{$ref}" s="{$s}" t="inlineStr"><is><t xml:space="preserve"><xsl:value-of select="$text"/></t></is></c>
  </xsl:template>

  <xsl:template name="empty">
    <xsl:param name="ref"/>
    <xsl:param name="s"/>
    <c r="{$ref}" s="{$s}"/>
  </xsl:template>

  <!-- A number cell; text that is no number stays text, so the cell is valid. -->
  <xsl:template name="num">
    <xsl:param name="ref"/>
    <xsl:param name="s"/>
    <xsl:param name="v"/>
    <xsl:variable name="plain">
      <xsl:call-template name="plain-number"><xsl:with-param name="v" select="$v"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string(number($plain)) != 'NaN'">
        <c r="{$ref}" s="{$s}" t="n"><v><xsl:value-of select="$plain"/></v></c>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="str">
          <xsl:with-param name="ref" select="$ref"/>
          <xsl:with-param name="s" select="$s"/>
          <xsl:with-param name="text" select="$v"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- What a formula sees of a numeric cell: its number, 0 for text. -->
  <xsl:template name="number-or-zero">
    <xsl:param name="v"/>
    <xsl:variable name="n" select="number(normalize-space(translate($v, ',', '')))"/>
    <xsl:choose>
      <xsl:when test="$n = $n"><xsl:value-of select="$n"/></xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- What SUM gives over the cells written from $values: the numbers among
       them (group separators dropped); text counts as nothing. -->
  <xsl:template name="numbers-sum">
    <xsl:param name="values"/>
    <xsl:variable name="numbers" select="$values[number(normalize-space(translate(., ',', ''))) = number(normalize-space(translate(., ',', '')))]"/>
    <xsl:variable name="grouped" select="$numbers[contains(., ',')]"/>
    <xsl:choose>
      <xsl:when test="$grouped">
        <xsl:call-template name="grouped-sum">
          <xsl:with-param name="values" select="$grouped"/>
          <xsl:with-param name="total" select="sum($numbers[not(contains(., ','))])"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="sum($numbers)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Adds numbers written with group separators to $total, one step per
       distinct text: scores repeat, so the recursion stays shallow. -->
  <xsl:template name="grouped-sum">
    <xsl:param name="values"/>
    <xsl:param name="total"/>
    <xsl:choose>
      <xsl:when test="$values">
        <xsl:variable name="first" select="string($values[1])"/>
        <xsl:call-template name="grouped-sum">
          <xsl:with-param name="values" select="$values[. != $first]"/>
          <xsl:with-param name="total" select="$total + count($values[. = $first]) * number(normalize-space(translate($first, ',', '')))"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$total"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ROUND(x, 2): halves away from zero, as the spreadsheet rounds. -->
  <xsl:template name="round2">
    <xsl:param name="x"/>
    <xsl:variable name="sign" select="1 - 2 * ($x &lt; 0)"/>
    <xsl:value-of select="$sign * floor($sign * $x * 100 + 0.5000001) div 100"/>
  </xsl:template>

  <!-- IF(whole=0, 0, part/whole). -->
  <xsl:template name="ratio">
    <xsl:param name="part"/>
    <xsl:param name="whole"/>
    <xsl:choose>
      <xsl:when test="$whole = 0">0</xsl:when>
      <xsl:otherwise><xsl:value-of select="$part div $whole"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="formula">
    <xsl:param name="ref"/>
    <xsl:param name="s"/>
    <xsl:param name="f"/>
    <xsl:param name="v"/>
    <xsl:variable name="cached">
      <xsl:call-template name="plain-number"><xsl:with-param name="v" select="$v"/></xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string(number($cached)) != 'NaN'">
        <c r="{$ref}" s="{$s}"><f><xsl:value-of select="$f"/></f><v><xsl:value-of select="$cached"/></v></c>
      </xsl:when>
      <xsl:otherwise>
        <c r="{$ref}" s="{$s}"><f><xsl:value-of select="$f"/></f><v>0</v></c>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="contains($text, $from)">
        <xsl:value-of select="concat(substring-before($text, $from), $to)"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring-after($text, $from)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A question's name as headings show it: cut at 254 characters with "...". -->
  <xsl:template name="display-name">
    <xsl:param name="name"/>
    <xsl:choose>
      <xsl:when test="string-length($name) &gt; 254">
        <xsl:value-of select="concat(substring($name, 1, 254), '...')"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$name"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Sheet names hold at most 31 characters, none of []:*?/\, do not begin
       or end with an apostrophe and never repeat (letter case ignored). -->
  <xsl:variable name="lowerCase" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xsl:variable name="upperCase" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>

  <xsl:template name="sheet-base">
    <xsl:param name="name"/>
    <xsl:variable name="clean" select="substring(translate($name, '[]:*?/\', '_______'), 1, 31)"/>
    <xsl:variable name="len" select="string-length($clean)"/>
    <xsl:choose>
      <xsl:when test="$len = 0">Question</xsl:when>
      <xsl:otherwise>
        <xsl:if test="substring($clean, 1, 1) = &quot;'&quot;">_</xsl:if>
        <xsl:if test="substring($clean, 1, 1) != &quot;'&quot;"><xsl:value-of select="substring($clean, 1, 1)"/></xsl:if>
        <xsl:if test="$len &gt; 2"><xsl:value-of select="substring($clean, 2, $len - 2)"/></xsl:if>
        <xsl:if test="$len &gt; 1">
          <xsl:if test="substring($clean, $len, 1) = &quot;'&quot;">_</xsl:if>
          <xsl:if test="substring($clean, $len, 1) != &quot;'&quot;"><xsl:value-of select="substring($clean, $len, 1)"/></xsl:if>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- How many of the given questions have the base name $base. -->
  <xsl:template name="count-same">
    <xsl:param name="questions"/>
    <xsl:param name="base"/>
    <xsl:choose>
      <xsl:when test="not($questions)">0</xsl:when>
      <xsl:otherwise>
        <xsl:variable name="first">
          <xsl:call-template name="sheet-base"><xsl:with-param name="name" select="$questions[1]/@name"/></xsl:call-template>
        </xsl:variable>
        <xsl:variable name="rest">
          <xsl:call-template name="count-same">
            <xsl:with-param name="questions" select="$questions[position() &gt; 1]"/>
            <xsl:with-param name="base" select="$base"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:value-of select="$rest + number(translate($first, $upperCase, $lowerCase) = translate($base, $upperCase, $lowerCase))"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The sheet name of question $q, given every question before it. -->
  <xsl:template name="sheet-name">
    <xsl:param name="q"/>
    <xsl:param name="before"/>
    <xsl:variable name="base">
      <xsl:call-template name="sheet-base"><xsl:with-param name="name" select="$q/@name"/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="earlier">
      <xsl:call-template name="count-same">
        <xsl:with-param name="questions" select="$before"/>
        <xsl:with-param name="base" select="$base"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="same" select="$earlier + number(translate($base, $upperCase, $lowerCase) = 'session - summary')"/>
    <xsl:choose>
      <xsl:when test="$same = 0"><xsl:value-of select="$base"/></xsl:when>
      <xsl:otherwise>
        <xsl:variable name="suffix" select="concat(' (', $same + 1, ')')"/>
        <xsl:value-of select="concat(substring($base, 1, 31 - string-length($suffix)), $suffix)"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
