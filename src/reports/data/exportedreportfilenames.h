#pragma once

#include <QString>

namespace Reports {

// The report and data files a report run made for one session.
struct ExportedReportFileNames
{
    int sessionIndex = 0;
    QString reportFileName; // the session report's file name, no folder
    QString xmlFileName;    // the session's data file name, no folder
};

} // namespace Reports
