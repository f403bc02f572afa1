#include "lmsmanagement.h"

#include "core/loghandlers.h"

#include <QStringList>

namespace {
const QStringList &shortNames()
{
    static const QStringList names{QStringLiteral("General"), QStringLiteral("ANGEL"), QStringLiteral("BB"),
                                   QStringLiteral("CANVAS"),  QStringLiteral("D2L"),   QStringLiteral("MOODLE"),
                                   QStringLiteral("SAKAI"),   QString(),               QString()};
    return names;
}
}

QString LMSManagement::convertToQString(const unsigned int &type)
{
    TYO7_DEBUG() << type;
    const QString name = (type >= 1 && type <= 9) ? shortNames().at(int(type) - 1) : QString();
    TYO7_DEBUG() << '"' + name + '"';
    return name;
}

unsigned int LMSManagement::computeType(const QString &name)
{
    TYO7_DEBUG() << "compute type" << name;
    const QStringList &names = shortNames();
    for (int i = 0; i < names.size(); ++i) {
        TYO7_DEBUG() << names.at(i);
        if (names.at(i) == name)
            return unsigned(i + 1);
    }
    return 3;
}
