/*
 * Lets the user choose between uploading each session or an aggregate, and which points to send,
 * between the session picker and the upload. Radio clicks update two stored choices, and
 * getUserInputs hands them back. Upload passes control to the picker's uploadButtonClicked. Back
 * flags the picker and triggers the Upload Scores action again. Cancel, Escape and the close box
 * only hide the dialog and re-enable the gradebook window.
 */
#include "lms/setup/uploadcustomization.h"

#include "core/actionlist.h"
#include "lms/setup/uploadsessiondata.h"
#include "ui_uploadcustomization.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

// The picker is the parent. A nonzero aggregate checks the aggregate button. A points value from 0
// to 3 checks the matching button; any other value checks none but is still kept and reported.
UploadCustomization::UploadCustomization(UploadSessionData *picker, ActionList *actionList, int aggregate,
                                         int points, QWidget *gradebookWindow)
    : QDialog(picker)
    , ui(std::make_unique<Ui::UploadCustomization>())
    , gradebookWindow(gradebookWindow)
    , uploadSessionData(picker)
    , actionList(actionList)
    , aggregateSessions(aggregate)
    , pointsChoice(points)
{
    ui->setupUi(this);
    // Grows the dialog to at least its size hint without shrinking it.
    resize(size().expandedTo(sizeHint()));
    (aggregate != 0 ? ui->aggregateSession : ui->eachSession)->setChecked(true);
    QRadioButton *const choices[] = {ui->totalPoints, ui->performancePoints, ui->participationPoints, ui->both};
    if (points >= 0 && points < 4)
        choices[points]->setChecked(true);
    relabelUpload();
    connect(ui->eachSession, &QRadioButton::clicked, this, &UploadCustomization::eachSessionSelected);
    connect(ui->aggregateSession, &QRadioButton::clicked, this, &UploadCustomization::aggregateSessionSelected);
    connect(ui->totalPoints, &QRadioButton::clicked, this, &UploadCustomization::totalPointsSelected);
    connect(ui->performancePoints, &QRadioButton::clicked, this, &UploadCustomization::perfPointsOnlySelected);
    connect(ui->participationPoints, &QRadioButton::clicked, this, &UploadCustomization::partPointsOnlySelected);
    connect(ui->both, &QRadioButton::clicked, this, &UploadCustomization::bothPointsSelected);
    connect(ui->backButton, &QPushButton::clicked, this, &UploadCustomization::backButtonClicked);
    connect(ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &UploadCustomization::uploadButtonClicked);
    connect(ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &UploadCustomization::cancelButtonClicked);
}

UploadCustomization::~UploadCustomization() = default;

void UploadCustomization::relabelUpload()
{
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Upload"));
}

// The four name and ID flags are always set true; only the aggregate and points choices reflect
// the dialog.
void UploadCustomization::getUserInputs(bool &lastName, bool &firstName, bool &studentId, bool &remoteId,
                                        int &aggregate, int &points) const
{
    lastName = firstName = studentId = remoteId = true;
    aggregate = aggregateSessions;
    points = pointsChoice;
}

// Values 0 to 3 below follow the order of the choices array in the constructor.
void UploadCustomization::eachSessionSelected() { aggregateSessions = 0; }
void UploadCustomization::aggregateSessionSelected() { aggregateSessions = 1; }
void UploadCustomization::totalPointsSelected() { pointsChoice = 0; }
void UploadCustomization::perfPointsOnlySelected() { pointsChoice = 1; }
void UploadCustomization::partPointsOnlySelected() { pointsChoice = 2; }
void UploadCustomization::bothPointsSelected() { pointsChoice = 3; }

// Hides rather than closes the dialog, then re-enables the gradebook window if there is one.
void UploadCustomization::leave()
{
    hide();
    if (gradebookWindow)
        gradebookWindow->setEnabled(true);
}

void UploadCustomization::uploadButtonClicked()
{
    leave();
    if (uploadSessionData)
        uploadSessionData->uploadButtonClicked();
}

void UploadCustomization::cancelButtonClicked()
{
    leave();
}

// The picker's returnedFromOptions flag is set before the Upload Scores action fires, so the
// reopened picker can tell it came back from the options.
void UploadCustomization::backButtonClicked()
{
    reject();
    leave();
    if (uploadSessionData)
        uploadSessionData->returnedFromOptions = true;
    if (actionList) {
        if (QAction *upload = actionList->action(ActionList::ActionGradebookUploadScores))
            upload->trigger();
    }
}

// Escape and the close box count as Cancel, so the gradebook is usable again.
void UploadCustomization::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelButtonClicked();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Closing runs the same steps as Cancel before Qt's default handling.
void UploadCustomization::closeEvent(QCloseEvent *event)
{
    cancelButtonClicked();
    QDialog::closeEvent(event);
}

void UploadCustomization::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Resets the form's texts, including the OK button's label, which the queued call renames
        // again.
        ui->retranslateUi(this);
        // The button box renames its standard buttons on the same event.
        QMetaObject::invokeMethod(this, [this] { relabelUpload(); }, Qt::QueuedConnection);
    }
    QDialog::changeEvent(event);
}
