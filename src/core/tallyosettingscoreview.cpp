/*
 * Passes each core settings query straight through to the wrapped TallyoSettings store. There are
 * two exceptions: the cloud flag is read from the static global XML settings class, and the
 * notifier is the store object itself.
 */
#include "core/tallyosettingscoreview.h"

#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"

// The pointer is kept as given and used without a null check, so the store must exist and outlive
// this view.
TallyoSettingsCoreView::TallyoSettingsCoreView(TallyoSettings *settings)
    : m_settings(settings)
{
}

QString TallyoSettingsCoreView::getCourseName() const { return m_settings->getCourseName(); }
QString TallyoSettingsCoreView::getCourseId() const { return m_settings->getCourseId(); }
bool TallyoSettingsCoreView::getToolBarSize() const { return m_settings->getToolBarSize(); }
QString TallyoSettingsCoreView::getInstructorRemoteId() const { return m_settings->getInstructorRemoteId(); }
QChar TallyoSettingsCoreView::getFrequency(unsigned int n) const { return m_settings->getFrequency(n); }
QString TallyoSettingsCoreView::getWelcome() const { return m_settings->getWelcome(); }
unsigned int TallyoSettingsCoreView::getScanFrequenciesTimeOut() const { return m_settings->getScanFrequenciesTimeOut(); }
unsigned int TallyoSettingsCoreView::getTimerTime() const { return m_settings->getTimerTime(); }
// The only call here that writes: the seconds go into the store unchanged.
void TallyoSettingsCoreView::setTimerTime(unsigned int seconds) { m_settings->setTimerTime(seconds); }
unsigned int TallyoSettingsCoreView::getNumericPrecision() const { return m_settings->getNumericPrecision(); }
unsigned int TallyoSettingsCoreView::getAlphaPrecision() const { return m_settings->getAlphaPrecision(); }
// A static call that never touches m_settings.
bool TallyoSettingsCoreView::isNimboEnabled() const { return clsGlobalSettingsXml::isNimboEnabled(); }
// Returns the store itself as a QObject, so listeners connect directly to the store's signals.
QObject *TallyoSettingsCoreView::settingsNotifier() { return m_settings; }
