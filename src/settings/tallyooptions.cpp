#include "tallyooptions.h"

#include "settings/settingscsvline.h"

#include <QSaveFile>

namespace {
const QString kSelectedClass = QStringLiteral("SelectedClass");
}

TallyoOptions::TallyoOptions(QObject *parent)
    : QObject(parent)
    , m_optionsFileName(QStringLiteral("Options.csv"))
{
    m_options.insert(kSelectedClass, QString());
}

bool TallyoOptions::savePersistence(const QString &folder, const QString &selectedCourse)
{
    m_options.insert(kSelectedClass, selectedCourse);
    QSaveFile file(folder + QStringLiteral("Classes/") + m_optionsFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    if (!selectedCourse.isEmpty()) {
        const QByteArray bytes = exportCSVoptionsFile().toUtf8();
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

QString TallyoOptions::exportCSVoptionsFile() const
{
    QString text;
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
        text += SettingsCsvLine::formatUnquoted(it.key(), it.value());
    return text;
}
