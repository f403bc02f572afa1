#pragma once

#include "station/usb/ispecificationcollection.h"
#include "station/usb/iusbspecifications.h"

#include <map>
#include <string>

// The command table of the older-generation base in use (command set 775).
class SpecificationCollectionTallyo2586K14Rev7 final : public ISpecificationCollection
{
public:
    using CommandType = int;
    using CommandValue = int;

    SpecificationCollectionTallyo2586K14Rev7();
    SpecificationCollectionTallyo2586K14Rev7(IHID *device, WriterBaseLoop *writer);
    ~SpecificationCollectionTallyo2586K14Rev7() override = default;

    void defaultConstructor();
    void addSpecification(CommandType type, CommandValue value, std::string description);
    IUSBSpecifications *Command(int commandType, int commandValue) override;
    size_t size() const { return m_commands.size(); }

    static int makeKey(int type, int value);
    // Encodes text in the base's display code: 0x80 + position in
    // " 1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-+=?_", 0x80 for anything else.
    static bool convertStdStringToChar(const std::string &text, unsigned char *out);
    // Position of c in that alphabet, -1 when absent.
    static int convert(const char &c);

private:
    std::map<int, IUSBSpecifications> m_commands;
};
