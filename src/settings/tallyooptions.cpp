/*
 * Keeps a name-to-text map of options, which holds one SelectedClass entry, and writes it as
 * unquoted CSV lines to Classes/Options.csv under the given folder. savePersistence records the
 * course in the map before writing, so a later exportCSVoptionsFile call shows the same course.
 */
#include "tallyooptions.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "settings/settingscsvline.h"


namespace {
const QString kSelectedClass = QStringLiteral("SelectedClass");
}

TallyoOptions::TallyoOptions(QObject *parent)
    : QObject(parent)
    , m_optionsFileName(QStringLiteral("Options.csv"))
{
    // The entry exists from the start, so an export before any save gives a SelectedClass line
    // with empty text.
    m_options.insert(kSelectedClass, QString());
}

bool TallyoOptions::savePersistence(const QString &folder, const QString &selectedCourse)
{
    m_options.insert(kSelectedClass, selectedCourse);
    const QString path = filePath(folder);
    // An empty course name writes an empty file rather than a SelectedClass line with no text.
    const QByteArray bytes = selectedCourse.isEmpty() ? QByteArray() : exportCSVoptionsFile().toUtf8();
    const AtomicFileWriter::Result written = AtomicFileWriter::write(path, bytes);
    if (!written)
        TYO7_DEBUG() << "cannot write" << written.errorString;
    return written.ok;
}

QString TallyoOptions::exportCSVoptionsFile() const
{
    QString text;
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
        text += SettingsCsvLine::formatUnquoted(it.key(), it.value());
    return text;
}

QString TallyoOptions::filePath(const QString &folder) const
{
    // The folder is joined as it stands, so it must already end with a separator.
    return folder + QStringLiteral("Classes/") + m_optionsFileName;
}
