#pragma once

#include "roster/lmsconfig.h"
#include "settings/tallyosettings.h"
#include "support/tempworkingfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QKeyEvent>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QTimer>

// A course "Biology" in a temporary working folder, open in the settings,
// with Config.xml and an administrator's LMS_Wizard.xml written by the test.
struct LoginFixture
{
    LoginFixture()
    {
        coursePath = folder.filePath(QStringLiteral("Classes/Biology"));
        QDir().mkpath(coursePath + QStringLiteral("/SessionData"));
        writeConfig(true);
        folder.writeFile(QStringLiteral("Resources/global_config.xml"),
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><LmsIntegration>"
                         "<gradeUploadTails>false</gradeUploadTails></LmsIntegration></Settings>\n");
        settings.setCurrentCoursePath(coursePath);
    }

    void writeConfig(bool showSaveOption) const
    {
        folder.writeFile(QStringLiteral("Resources/Config.xml"),
                         QStringLiteral("<ConfigSettings ShowCourseID=\"False|:\" ShowPublishedCoursesOnly=\"False\" "
                                        "ShowSavePasswordOption=\"%1\"/>")
                             .arg(showSaveOption ? "True" : "False")
                             .toUtf8());
    }

    // The connections (CMS elements, in order) and the global flags.
    void writeWizard(const QString &connections, bool autoLogin, bool hideSaveOption = false) const
    {
        folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"),
                         QStringLiteral("<Wizard>\n <CmsInfo AutoLogin=\"%1\" HideShowSavePasswordOption=\"%2\"/>\n%3"
                                        "</Wizard>\n")
                             .arg(autoLogin ? "True" : "False", hideSaveOption ? "True" : "False", connections)
                             .toUtf8());
    }

    // The preset hides the log-in dialogs' save option; Config.xml follows
    // it at the next construction of the accessor.
    void hideSaveOption() const
    {
        const QString name = QStringLiteral("Resources/LMS_Wizard.xml");
        folder.writeFile(name, folder.readFile(name).replace("HideShowSavePasswordOption=\"False\"",
                                                             "HideShowSavePasswordOption=\"True\""));
    }

    AdminWizardConfig connection(int index)
    {
        QList<AdminWizardConfig> list;
        LMSConfig(QStringLiteral("./")).getAdminWizardConfig(list);
        return list.value(index);
    }

    // The attribute of the connection at that index, as stored.
    QString stored(int index, const QString &attribute) const
    {
        QDomDocument document;
        document.setContent(folder.readFile(QStringLiteral("Resources/LMS_Wizard.xml")));
        return document.elementsByTagName(QStringLiteral("CMS")).at(index).toElement().attribute(attribute);
    }

    QString storedFlag(const QString &attribute) const
    {
        QDomDocument document;
        document.setContent(folder.readFile(QStringLiteral("Resources/LMS_Wizard.xml")));
        return document.elementsByTagName(QStringLiteral("CmsInfo")).at(0).toElement().attribute(attribute);
    }

    QByteArray courseSettingsFile() const { return folder.readFile(QStringLiteral("Classes/Biology/SessionData/config.csv")); }

    TempWorkingFolder folder;
    QString coursePath;
    TallyoSettings settings;
};

inline void pressEscape(QWidget *widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Clicks from the event loop rather than inside the caller: a modal script's
// timer does not fire again while one of its own steps still runs, so a
// click that opens a further modal dialog must not run inside a step.
inline void clickLater(QAbstractButton *button)
{
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

inline QAbstractButton *standardButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    return box ? box->button(which) : nullptr;
}
