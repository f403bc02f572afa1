/*
 * Splits a version text into its version word and that word's first two numbers, and answers
 * whether that version has App Nap.
 */
#include "platform/macsystemversion.h"

#include "platform/loghandlers.h"

#include <QStringList>

namespace {
int numberAt(const QStringList &parts, int index)
{
    if (parts.size() <= index)
        return 0;
    bool ok = false;
    const int value = parts.at(index).toInt(&ok, 10);
    return ok ? value : 0;
}
} // namespace

MacSystemVersion::MacSystemVersion(const QString &versionText)
{
    TYO7_DEBUG() << versionText;
    // For "Version 10.12.5 (Build 16F73)" the second word is "10.12.5", which gives major 10 and
    // minor 12.
    const QStringList words = versionText.split(QLatin1Char(' '));
    if (words.size() >= 2)
        m_version = words.at(1);
    TYO7_DEBUG() << m_version;
    const QStringList numbers = m_version.split(QLatin1Char('.'));
    // A version without a "." has no minor number and so counts as unknown.
    if (numbers.size() < 2)
        return;
    m_major = numberAt(numbers, 0);
    m_minor = numberAt(numbers, 1);
}

bool MacSystemVersion::hasAppNap() const
{
    // 10.8 gives false, while 10.9 and 11.0 give true; an unknown version stays at 0.0 and gives
    // false.
    return m_major > 10 || (m_major == 10 && m_minor >= 9);
}
