/*
 * Builds the updater objects in dependency order: the installer first, then the downloader and the
 * dialog, which are both handed a pointer to it. It records the installer's updating() answer
 * once. The destructor resets them in reverse order, so the dialog and the downloader are gone
 * before the installer they point to.
 */
#include "app/updaterparts.h"

#include "updater/updatedownloadmanager.h"
#include "updater/updatergui.h"
#include "updater/updatermac.h"

std::unique_ptr<UpdaterParts> UpdaterParts::create(ActionList *actionList, TallyoVariables *variables)
{
    std::unique_ptr<UpdaterParts> parts(new UpdaterParts);
    parts->m_updater = std::make_unique<UpdaterMac>(actionList, variables);
    parts->m_downloader = std::make_unique<UpdateDownloadManager>(parts->m_updater.get(), variables, nullptr);
    parts->m_gui = std::make_unique<UpdaterGUI>(parts->m_updater.get(), parts->m_downloader.get(), variables, nullptr);
    parts->m_updating = parts->m_updater->updating();
    return parts;
}

UpdaterParts::~UpdaterParts()
{
    m_gui.reset();
    m_downloader.reset();
    m_updater.reset();
}
