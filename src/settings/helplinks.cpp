#include "settings/helplinks.h"

#include "platform/loghandlers.h"
#include "platform/urlopener.h"
#include "settings/tallyovariables.h"

#include <QDir>
#include <QFileInfo>

QString HelpLinks::webSiteAddress(const TallyoVariables *variables)
{
    return QStringLiteral("https://") + (variables ? variables->webSiteHost : QString());
}

QString HelpLinks::supportSiteAddress(const TallyoVariables *variables)
{
    QString host = variables ? variables->webSiteHost : QString();
    if (host.startsWith(QStringLiteral("www.")))
        host = host.mid(4);
    return QStringLiteral("https://support.") + host;
}

void HelpLinks::openTranslated(const QString &translatedAddress, QWidget *parent)
{
    UrlOpener::openOrTell(QUrl(translatedAddress, QUrl::TolerantMode), parent);
}

void HelpLinks::openUserGuide(const QString &translatedFileName, QWidget *parent)
{
    const QFileInfo guide(QDir::current().absoluteFilePath(translatedFileName));
    if (!guide.isFile())
        return;
    const QUrl url = QUrl::fromLocalFile(guide.absoluteFilePath());
    TYO7_DEBUG() << "User guide exists" << url;
    UrlOpener::openOrTell(url, parent);
}
