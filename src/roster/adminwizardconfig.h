#pragma once

#include <QString>

// One preset LMS connection of the administrator's LMS_Wizard.xml, as a
// plain value record; texts that the file keeps in Base64 are held decoded.
struct AdminWizardConfig
{
    QString lmsType;
    QString adminSso;
    QString lmsURL;
    QString lmsDescription;
    QString username;
    QString password;
    QString instSso;
    QString d2lUserID;
    QString d2lUserKey;
    bool useCustomKeys_Canvas = false;
    QString developerKey_Canvas;
    QString developerSecret_Canvas;
    bool uploadUnAvailableScoresAsZero = false;
    bool canvasSaveStudentUsername = false;
    bool d2lSaveStudentUsername = false;
    bool showSetupWarning = false;
    bool d2lUseCustomKeys = false;
    bool canvasUploadScoreToSection = false;
    QString d2lApplicationKey;
    QString d2lApplicationID;
    QString d2lDisplayFirstNameIndex = QStringLiteral("0");
    QString d2lDisplayLastNameIndex = QStringLiteral("1");
    QString d2lForceAPIVersion;
};
