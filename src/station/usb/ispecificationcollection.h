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
        : device(device)
        , writer(writer)
    {
    }
    virtual ~ISpecificationCollection() = default;

    // Null when the table has no such command.
    virtual IUSBSpecifications *Command(int commandType, int commandValue) = 0;

    unsigned long specificationDocumentNumber = 0;
    IHID *device = nullptr;
    WriterBaseLoop *writer = nullptr;
};
