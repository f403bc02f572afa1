/*
 * The core view over TallyoSettings must read and write the settings object it wraps, so values
 * set on either side show on the other. It must also pass the settings' update signal to whoever
 * listens on settingsNotifier(). A temporary working folder is held for the whole test, created
 * before the settings object.
 */
#include "core/tallyosettingscoreview.h"
#include "settings/tallyosettings.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

TEST(TallyoSettingsCoreView, ReadsAndWritesTheStoreItself)
{
    TempWorkingFolder folder;
    TallyoSettings settings;
    TallyoSettingsCoreView view(&settings);
    // These values are set on the store after the view exists and are read back through the view,
    // which shows the view keeps no copy of them.
    settings.setNumericPrecision(5);
    settings.setAlphaPrecision(9);
    view.setTimerTime(75);
    EXPECT_EQ(settings.getTimerTime(), 75u);
    EXPECT_EQ(view.getNumericPrecision(), 5u);
    EXPECT_EQ(view.getAlphaPrecision(), 9u);
    EXPECT_EQ(view.getFrequency(1), settings.getFrequency(1));
    EXPECT_EQ(view.getScanFrequenciesTimeOut(), 3u);

    // The spy listens on the view's notifier while the signal is emitted on the settings, so a
    // count of one shows that the signal reaches the notifier's listeners.
    QSignalSpy updated(view.settingsNotifier(), SIGNAL(settingsUpdatedSignal(bool, bool)));
    emit settings.settingsUpdatedSignal(false, true);
    EXPECT_EQ(updated.count(), 1);
}
