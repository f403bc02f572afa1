#pragma once

#include "export/iexportsessiondialog.h"
#include "export/igradebookexportsource.h"
#include "gradebook/window/exportsessionservices.h"

#include <memory>

class ActionList;
class DLExportData;
class ExportCustomization;
class ExportSessionData;
class GradebookWindow;
class TallyoSettings;
class TallyoVariables;

// Plugs the score exports into the gradebook's "Export Session Data" dialog:
// the export table builder over the gradebook window's course, the export
// options dialog and the CSV writers. Lives as long as the export dialog.
class GradebookExportServices final : public IGradebookExportSource,
                                      public IExportSessionDialog,
                                      public IExportTableBuilder,
                                      public IExportOptions,
                                      public IExportCsvWriter
{
public:
    GradebookExportServices(TallyoSettings *settings, TallyoVariables *variables, ActionList *actions,
                            GradebookWindow *window, ExportSessionData *exportDialog);
    ~GradebookExportServices() override;

    ExportSessionServices services();
    DLExportData *builder() const { return m_builder; }
    ExportCustomization *customization() const { return m_customization; }

    // IGradebookExportSource: the window's data as of its last table load.
    clsLectures *exportLectures() const override;
    RemoteIDFileHandler *exportRemoteIdRegistry() const override;
    QList<LMSEntry> exportRosterRecords() const override;
    QList<QString> exportUnregisteredIds() const override;
    QMap<QString, QStringList> exportStudentClickerMap() const override;
    QString pickOneClickerIDPerStudent(const QStringList &allIds, const QStringList &distinctIds,
                                       const clsSession *session) const override;

    // IExportSessionDialog
    void exportButtonClicked() override;
    void setSkipMultipleClickersWarning(bool skip) override;

    // IExportTableBuilder
    void loadLectures() override;
    int getNumOfSessions() override;
    clsSession *getSession(int index) override;

    // IExportOptions
    void showOptions() override;
    void getUserInputs(bool &lastName, bool &firstName, bool &studentId, bool &remoteId, int &grouping,
                       int &points) override;

    // IExportCsvWriter: the one score export writer, ScoreExportWriter.
    bool writeExport(const QString &path, unsigned int lmsType, const SelectedSessions &selected,
                     const ExportChoices &choices) override;

private:
    GradebookWindow *m_window;
    ExportSessionData *m_exportDialog;
    DLExportData *m_builder;
    ExportCustomization *m_customization;
};
