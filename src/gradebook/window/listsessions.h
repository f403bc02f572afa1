/*
 * Declares the session picker dialog: the settings, the parent gradebook window and the export
 * table builder come in through the constructor, and the result leaves through the public
 * lastAction and selectedSessions fields once exec() returns. selectedSessions is replaced at each
 * Next click, and both fields keep their last values between runs.
 */
#pragma once

#include "gradebook/window/exportsessionservices.h"
#include "platform/firstshowposition.h"

#include <QDialog>

class GradebookWindow;
class SessionCheckListForm;
class TallyoSettings;
class TallyoVariables;

// The session picker of the gradebook's reports. The caller takes the keys
// of selectedSessions when lastAction reads "nextButtonClicked".
class ListSessions final : public QDialog
{
    Q_OBJECT
public:
    ListSessions(TallyoSettings *settings, TallyoVariables *variables, GradebookWindow *window,
                 IExportTableBuilder *exportData);
    ~ListSessions() override;

    bool loadTableData();
    SessionCheckListForm *form() const { return m_form; }

    QString lastAction;
    SelectedSessions selectedSessions;

public slots:
    void displayListSessionsWindow();
    void selectAllButtonClicked();
    void deSelectAllButtonClicked();
    void nextButtonClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    TallyoSettings *m_settings;
    TallyoVariables *m_variables;
    GradebookWindow *m_window;
    IExportTableBuilder *m_exportData;
    SessionCheckListForm *m_form;
    FirstShowPosition m_firstPosition;
};
