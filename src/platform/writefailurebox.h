#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The message a user sees when a data file could not be written and the
// application carries on: the headline "Error writing to disk", what could
// not be saved and what happens to it, the likely causes and the file.
class WriteFailureBox final : public QObject
{
    Q_OBJECT
public:
    enum What {
        SessionData,     // the class session's file; the votes stay in memory
        CourseSettings,  // the course's config.csv
        SelectedCourse,  // Options.csv, the course chosen last
        SessionEnd,      // the class session's file, written for the last time
        QuestionPicture, // a question's or chart's picture in the course's Images
        Account,         // an account file; the old file stays
        LmsSettings,     // the LMS configuration files; the old file stays
    };

    // Shows the modal box and returns when it is closed.
    static void show(QWidget *parent, What what, const QString &file);
    // The box for the last write of a class session, with Retry and Discard;
    // true when the user chose Retry.
    static bool askRetry(QWidget *parent, const QString &file);

    static QString headline();
    static QString text(What what, const QString &file);

private:
    WriteFailureBox() = default;
};
