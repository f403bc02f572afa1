#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class clsSession;

// Export tables map a row number to the row's cells.
using ExportTable = QMap<int, QStringList>;
// Chosen sessions: session index to a one-element list with the title.
using SelectedSessions = QMap<int, QStringList>;

// What the instructor chose in the export options.
struct ExportChoices
{
    bool includeLastName = true;
    bool includeFirstName = true;
    bool includeStudentId = true;
    bool includeRemoteId = true;
    int sessionGrouping = 0;
    int pointsChoice = 0;
};

// The export table builder (score exports): lists the course's sessions.
class IExportTableBuilder
{
public:
    virtual ~IExportTableBuilder() = default;
    virtual void loadLectures() = 0;
    virtual int getNumOfSessions() = 0;
    virtual clsSession *getSession(int index) = 0;
};

// The export options dialog that follows the session list.
class IExportOptions
{
public:
    virtual ~IExportOptions() = default;
    // Shows the options (non-modal); its Export leads to exportButtonClicked().
    virtual void showOptions() = 0;
    virtual void getUserInputs(bool &lastName, bool &firstName, bool &studentId, bool &remoteId, int &grouping,
                               int &points) = 0;
};

// The score export writer: fills the table in the layout of the LMS type and
// writes the file; false when the file was not written.
class IExportCsvWriter
{
public:
    virtual ~IExportCsvWriter() = default;
    virtual bool writeExport(const QString &path, unsigned int lmsType, const SelectedSessions &selected,
                             const ExportChoices &choices) = 0;
};

struct ExportSessionServices
{
    IExportTableBuilder *tableBuilder = nullptr;
    IExportOptions *options = nullptr;
    IExportCsvWriter *writer = nullptr;
};
