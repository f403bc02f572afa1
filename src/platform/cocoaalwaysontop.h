#pragma once

#include "platform/ialwaysontop.h"

// Gives a widget's window the floating-panel behaviours of the toolbar and
// its dialogs, chosen by a code (see Code). Built as a temporary for its
// effect. Linux has no panel style mask, so the mask (titled 0x01, closable
// 0x02, miniaturizable 0x04, resizable 0x08, utility 0x10, non-activating
// 0x80) is kept on the widget and turned into the equivalent Qt window flags.
class CocoaAlwaysOnTop : public IAlwaysOnTop
{
public:
    enum Code {
        AlwaysOnTopOnly = 0,
        Nonactivating = 1,
        NoTitleBarAndOnTop = 2,
        OnTopNonactivatingNoTitleBar = 3,
        OnTopNonactivatingNoTitleBarForToolbar = 4,
        OnTopNonactivatingTitleBar = 5,
        OnTopNonactivatingClosable = 6,
        RunModal = 7,
        StopModal = 8,
        OnTopNonactivatingClosableNoUtility = 9,
        BecomesKeyOnlyIfNeeded = 10,
        MakeKeyWindow = 11,
        MouseSelection = 12,
        LevelAndStyleMask = 13,
    };

    static constexpr int TitledMask = 0x01;
    static constexpr int ClosableMask = 0x02;
    static constexpr int MiniaturizableMask = 0x04;
    static constexpr int ResizableMask = 0x08;
    static constexpr int UtilityMask = 0x10;
    static constexpr int NonactivatingMask = 0x80;
    static constexpr int NormalLevel = 0;
    static constexpr int PopUpMenuLevel = 101;

    // Applies the operation of `code` at once; other codes do nothing.
    // RunModal returns only when a StopModal ends the modal run.
    CocoaAlwaysOnTop(QWidget *widget, int code);
    ~CocoaAlwaysOnTop() override = default;

    void setMeAlwaysOnTopOnly(QWidget *widget) override;
    virtual void setMeNonactivating(QWidget *widget);
    virtual void setMeNoTitleBarAndOnTop(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndNoTitleBar(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndNoTitleBarForToolbar(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndTitleBar(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndClosable(QWidget *widget);
    virtual void setMeRunModal(QWidget *widget);
    virtual void setMeStopModal(QWidget *widget);
    virtual void setMeAlwaysOnTopAndNonactivatingAndClosableAndNoUtility(QWidget *widget);
    virtual void setBecomesKeyOnlyIfNeeded(QWidget *widget);
    virtual void setMakeKeyWindow(QWidget *widget);
    virtual void setMouseSelection(QWidget *widget);
    virtual void getMeLevelAndStyleMask(QWidget *widget);
    virtual int getMeLevel(QWidget *widget);
    virtual int getMeStyleMask(QWidget *widget);

    // The window state as the operations left it.
    static int styleMask(const QWidget *widget);
    static int level(const QWidget *widget);
    static bool becomesKeyOnlyIfNeeded(const QWidget *widget);
    // Number of modal runs in progress.
    static int modalDepth();

private:
    void apply(int code);
    static void setStyleMask(QWidget *widget, int mask);
    static void setOnTop(QWidget *widget);
    static void setKeyOnlyIfNeeded(QWidget *widget);
};
