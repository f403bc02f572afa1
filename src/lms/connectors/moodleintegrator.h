/*
 * Declares the Moodle connector, which reaches the system's block under "blocks/tallyo/rest.php/"
 * and reuses the shared Moodle and Sakai request handling. It adds its own error-message table and
 * the constants it passes to that shared handling.
 */
#pragma once

#include "moodlesakaiintegrator.h"

// The connector for Moodle servers with the system's block, under
// "blocks/tallyo/rest.php/".
class MoodleIntegrator final : public MoodleSakaiIntegrator
{
    Q_OBJECT
public:
    MoodleIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                     QObject *parent = nullptr);

    // The shared refusal handling calls this to turn a reason phrase, or a rewritten
    // "<status><suffix>" text, into the message the user sees.
    const QString processResponse(QString text) override;

    static const QString EndPoint_validateCredentials;
    static const QString EndPoint_getCourseList;
    static const QString EndPoint_getClassRoster;
    static const QString EndPoint_UploadGrades;
    static const QString RosterFile_Name;
    static const QString RosterFile_Header;
    static const QString RosterFile_LineItem;
};
