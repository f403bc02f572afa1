/*
 * Parses an update descriptor in one pass inside the constructor and keeps what it finds as text
 * fields that the getters convert later. The constructor walks the start tags and hands each to
 * parseElement. parseElement sends plain text elements through readText and passes the url entry
 * for this platform to readUrl. The walk stops when the build element closes. Sizes stay as text
 * until asked for, then become megabytes or whole kilobytes. A parse counts as good only if both
 * size texts also fit an int kilobyte count.
 */
#include "updater/updatexmlparser.h"

#include "platform/loghandlers.h"
#include "settings/tallyovariables.h"

#include <QDate>
#include <QLocale>

#include <cmath>
#include <limits>

// These names are compared with qualifiedName(). Namespace processing is turned off, so a prefixed
// tag keeps its prefix and does not match.
const QString UpdateXmlParser::buildElement = QStringLiteral("build");
const QString UpdateXmlParser::frameworkElement = QStringLiteral("framework");
const QString UpdateXmlParser::versionElement = QStringLiteral("version");
const QString UpdateXmlParser::dateElement = QStringLiteral("date");
const QString UpdateXmlParser::preambleElement = QStringLiteral("preamble");
const QString UpdateXmlParser::updateElement = QStringLiteral("update");
const QString UpdateXmlParser::downloadElement = QStringLiteral("download");
const QString UpdateXmlParser::urlElement = QStringLiteral("url");
const QString UpdateXmlParser::noUpdateElement = QStringLiteral("noUpdate");

namespace {
// Returns the bytes before the first NUL, or the whole array if there is none: "ab\0cd" gives
// "ab".
QByteArray upToFirstNul(const QByteArray &data)
{
    const int nul = data.indexOf('\0');
    return nul < 0 ? data : data.left(nul);
}

// A size written as a number that no kilobyte count of ours can hold (too
// large, negative, not finite) would read as 0 and pass any free-space
// check: such a descriptor is malformed. Text that is no number at all still
// reads as 0, as before.
bool sizeFits(const QString &kiloBytes)
{
    bool ok = false;
    const double value = kiloBytes.toDouble(&ok);
    if (!ok)
        return true;
    // "4096.5" passes, while "-1" and "3e12" (above INT_MAX) fail.
    return std::isfinite(value) && value >= 0 && value <= double(std::numeric_limits<int>::max());
}
} // namespace

UpdateXmlParser::UpdateXmlParser(const QByteArray &data, TallyoVariables *variables, QObject *parent)
    : QObject(parent)
    , xmlReader(data)
    , variables(variables)
{
    // The change-notes text stops at the first NUL, while the XML reader gets the whole array.
    const QByteArray text = upToFirstNul(data);
    fullText = QString::fromUtf8(text.constData(), text.size());
    xmlReader.setNamespaceProcessing(false);
    bool stop = false;
    // The loop ends at end of input, at a reader error, or once </build> is read. Anything after
    // </build> is never parsed, so an error there does not clear parseOk.
    while (!xmlReader.atEnd() && !xmlReader.hasError() && !stop) {
        xmlReader.readNext();
        if (xmlReader.isStartElement())
            parseElement();
        else if (xmlReader.isEndElement() && isLastElement())
            stop = true;
    }
    // If no url entry matches this platform, both sizes stay empty, and text that is no number
    // passes sizeFits.
    parseOk = !xmlReader.hasError() && sizeFits(sizeKb) && sizeFits(packageSizeKb);
}

bool UpdateXmlParser::isLastElement() const
{
    // This only tells you something when the reader sits on an end element, which is how the
    // constructor uses it.
    return xmlReader.qualifiedName() == buildElement;
}

QString UpdateXmlParser::readText(const char *what)
{
    TYO7_DEBUG() << what << ('<' + xmlReader.qualifiedName().toString() + '>');
    QString value;
    // The loop stops at the first end tag of any element, so a nested child cuts the read short.
    // For <version>1<x/>2</version> it returns "1", and the constructor's loop then reads the
    // rest. An empty element returns an empty string.
    while (!xmlReader.atEnd() && !xmlReader.hasError()) {
        xmlReader.readNext();
        if (xmlReader.isCharacters()) {
            value = xmlReader.text().toString();
            TYO7_DEBUG() << value;
        } else if (xmlReader.isEndElement()) {
            break;
        }
    }
    return value;
}

