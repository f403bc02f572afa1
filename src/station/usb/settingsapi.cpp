/*
 * Holds the settings snapshot that the device threads read: vote mode, the two frequency letters
 * packed into one atomic word, scan time and a double-click time of 250 ms, with texts behind a
 * mutex. The TallyoSettings constructor fills the frequencies, welcome text, instructor id and
 * scan time, and keeps the default screen lines. getConcreteISettingsAPI hands out a new
 * default-constructed instance.
 */
#include "settingsapi.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"

namespace {

unsigned char frequencyCode(const QChar &letter)
{
    // A character above 0xFF becomes 0, which validFrequency later rejects, so it is never sent as
    // a frequency.
    return letter.unicode() <= 0xFF ? static_cast<unsigned char>(letter.unicode()) : 0;
}

} // namespace

SettingsAPI::SettingsAPI() = default;

SettingsAPI::SettingsAPI(TallyoSettings *settings)
{
    // Without settings every field keeps its default, such as frequencies 'A' and 'A' and the
    // "WELCOME" text.
    if (!settings)
        return;
    m_scanTime = static_cast<int>(settings->getScanFrequenciesTimeOut());
    setFrequenciesInit(frequencyCode(settings->getFrequency(1)), frequencyCode(settings->getFrequency(2)));
    setWelcomeMessageRemoteInit(settings->getWelcome().toUtf8().toStdString());
    setInstructorRemoteIdInit(settings->getInstructorRemoteId().toUtf8().toStdString());
}

void SettingsAPI::setVoteMode(IVoteConstants::VoteMode mode)
{
    m_voteMode = mode;
}

void SettingsAPI::setFrequenciesInit(unsigned char first, unsigned char second)
{
    // First letter in the low byte, second in the high byte: 'B' (0x42) and 'C' (0x43) pack to
    // 0x4342, written in one store.
    m_frequencies = static_cast<uint16_t>(first | (second << 8));
}

void SettingsAPI::setWelcomeMessageScreenInit(const std::string &line1, const std::string &line2)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_screenLine1 = line1;
    m_screenLine2 = line2;
}

void SettingsAPI::setInstructorRemoteIdInit(const std::string &id)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_instructorRemoteId = id;
}

void SettingsAPI::setWelcomeMessageRemoteInit(const std::string &text)
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    m_welcomeRemote = text;
}

IVoteConstants::VoteMode SettingsAPI::getVoteMode() const
{
    return m_voteMode;
}

std::pair<unsigned char, unsigned char> SettingsAPI::getFrequenciesInit() const
{
    // Reads the word once so both letters come from the same update.
    const uint16_t pair = m_frequencies;
    return {static_cast<unsigned char>(pair & 0xFF), static_cast<unsigned char>(pair >> 8)};
}

unsigned char SettingsAPI::getFrequencyInit(int number) const
{
    const uint16_t pair = m_frequencies;
    if (number == 1)
        return static_cast<unsigned char>(pair & 0xFF);
    if (number == 2)
        return static_cast<unsigned char>(pair >> 8);
    // Any number other than 1 or 2 is logged and answered with 'A'.
    TYO7_DEBUG() << "SettingsAPI::getFrequency(): Invalid frequencyNumber";
    return 'A';
}

std::string SettingsAPI::getWelcomeMessageScreenInit(int number) const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    if (number == 1)
        return m_screenLine1;
    if (number == 2)
        return m_screenLine2;
    TYO7_DEBUG() << "SettingsAPI::getWelcomeMessageScreenInit(): Invalid lineNumber";
    // A line number other than 1 or 2 yields an empty line.
    return std::string();
}

std::string SettingsAPI::getInstructorRemoteIdInit() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_instructorRemoteId;
}

std::string SettingsAPI::getWelcomeMessageRemoteInit() const
{
    std::lock_guard<std::mutex> lock(m_textMutex);
    return m_welcomeRemote;
}

int SettingsAPI::getScanTime() const
{
    return m_scanTime;
}

int SettingsAPI::getDoubleClickTime() const
{
    return m_doubleClickTime;
}

ISettingsAPI *getConcreteISettingsAPI()
{
    // Returns a heap object that this function does not keep.
    return new SettingsAPI();
}
