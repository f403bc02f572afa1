/*
 * Declares the options step of a score upload, which the session picker creates once, with 0 for
 * both aggregate and points, and shows non-modally after its own dialog is accepted. The picker
 * reads the choices back through getUserInputs() and passes them unchanged to the upload table's
 * builder.
 */
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class UploadCustomization;
}
class ActionList;
class UploadSessionData;

// The score upload's options: one grade entry per session or one for all,
// and which points are sent. Upload hands over to the session picker.
class UploadCustomization final : public QDialog
{
    Q_OBJECT
public:
    UploadCustomization(UploadSessionData *picker, ActionList *actionList, int aggregate, int points,
                        QWidget *gradebookWindow);
    ~UploadCustomization() override;

    // Writes every choice into the caller's variables; the picker passes its own include flags,
    // aggregateSessions and pointsChoice, then hands them to DLExportData::feedUploadScores().
    void getUserInputs(bool &lastName, bool &firstName, bool &studentId, bool &remoteId, int &aggregate,
                       int &points) const;

public slots:
    void eachSessionSelected();
    void aggregateSessionSelected();
    void totalPointsSelected();
    void perfPointsOnlySelected();
    void partPointsOnlySelected();
    void bothPointsSelected();
    void backButtonClicked();
    void uploadButtonClicked();
    void cancelButtonClicked();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void leave();
    void relabelUpload();

    std::unique_ptr<Ui::UploadCustomization> ui;
    QWidget *gradebookWindow;
    UploadSessionData *uploadSessionData;
    ActionList *actionList;
    int aggregateSessions = 0;
    int pointsChoice = 0;
};
