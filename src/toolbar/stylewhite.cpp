/*
 * Builds the six style sheets once, at construction, from compiled-in resources. Each sheet's
 * "<StylePath>" markers are pointed at an image folder. The normal and SPP toolbar sheets get the
 * Large folder, the mini sheets the Small folder, and the main-window and loan-clicker sheets the
 * shared Styles folder. A sheet whose resource cannot be read becomes an empty string without
 * affecting the others.
 */
#include "toolbar/stylewhite.h"

#include <QFile>

namespace {
// Each folder ends in a slash, so whatever follows the marker in a sheet is appended straight
// after the folder.
const QString StylePathPlaceholder = QStringLiteral("<StylePath>");
const QString LargeFolder = QStringLiteral(":/Styles/White/Large/");
const QString SmallFolder = QStringLiteral(":/Styles/White/Small/");
const QString StylesFolder = QStringLiteral(":/Styles/");
}

StyleWhite::StyleWhite()
{
    prepareNormalStyle();
    prepareSmallStyle();
    prepareSppNormalStyle();
    prepareSppSmallStyle();
    prepareMainStyle();
    prepareLoanClickerStyle();
}

QString StyleWhite::prepareSheet(const QString &resource, const QString &imageFolder)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    // The sheets are plain Latin-1 text; anything after a zero byte is not part of it.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    QString sheet = QString::fromLatin1(bytes);
    // Every occurrence is replaced. For example, "<StylePath>x.png" in the normal sheet becomes
    // ":/Styles/White/Large/x.png".
    sheet.replace(StylePathPlaceholder, imageFolder, Qt::CaseSensitive);
    return sheet;
}

void StyleWhite::prepareNormalStyle()
{
    m_normalStyleSheet = prepareSheet(QStringLiteral(":/Styles/White/toolbar-style.qss"), LargeFolder);
}

void StyleWhite::prepareSmallStyle()
{
    m_smallStyleSheet = prepareSheet(QStringLiteral(":/Styles/White/minitoolbar-style.qss"), SmallFolder);
}

void StyleWhite::prepareSppNormalStyle()
{
    m_sppNormalStyleSheet = prepareSheet(QStringLiteral(":/Styles/White/spp-toolbar-style.qss"), LargeFolder);
}

void StyleWhite::prepareSppSmallStyle()
{
    m_sppSmallStyleSheet = prepareSheet(QStringLiteral(":/Styles/White/spp-minitoolbar-style.qss"), SmallFolder);
}

void StyleWhite::prepareMainStyle()
{
    m_mainStyleSheet = prepareSheet(QStringLiteral(":/Styles/mainWin-style.qss"), StylesFolder);
}

void StyleWhite::prepareLoanClickerStyle()
{
    m_loanClickerStyleSheet = prepareSheet(QStringLiteral(":/Styles/loanClicker-style.qss"), StylesFolder);
}
