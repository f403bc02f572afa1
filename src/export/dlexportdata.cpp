#include "dlexportdata.h"

const QString DLExportData::pointOnUIForNoVote = QStringLiteral("NV");
