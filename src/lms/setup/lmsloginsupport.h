#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <QString>

class LMSConfig;
class LMSIntegrator;
class QWidget;

// What the LMS log-in dialogs share: their message boxes, which show LMS
// texts as plain text, and the write-failure box for LMS_Wizard.xml.
class LmsLoginSupport final
{
    Q_DECLARE_TR_FUNCTIONS(LmsLoginSupport)
public:
    // A modal box over `parent` (a sheet where asked), untitled when `title`
    // is empty; every text plain.
    static void showBox(QWidget *parent, const QString &title, const QString &text, const QString &informative,
                        bool information, bool sheet);
    // The write-failure box naming LMS_Wizard.xml, once per `shown` flag.
    static void showWizardWriteFailure(QWidget *parent, bool &shown);
    // Whether Resources/LMS_Wizard.xml of the working folder exists: a setter
    // that wrote nothing where the file exists failed.
    static bool wizardFileExists();
    // The course ID of a stored choice "<course ID>|<shown text>", split at
    // every "|" with empty parts kept.
    static QStringList storedChoice(const QString &stored);

private:
    LmsLoginSupport() = default;
};
