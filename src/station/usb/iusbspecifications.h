#pragma once

#include <string>

class IHID;
class WriterBaseLoop;

// One command of the base's table: builds its 64-byte output report and
// queues it for the writer thread.
class IUSBSpecifications
{
public:
    static constexpr unsigned char MaxDataLength = 60;
    static constexpr int ReportLength = 64;

    IUSBSpecifications() = default;
    IUSBSpecifications(int type, int value, IHID *device, WriterBaseLoop *writer, std::string description);
    virtual ~IUSBSpecifications() = default;

    // The command with 60 zero data bytes.
    virtual bool sendCommand();
    virtual bool sendCommand(unsigned char *data, unsigned char length);
    virtual bool processOutputReportData(unsigned char *data, unsigned char length);
    virtual bool processInputReportData(unsigned char *report);
    virtual bool forwardCommand(unsigned char *data, unsigned char length);
    virtual bool forwardCommandInstantaneous(unsigned char *report);
    virtual bool forwardCommandQueued(unsigned char *report);

    // Fills report (64 bytes): report ID 0, type, value, the data, zeros.
    void buildReport(const unsigned char *data, unsigned char length, unsigned char *report) const;

    int commandType() const { return m_commandType; }
    int commandValue() const { return m_commandValue; }
    const std::string &description() const { return m_description; }

private:
    int m_commandType = 0;
    int m_commandValue = 0;
    std::string m_description;
    IHID *m_device = nullptr;
    WriterBaseLoop *m_writer = nullptr;
};
