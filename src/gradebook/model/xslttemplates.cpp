#include "xslttemplates.h"

namespace {

const char kFrame[] = R"XSL(<?xml version="1.0" encoding="utf-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="xml" indent="yes"/>
<xsl:strip-space elements="*"/>
<xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
)XSL";

const char kEnd[] = "</xsl:stylesheet>\n";

// Questions count as the scoring pass counts them: every mark but "Y" (in
// any case, blanks ignored) and a missing mark is a live question.
const char kRecalcMinrep[] = R"XSL(<xsl:variable name="counted" select="count(/ssn/p[not(upper-case(normalize-space(@isDel)) = 'Y')])"/>
<xsl:variable name="requirement" select="string(/ssn/@MinPart_S)"/>
<xsl:variable name="numofReps">
<xsl:choose>
<xsl:when test="$requirement = 'at least 75% of the questions'"><xsl:value-of select="floor(($counted * 3) div 4)"/></xsl:when>
<xsl:when test="$requirement = 'at least 50% of the questions'"><xsl:value-of select="floor(($counted * 1) div 2)"/></xsl:when>
<xsl:when test="$requirement = '100% of questions'"><xsl:value-of select="$counted"/></xsl:when>
<xsl:when test="$requirement = 'all but one question'"><xsl:value-of select="max(($counted - 1, 0))"/></xsl:when>
<xsl:when test="$requirement = 'at least one question'"><xsl:value-of select="1"/></xsl:when>
<xsl:otherwise><xsl:value-of select="/ssn/@minrep"/></xsl:otherwise>
</xsl:choose>
</xsl:variable>
<xsl:template match="ssn/@minrep"><xsl:attribute name="minrep"><xsl:value-of select="$numofReps"/></xsl:attribute></xsl:template>
)XSL";

// The engine caches local variables inside for-each, so the votes are
// rebuilt without them; the counts are summed for the same reason.
// The engine's substring() and string-to-codepoints() count UTF-16 units:
// cut there, an emoji would be split, and its half written as a stray "?"
// that leaves the file unreadable. A vote's answer is cut before the unit
// at which its (sigChars + 1)-th character starts, found as the units that
// are not the low half (U+DC00 to U+DFFF) of a pair; the votes' answers
// are then already cut when the responses are counted.
const char kSignificant[] = R"XSL(<xsl:variable name="Qidx" select="%1"/>
<xsl:variable name="sigChars" select="%2"/>
<xsl:template match="ssn/p[@idx = $Qidx and @sig != $sigChars]"><xsl:call-template name="makeSignificant01"/></xsl:template>
<xsl:template name="makeSignificant01">
<xsl:copy>
<xsl:for-each select="@*"><xsl:choose><xsl:when test="name() = 'sig'"><xsl:attribute name="sig" select="$sigChars"/></xsl:when><xsl:otherwise><xsl:copy/></xsl:otherwise></xsl:choose></xsl:for-each>
<xsl:copy-of select="*[not(self::respLs) and not(self::v)]"/>
<xsl:variable name="newVotes"><xsl:call-template name="makeVs"/></xsl:variable>
<xsl:copy-of select="$newVotes/v"/>
<xsl:call-template name="makeRespLs"><xsl:with-param name="pVotes" select="$newVotes/v"/></xsl:call-template>
</xsl:copy>
</xsl:template>
<xsl:template name="makeVs">
<xsl:for-each select="v">
<v><xsl:copy-of select="@*[not(name() = 'ans' or name() = 'ansO' or name() = 'sig_ans')]"/><xsl:attribute name="ansO" select="string((@ansO, @ans)[1])"/><xsl:attribute name="ans" select="for $s in string((@ansO, @ans)[1]) return substring($s, 1, (index-of(for $u in string-to-codepoints($s) return $u ge 56320 and $u le 57343, false())[$sigChars + 1], string-length($s) + 1)[1] - 1)"/></v>
</xsl:for-each>
</xsl:template>
<xsl:template name="makeRespLs">
<xsl:param name="pVotes"/>
<xsl:variable name="keys" select="for $v in $pVotes return upper-case(string($v/@ans))"/>
<respLs>
<xsl:for-each select="distinct-values($keys)">
<xsl:sort select="."/>
<xsl:variable name="key" select="."/>
<respR respS="{$key}" respLS="{lower-case($key)}" respCP="{concat(sum(for $k in $keys return if ($k eq $key) then 1 else 0), ',0.00')}"/>
</xsl:for-each>
</respLs>
</xsl:template>
)XSL";

const char kRemoveClicker[] = R"XSL(<xsl:param name="firstId" select="''"/>
<xsl:param name="secondId" select="''"/>
<xsl:template match="ssn/p/v"><xsl:if test="not(string(@id) = $firstId or string(@id) = $secondId)"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:if></xsl:template>
)XSL";

// The engine writes a replaced attribute twice, so the old mark is left out first.
const char kMarkQuestion[] = R"XSL(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="node()|@*"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
<xsl:template match="%1"><xsl:copy><xsl:apply-templates select="@*[name() != 'isDel']"/><xsl:attribute name="isDel" select="'%2'"/><xsl:apply-templates select="node()"/></xsl:copy></xsl:template>
</xsl:stylesheet>
)XSL";

QString framed(const char *body)
{
    return QString::fromUtf8(kFrame) + QString::fromUtf8(body) + QString::fromUtf8(kEnd);
}

} // namespace

QString XsltTemplates::GetXSLT_For(QString)
{
    return QString::fromUtf8(kMarkQuestion);
}

QString XsltTemplates::GetXSLT_For22(QString name)
{
    if (name.compare(QLatin1String("XSLT_For_RecalcMinrep"), Qt::CaseInsensitive) == 0)
        return XSLT_For_RecalcMinrep();
    if (name.compare(QLatin1String("XSLT_For_SignificantCharacters"), Qt::CaseInsensitive) == 0)
        return XSLT_For_SignificantCharacters();
    if (name.compare(QLatin1String("RemoveClickerQuestion.xslt"), Qt::CaseInsensitive) == 0)
        return RemoveClickerQuestion();
    return QString();
}

QString XsltTemplates::XSLT_For_RecalcMinrep()
{
    return framed(kRecalcMinrep);
}

QString XsltTemplates::XSLT_For_SignificantCharacters()
{
    return framed(kSignificant);
}

QString XsltTemplates::RemoveClickerQuestion()
{
    return framed(kRemoveClicker);
}
