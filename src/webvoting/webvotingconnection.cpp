/*
 * Holds the built-in service account and decides which endpoint texts a back end may contact.
 */
#include "webvoting/webvotingconnection.h"

#include <QHostAddress>
#include <QString>
#include <QUrl>

const char *const WebVotingConnection::DefaultServiceUser = "webclicker";
const char *const WebVotingConnection::DefaultServicePassword = "#e0b71fd9c2e8@";

bool WebVotingConnection::isAllowedEndpoint(const std::string &endpoint)
{
    const QUrl url(QString::fromStdString(endpoint), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}
