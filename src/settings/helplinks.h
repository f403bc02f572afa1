#pragma once

#include <QString>
#include <QUrl>

class QWidget;
class TallyoVariables;

// The maker's help pages and the local user guide, shared by every window
// that has a Help menu, so the configured hosts and the opener are one.
class HelpLinks final
{
public:
    static QString webSiteAddress(const TallyoVariables *variables);
    static QString supportSiteAddress(const TallyoVariables *variables);
    // The address after translation, which may replace it.
    // Tells the user, over parent, when nothing here can open it.
    static void openTranslated(const QString &translatedAddress, QWidget *parent);
    // Opens the guide when a file of that (translated) name is in the
    // current folder; a missing guide is ignored.
    static void openUserGuide(const QString &translatedFileName, QWidget *parent);

private:
    HelpLinks() = default;
};
