#pragma once

#include "platform/firstshowposition.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

#include <memory>

namespace Ui {
class UploadSessionData;
}
class ActionList;
class DLExportData;
class GradebookUploadSource;
class GradebookWindow;
class MultipleClickersWarning;
class QTableWidget;
class QTableWidgetItem;
class TallyoSettings;
class TallyoVariables;
class UploadCustomization;

// The first step of a score upload: the course's sessions, each with a check
// box. Next leads to the upload options; their Upload builds the upload
// table and emits onStartUploadingScores().
class UploadSessionData final : public QDialog
{
    Q_OBJECT
public:
    UploadSessionData(ActionList *actionList, TallyoSettings *settings, TallyoVariables *variables,
                      MultipleClickersWarning *multipleClickersWarning, GradebookWindow *gradebookWindow);
    ~UploadSessionData() override;

    // Builds the upload table from the chosen sessions and options and
    // emits onStartUploadingScores().
    void uploadButtonClicked();
    // Refills the session table; false when the course has no session.
    bool loadTableData();
    void updateTableHeader();

    QTableWidget *table() const;
    UploadCustomization *customization() const { return uploadCustomization; }

    QMap<int, QStringList> selectedSessions;
    bool includeLastName = true;
    bool includeFirstName = true;
    bool includeStudentId = true;
    bool includeRemoteId = true;
    int aggregateSessions = 0;
    int pointsChoice = 0;
    // Read by the upload flow when onStartUploadingScores() arrives.
    QMap<int, QStringList> uploadTable;
    QMap<int, QStringList> uploadSessionDetails;
    // Set by the options' Back: the next pass skips the duplicate-remote warning.
    bool returnedFromOptions = false;

signals:
    void onStartUploadingScores();

public slots:
    void displayUploadSessionDataWindow();
    void selectAllButtonClicked();
    void deSelectAllButtonClicked();
    void nextButtonClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relabelNext();
    void setAllChecked(bool checked);

    std::unique_ptr<Ui::UploadSessionData> ui;
    ActionList *actionList;
    TallyoSettings *settings;
    TallyoVariables *variables;
    MultipleClickersWarning *multipleClickersWarning;
    GradebookWindow *gradebookWindow;
    FirstShowPosition m_firstPosition;
    UploadCustomization *uploadCustomization = nullptr;
    QMap<int, QTableWidgetItem *> sessionRowItems;
    int sessionCount = 0;
    std::unique_ptr<GradebookUploadSource> m_source;
    DLExportData *exportData = nullptr;
};
