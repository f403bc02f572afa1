#pragma once

#include "roster/lmsentry.h"
#include "roster/remoteidfilehandler.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QLabel;
class QStatusBar;
class QTableWidget;
class TallyoVariables;
class TallyoSettings;

// The gradebook's window over the current course: its roster students, its
// remote-ID registry and the upload options the LMS connectors read.
class GradebookWindow : public QWidget
{
    Q_OBJECT
public:
    explicit GradebookWindow(TallyoSettings *settings, QWidget *parent = nullptr);
    ~GradebookWindow() override;

    // Reads the current course's roster file, registry and session files again
    // and refills the table, the two student-ID maps and the unregistered IDs.
    void loadStudentTable();

    QList<LMSEntry> getRosterList() const { return m_roster; }
    RemoteIDFileHandler *getRemoteIDFileHandler() { return &m_registry; }
    QString getCoursePath() const;

    static constexpr int StatusBarMessageTimeout = 60000;
    // Shows the message in the status bar for `timeoutMs`, the detail in the
    // status label, and paints both at once.
    void updateStatusBar(const QString &message, const QString &labelText, int timeoutMs);
    QString statusBarMessage() const;
    QString statusLabelText() const;
    // The application identity the registration search reads its version from.
    void setTallyoVariables(TallyoVariables *variables) { m_variables = variables; }
    TallyoVariables *getTallyoVariables() const { return m_variables; }

    bool getUploadAbsentAsZero() const;
    bool getUploadZeroAsZero() const;

    // Appends to the current course's "RemoteID.csv" the pairs (remote ID
    // without "#" to student key) whose ID is not registered yet, student keys
    // in lower case. Pairs the registry cannot hold are left out, so one odd
    // pair does not cost the others their registration.
    void ifNotExistingThenAppendRemoteID(const QMap<QString, QString> &pairs);

    // Remote IDs of the course's sessions that belong to no roster student,
    // each with its leading "#": shorter than 36 characters, then the rest.
    QList<QString> unregisteredRemoteIDList;
    QList<QString> unregisteredCloudIDList;

    // Official student ID (lower case) to the LMS's internal user ID, and back.
    static QMap<QString, QString> studentOfficialIDToInternalIDMap;
    static QMap<QString, QString> studentInternalIDToOfficialIDMap;

private:
    void refillIdMaps(const QString &coursePath, unsigned int lmsType);
    // Session participants registered to no roster student and not loaned.
    void findUnregisteredIds(const QString &coursePath);
    void fillTable();

    TallyoSettings *m_settings = nullptr;
    QTableWidget *m_table = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusLabel = nullptr;
    TallyoVariables *m_variables = nullptr;
    RemoteIDFileHandler m_registry;
    QList<LMSEntry> m_roster;
};
