#include "tallyosettings.h"

#include <QDateTime>

namespace {
enum : int {
    KeyTimerMode = 0,
    KeyTimer = 1,
    KeyChartType = 28,
    KeyNumSig = 29,
    KeyNumBins = 30,
    KeyAlphaSig = 32,
    KeyOnlyRegistered = 35,
    KeyShowRegisteredRemoteOnly = 57,
};
const QString kCurrentCoursePath = QStringLiteral("tallyo/session/current_course_path");
const QString kSessionName = QStringLiteral("SESSIONNAME");
}

TallyoSettings::TallyoSettings(TallyoVariables *variables, QObject *parent)
    : QObject(parent)
    , m_variables(variables)
{
    setTimerTime(0);
    setChartType(true);
    setNumericPrecision(8);
    setNumBins(5);
    setAlphaPrecision(16);
    setLMSOnlyRegistered(false);
    setChartShowRegisteredRemoteOnly(false);
    m_nameTexts.insert(kSessionName,
                       QLatin1Char('L') + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmm")));
}

TallyoSettings::~TallyoSettings() = default;

void TallyoSettings::store(int key, const QVariant &value, const QString &text)
{
    storeSettings2.insert(key, value);
    m_courseTexts.insert(key, text);
}

unsigned int TallyoSettings::getTimerTime() const { return value(KeyTimer).toUInt(); }

void TallyoSettings::setTimerTime(unsigned int seconds)
{
    if (seconds == 0) {
        store(KeyTimerMode, QStringLiteral("Up"), QStringLiteral("Up"));
        store(KeyTimer, 0u, QString());
        return;
    }
    store(KeyTimerMode, QStringLiteral("Down"), QStringLiteral("Down"));
    const QString text = QStringLiteral("%1:%2")
                             .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    store(KeyTimer, seconds, text);
}

bool TallyoSettings::getChartType() const { return value(KeyChartType).toBool(); }
void TallyoSettings::setChartType(const bool &categorized)
{
    store(KeyChartType, categorized, categorized ? QStringLiteral("categorized") : QStringLiteral("distributed"));
}

unsigned int TallyoSettings::getNumericPrecision() const { return value(KeyNumSig).toUInt(); }
void TallyoSettings::setNumericPrecision(unsigned int precision)
{
    store(KeyNumSig, precision, QString::number(int(precision) - 1));
}

unsigned int TallyoSettings::getNumBins() const { return value(KeyNumBins).toUInt(); }
void TallyoSettings::setNumBins(unsigned int bins)
{
    store(KeyNumBins, bins, QString::number(int(bins) - 3));
}

unsigned int TallyoSettings::getAlphaPrecision() const { return value(KeyAlphaSig).toUInt(); }
void TallyoSettings::setAlphaPrecision(unsigned int precision)
{
    store(KeyAlphaSig, precision, QString::number(int(precision) - 1));
}

bool TallyoSettings::getLMSOnlyRegistered() const { return value(KeyOnlyRegistered).toBool(); }
void TallyoSettings::setLMSOnlyRegistered(const bool &onlyRegistered)
{
    store(KeyOnlyRegistered, onlyRegistered, onlyRegistered ? QStringLiteral("true") : QStringLiteral("false"));
}

bool TallyoSettings::getChartShowRegisteredRemoteOnly() const { return value(KeyShowRegisteredRemoteOnly).toBool(); }
void TallyoSettings::setChartShowRegisteredRemoteOnly(bool onlyRegistered)
{
    store(KeyShowRegisteredRemoteOnly, onlyRegistered,
          onlyRegistered ? QStringLiteral("true") : QStringLiteral("false"));
}

QString TallyoSettings::getCurrentCoursePath() const { return m_memoryValues.value(kCurrentCoursePath).toString(); }
void TallyoSettings::setCurrentCoursePath(const QString &coursePath) { m_memoryValues.insert(kCurrentCoursePath, coursePath); }

QString TallyoSettings::getSessionName() const { return m_nameTexts.value(kSessionName); }
void TallyoSettings::setSessionName(const QString &name) { m_nameTexts.insert(kSessionName, name); }
