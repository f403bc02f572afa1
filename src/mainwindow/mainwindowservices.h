#pragma once

#include <QString>

class ILegacySessionConverter;
class IMainWindowController;
class INimboManager;
class IResumeSessionParser;
class ISelfPacedTools;
class IStatisticsWindows;
class IVuManager;

// The collaborators of the main window that belong to other subsystems.
// Each may be null: the window then behaves as with that feature off
// (no web voting, no cloud polling, nothing to resume, no conversion).
struct MainWindowServices {
    IMainWindowController *controller = nullptr;
    IVuManager *vuManager = nullptr;
    INimboManager *nimboManager = nullptr;
    IResumeSessionParser *resumeSessionParser = nullptr;
    ISelfPacedTools *selfPaced = nullptr;
    IStatisticsWindows *statistics = nullptr;
    ILegacySessionConverter *legacyConverter = nullptr;
    // The design style's main style sheet; empty selects the window's own look.
    QString mainStyleSheet;
};
