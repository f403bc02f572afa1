#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class clsSession;

// Export tables map a row number to the row's cells.
using ExportTable = QMap<int, QStringList>;
// Chosen sessions: session index to a one-element list with the title.
using SelectedSessions = QMap<int, QStringList>;

// The export table builder (score exports): lists the course's sessions and
// fills the export tables.
class IExportTableBuilder
{
public:
    virtual ~IExportTableBuilder() = default;
    virtual void loadLectures() = 0;
    virtual int getNumOfSessions() = 0;
    virtual clsSession *getSession(int index) = 0;
    virtual bool feedOutputData(ExportTable &table, const SelectedSessions &selected, bool lastName, bool firstName,
                                bool studentId, bool remoteId, int grouping, int points) = 0;
    virtual bool feedOutputDataForLMSExport(ExportTable &table, ExportTable &second, const SelectedSessions &selected,
                                            bool lastName, bool firstName, bool studentId, bool remoteId,
                                            int grouping, int points) = 0;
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

// The CSV writers of the export; false when the file was not written.
class IExportCsvWriter
{
public:
    virtual ~IExportCsvWriter() = default;
    virtual bool writeOutData(const QString &path, const ExportTable &table) = 0;
    virtual bool writeOutDataWithoutDoubleQuote(const QString &path, const ExportTable &table,
                                                const QString &delimiter) = 0;
};

struct ExportSessionServices
{
    IExportTableBuilder *tableBuilder = nullptr;
    IExportOptions *options = nullptr;
    IExportCsvWriter *writer = nullptr;
};
