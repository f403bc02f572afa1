#pragma once

#include "sessionlog/ilegacysessionconverter.h"

#include <QString>
#include <QStringList>
#include <QThread>

class MainWindow;

// Converts session files of the older CSV form into XML session files. No
// thread is started on it: every operation runs on the caller's thread.
class CsvProcessingThread final : public QThread, public ILegacySessionConverter
{
    Q_OBJECT
public:
    using Outcome = ILegacySessionConverter::Result;

    explicit CsvProcessingThread(MainWindow *mainWindow = nullptr, QObject *parent = nullptr);

    // The course's legacy session files ("L*.csv" in any letter case),
    // newest first; names only.
    static QStringList legacyFiles(const QString &sessionFolder);

    // Converts one legacy file and, once both outputs are written, renames it
    // to ".bak", so a later failure never makes it convert again.
    Outcome convertFile(const QString &path) override;

    // Writes the XML session file and its ".raw" copy beside the legacy file.
    // True when written and when the file holds no question; false when it
    // cannot be read or an output cannot be written.
    bool processFile(const QString &path);

    // The path with only its ".csv" ending (any letter case) replaced.
    static QString withSuffix(const QString &path, const QString &suffix);

    static QString successText();

private:
    // Whether the last processFile() found a question to write.
    bool m_wroteQuestions = false;
};
