#pragma once

class IHID;
class IUSBSpecifications;
class WriterBaseLoop;

// A base's table of commands, addressed by (command type, command value).
class ISpecificationCollection
{
public:
    ISpecificationCollection() = default;
    ISpecificationCollection(IHID *device, WriterBaseLoop *writer)
        : m_device(device)
        , m_writer(writer)
    {
    }
    virtual ~ISpecificationCollection() = default;

    // Null when the table has no such command.
    virtual IUSBSpecifications *Command(int commandType, int commandValue) = 0;

    unsigned long specificationDocumentNumber() const { return m_specificationDocumentNumber; }
    IHID *device() const { return m_device; }
    WriterBaseLoop *writer() const { return m_writer; }

protected:
    unsigned long m_specificationDocumentNumber = 0;
    IHID *m_device = nullptr;
    WriterBaseLoop *m_writer = nullptr;
};