void UpdateXmlParser::parseElement()
{
    const QStringRef name = xmlReader.qualifiedName();
    // An empty text never clears a field already set. A later non-empty duplicate replaces it.
    const auto keep = [](QString &field, const QString &text) {
        if (!text.isEmpty())
            field = text;
    };
    if (name == frameworkElement) {
        keep(framework, readText("Framework element"));
    } else if (name == versionElement) {
        keep(version, readText("Version element"));
    } else if (name == dateElement) {
        keep(date, readText("Date element"));
    } else if (name == preambleElement) {
        keep(preamble, readText("Preamble element"));
    } else if (name == downloadElement) {
        TYO7_DEBUG() << "Download element" << ('<' + name.toString() + '>');
        // The whole download subtree is skipped, so a url element nested inside it is never read.
        xmlReader.skipCurrentElement();
    } else if (name == urlElement) {
        readUrl();
    } else if (name == noUpdateElement) {
        // A url with available="1" that comes later sets the flag again, so the order in the
        // document decides the result.
        updateFound = false;
    }
}

void UpdateXmlParser::readUrl()
{
    TYO7_DEBUG() << "Url element" << ('<' + xmlReader.qualifiedName().toString() + '>');
    const QXmlStreamAttributes attributes = xmlReader.attributes();
    // Availability is read before the platform check, so an entry for another os can still mark an
    // update as found.
    if (attributes.value(QLatin1String("available")) == QLatin1String("1"))
        updateFound = true;
    // Entries for other platforms leave the url, package name and sizes untouched. If several
    // entries match, the last one wins.
    if (attributes.value(QLatin1String("os")) != variables->platformCode)
        return;
    TYO7_DEBUG() << "operating system:" << variables->platformCode;
    sizeKb = attributes.value(QLatin1String("sizekB")).toString();
    packageSizeKb = attributes.value(QLatin1String("packageSizekB")).toString();
    while (!xmlReader.atEnd() && !xmlReader.hasError()) {
        xmlReader.readNext();
        if (xmlReader.isCharacters()) {
            url = xmlReader.text().toString();
            TYO7_DEBUG() << url;
            // The package name is the last path segment before any query: "a/b/pkg.zip?x=1" gives
            // "pkg.zip".
            packageName = url.split(QLatin1Char('?')).first().split(QLatin1Char('/')).last();
        } else if (xmlReader.isEndElement()) {
            break;
        }
    }
}

QString UpdateXmlParser::getDate() const
{
    // The text is split on '-' and the pieces are put in reverse order to fit the ddMMyyyy
    // pattern. Fewer than three pieces gives an empty result, and pieces after the third are
    // ignored.
    const QStringList pieces = date.split(QLatin1Char('-'));
    if (pieces.size() < 3)
        return QString();
    const QString joined = pieces.at(2) + pieces.at(1) + pieces.at(0);
    // The default locale is used both to parse the joined digits and to format the result.
    const QLocale locale;
    const QDate parsed = locale.toDate(joined, QStringLiteral("ddMMyyyy"));
    if (!parsed.isValid())
        return QString();
    return locale.toString(parsed, QLocale::ShortFormat);
}

QString UpdateXmlParser::megabytes(const QString &kiloBytes)
{
    bool ok = false;
    double value = kiloBytes.toDouble(&ok);
    if (!ok)
        value = 0;
    // Kilobytes are divided by 1000: "2500" gives "2.50", and text that is no number gives "0.00".
    return QString::number(value / 1000.0, 'f', 2);
}

int UpdateXmlParser::wholeNumber(const QString &text)
{
    bool ok = false;
    // Text with a fraction, such as "1500.5", is no whole number for toInt and gives 0 here, while
    // megabytes still shows "1.50".
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QString UpdateXmlParser::getSize() const
{
    return megabytes(sizeKb);
}

QString UpdateXmlParser::getPackageSize() const
{
    return megabytes(packageSizeKb);
}

int UpdateXmlParser::getSizeKb() const
{
    return wholeNumber(sizeKb);
}

int UpdateXmlParser::getPackageSizeKb() const
{
    return wholeNumber(packageSizeKb);
}
