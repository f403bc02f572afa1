#pragma once

#include "gradebook/window/exportsessionservices.h"
#include "platform/firstshowposition.h"

#include <QDialog>

#include <functional>

class ActionList;
class GradebookWindow;
class MultipleClickersWarning;
class SessionCheckListForm;
class TallyoSettings;
class TallyoVariables;

// The first step of the score export: the course's sessions with a check
// box each. The export options and the file writing come from the score
// export services; until they are given, the list leads nowhere further.
class ExportSessionData final : public QDialog
{
    Q_OBJECT
public:
    ExportSessionData(ActionList *actionList, TallyoSettings *settings, TallyoVariables *variables,
                      MultipleClickersWarning *warning, GradebookWindow *window);
    ~ExportSessionData() override;

    void setExportServices(const ExportSessionServices &services) { m_services = services; }
    // Asks for the export file; tests replace the file dialog.
    void setFileChooser(std::function<QString(QWidget *, const QString &)> chooser) { m_chooser = std::move(chooser); }

    bool loadTableData();
    void exportButtonClicked();
    SessionCheckListForm *form() const { return m_form; }

    bool skipMultipleClickersWarning = false;
    SelectedSessions selectedSessions;
    ExportChoices choices;

public slots:
    void displayExportSessionDataWindow();
    void selectAllButtonClicked();
    void deSelectAllButtonClicked();
    void nextButtonClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    bool writeExport(const QString &path, unsigned type);

    ActionList *m_actionList;
    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    MultipleClickersWarning *m_warning;
    GradebookWindow *m_window;
    SessionCheckListForm *m_form;
    ExportSessionServices m_services;
    std::function<QString(QWidget *, const QString &)> m_chooser;
    FirstShowPosition m_firstPosition;
};
