#pragma once

#include "station/usb/isettingsapi.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class TallyoSettings;

// The snapshot itself. Texts are guarded by one mutex, numbers are atomic,
// so the main thread may update it while the device threads read it.
class SettingsAPI final : public ISettingsAPI
{
public:
    SettingsAPI();
    explicit SettingsAPI(TallyoSettings *settings);
    ~SettingsAPI() override = default;

    void setVoteMode(IVoteConstants::VoteMode mode) override;
    void setFrequenciesInit(unsigned char first, unsigned char second) override;
    void setWelcomeMessageScreenInit(const std::string &line1, const std::string &line2) override;
    void setInstructorRemoteIdInit(const std::string &id) override;
    void setWelcomeMessageRemoteInit(const std::string &text) override;
    IVoteConstants::VoteMode getVoteMode() const override;
    unsigned char getFrequencyInit(int number) const override;
    std::pair<unsigned char, unsigned char> getFrequenciesInit() const override;
    std::string getWelcomeMessageScreenInit(int number) const override;
    std::string getInstructorRemoteIdInit() const override;
    std::string getWelcomeMessageRemoteInit() const override;
    int getScanTime() const override;
    int getDoubleClickTime() const override;

private:
    // Multiple choice until the first poll starts: the parser then still
    // builds ordinary key votes.
    std::atomic<IVoteConstants::VoteMode> m_voteMode{IVoteConstants::MultipleChoice};
    // Both letters in one word, so a reader never sees half of a change.
    std::atomic<uint16_t> m_frequencies{static_cast<uint16_t>('A' | ('A' << 8))};
    std::atomic<int> m_scanTime{3};
    const int m_doubleClickTime = 250;
    mutable std::mutex m_textMutex;
    std::string m_screenLine1 = "Tallyo System";
    std::string m_screenLine2;
    std::string m_instructorRemoteId;
    std::string m_welcomeRemote = "WELCOME";
};

ISettingsAPI *getConcreteISettingsAPI();
