#pragma once

#include "fakehidbase.h"

#include <memory>
#include <vector>

// Puts fake HID bases in place of the system HID library for the station
// library while it lives; the bases it creates are enumerated and opened.
class FakeHidBus final
{
public:
    FakeHidBus();
    ~FakeHidBus();
    FakeHidBus(const FakeHidBus &) = delete;
    FakeHidBus &operator=(const FakeHidBus &) = delete;

    FakeHidBase &add(FakeHidBase::Kind kind, const std::string &path);
    void remove(const std::string &path);
    int openCount() const;

    static FakeHidBus *current();
    std::vector<std::shared_ptr<FakeHidBase>> bases() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<FakeHidBase>> m_bases;
};
