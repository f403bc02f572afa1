#pragma once

#include "cloud/client/serverpath.h"

#include <QString>

// The cloud service's public web site, taken from the configured service
// host, so test and staging configurations never point users elsewhere.
class NimboWebSite final
{
public:
    static QString address() { return QStringLiteral("https://") + ServerPath::GET_SERVER_BASE(); }
    static QString page(const QString &path) { return address() + path; }
};
