#pragma once

#include <memory>

class ActionList;
class TallyoVariables;
class UpdateDownloadManager;
class UpdaterGUI;
class UpdaterMac;

// The updater's three long-lived objects, built right after the action list
// by start-up and by the tests the same way.
class UpdaterParts final
{
public:
    // Builds the installer (which makes the working folder current), the
    // downloader and the dialog, and asks whether an update is being installed.
    static std::unique_ptr<UpdaterParts> create(ActionList *actionList, TallyoVariables *variables);
    ~UpdaterParts();

    UpdaterMac *updater() const { return m_updater.get(); }
    UpdateDownloadManager *downloader() const { return m_downloader.get(); }
    UpdaterGUI *gui() const { return m_gui.get(); }
    // The answer of IUpdater::updating() at start-up.
    bool wasUpdating() const { return m_updating; }
    // How long after start-up the post-installation clean-up runs.
    int postInstallDelayMs() const { return m_postInstallDelayMs; }
    void setPostInstallDelayMs(int ms) { m_postInstallDelayMs = ms; }

private:
    UpdaterParts() = default;

    std::unique_ptr<UpdaterMac> m_updater;
    std::unique_ptr<UpdateDownloadManager> m_downloader;
    std::unique_ptr<UpdaterGUI> m_gui;
    bool m_updating = false;
    int m_postInstallDelayMs = 500;
};
