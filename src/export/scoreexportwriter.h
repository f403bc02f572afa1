#pragma once

#include "gradebook/window/exportsessionservices.h"

#include <QMap>
#include <QString>
#include <QStringList>

class DLExportData;

// The last step of a score export: fills the export table in the layout the
// course's LMS imports and writes it with that LMS's writer. The export
// dialog calls it once the instructor has chosen the file.
class ScoreExportWriter final
{
public:
    using Options = ExportChoices;

    // Type 1 the general layout, every cell quoted; 2, 4, 5 and 7 the LMS
    // layout unquoted with ","; 3 the LMS layout quoted; 6 the general layout
    // unquoted with a TAB. Any other type writes nothing. The builder must be
    // loaded. False when nothing was written (empty path, unknown type, or the
    // write failed; an existing file then stays as it was).
    static bool write(DLExportData &builder, unsigned int lmsType, const QString &fileName,
                      const QMap<int, QStringList> &chosenSessions, const Options &options);

    // The table the type's export writes, or an empty one for an unknown type.
    static QMap<int, QStringList> table(DLExportData &builder, unsigned int lmsType,
                                        const QMap<int, QStringList> &chosenSessions, const Options &options);

    static const QString delimiter_D2L;    // ","
    static const QString delimiter_Moodle; // TAB
};
