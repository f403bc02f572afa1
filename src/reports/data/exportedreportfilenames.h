#pragma once

// The record of one session report made in a report run belongs to the
// report dialog: Reports::ExportedReportFileNames.
#include "reports/render/reports.h"
