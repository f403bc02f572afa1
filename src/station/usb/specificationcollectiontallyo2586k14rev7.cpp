/*
 * Builds the command table for specification document 775 as a map keyed by type * 255 + value,
 * each entry an IUSBSpecifications bound to the collection's device and writer. Command returns a
 * pointer to the stored entry, or null and a log line for an unknown pair. convert and
 * convertStdStringToChar translate display text into positions in a fixed alphabet, each offset by
 * 0x80.
 */
#include "specificationcollectiontallyo2586k14rev7.h"

#include "platform/loghandlers.h"

#include <cstring>

namespace {

const char kDisplayAlphabet[] = " 1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-+=?_";

} // namespace

SpecificationCollectionTallyo2586K14Rev7::SpecificationCollectionTallyo2586K14Rev7()
{
    defaultConstructor();
}

SpecificationCollectionTallyo2586K14Rev7::SpecificationCollectionTallyo2586K14Rev7(IHID *device,
                                                                                   WriterBaseLoop *writer)
    : ISpecificationCollection(device, writer)
{
    defaultConstructor();
}

void SpecificationCollectionTallyo2586K14Rev7::defaultConstructor()
{
    // Both constructors fill the same table; the pointers passed to each entry are the
    // collection's device and writer at that moment.
    m_specificationDocumentNumber = 775;
    addSpecification(1, 0x10, "Set frequencies for communication with remote units");
    addSpecification(1, 0x11, "");
    addSpecification(1, 0x12, "Stop vote");
    for (int value : {0x15, 0x16, 0x17, 0x19, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x13, 0x14,
                      0x18, 0x29, 0x2A, 0x2D, 0x2E, 0x30, 0x18, 0x32, 0xFF})
        addSpecification(1, value, "");
}

void SpecificationCollectionTallyo2586K14Rev7::addSpecification(CommandType type, CommandValue value,
                                                               std::string description)
{
    // Assigning to the key replaces any earlier entry for the same pair.
    m_commands[makeKey(type, value)] = IUSBSpecifications(type, value, m_device, m_writer, std::move(description));
}

IUSBSpecifications *SpecificationCollectionTallyo2586K14Rev7::Command(int commandType, int commandValue)
{
    const int key = makeKey(commandType, commandValue);
    const auto it = m_commands.find(key);
    if (it == m_commands.end()) {
        TYO7_DEBUG() << "Command not found: commandType = " << commandType << "  commandValue = " << commandValue
                     << "  (key = " << key << ")";
        return nullptr;
    }
    // The pointer stays valid while the entry remains in the map.
    return &it->second;
}

int SpecificationCollectionTallyo2586K14Rev7::makeKey(int type, int value)
{
    // Example: type 1 and value 0x17 (23) give key 278.
    return type * 255 + value;
}

int SpecificationCollectionTallyo2586K14Rev7::convert(const char &c)
{
    if (c == '\0')
        return -1;
    const char *found = std::strchr(kDisplayAlphabet, c);
    // Position in the alphabet: a space is 0, '1' is 1, '0' is 10 and 'A' is 11; a character
    // outside the alphabet gives -1.
    return found ? static_cast<int>(found - kDisplayAlphabet) : -1;
}

bool SpecificationCollectionTallyo2586K14Rev7::convertStdStringToChar(const std::string &text, unsigned char *out)
{
    TYO7_DEBUG() << "Going to parse welcome string:" << text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        const int position = convert(text[i]);
        // 'A' becomes 0x80 + 11 = 0x8B; a character outside the alphabet maps to 0x80, the same
        // code as a space.
        out[i] = static_cast<unsigned char>(0x80 + (position < 0 ? 0 : position));
        TYO7_DEBUG() << "Char for Welcome Message:" << out[i];
    }
    // Always returns true; one byte is written to out for each character of text, so out must hold
    // at least text.size() bytes.
    return true;
}
