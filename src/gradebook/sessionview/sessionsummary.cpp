/*
 * Runs the Session Summary dialog over one session of a lecture collection: the Form lays out
 * eight caption rows beside value labels and a name editor, and the constructor fills them when
 * the index is valid. Delete Session passes through a confirmation box, a server delete when the
 * session has a UUID, then a local delete that flags a gradebook refresh and closes the dialog.
 * Renames are applied separately by setNewSessionName, which compares the field with the last name
 * stored.
 */
#include "gradebook/sessionview/sessionsummary.h"

#include "core/controller.h"
#include "core/errresp.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/sessionview/sessionviewwindow.h"
#include "platform/error.h"
#include "platform/loghandlers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

struct SessionSummary::Form
{
    QVBoxLayout *verticalLayout = nullptr;
    QGridLayout *gridLayout = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    // Captions in row order 0 to 7, matching the values array in setupUi and the texts array in
    // retranslateUi.
    QLabel *captions[8] = {};
    QLabel *courseTitle = nullptr;
    QLineEdit *sessionName = nullptr;
    QLabel *nmberOfStudents = nullptr;
    QLabel *numberOfQuestions = nullptr;
    QLabel *sessionDate = nullptr;
    QLabel *sessionTime = nullptr;
    QLabel *classAverage = nullptr;
    QLabel *totalPointsAvail = nullptr;
    QPushButton *deleteSession = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    QLabel *valueLabel(QDialog *dialog, const char *name)
    {
        auto *label = new QLabel(QStringLiteral("TextLabel"), dialog);
        label->setObjectName(QString::fromLatin1(name));
        // Names come from session files: shown as text, never as markup.
        label->setTextFormat(Qt::PlainText);
        return label;
    }

    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("SessionSummary"));
        verticalLayout = new QVBoxLayout(dialog);
        gridLayout = new QGridLayout;
        static const char *const names[] = {"label", "label_2", "label_3", "label_4",
                                            "label_5", "label_6", "label_7", "label_8"};
        for (int row = 0; row < 8; ++row) {
            captions[row] = new QLabel(dialog);
            captions[row]->setObjectName(QString::fromLatin1(names[row]));
            captions[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gridLayout->addWidget(captions[row], row, 0);
        }
        courseTitle = valueLabel(dialog, "courseTitle");
        sessionName = new QLineEdit(dialog);
        sessionName->setObjectName(QStringLiteral("sessionName"));
        sessionName->setMinimumWidth(220);
        nmberOfStudents = valueLabel(dialog, "nmberOfStudents");
        numberOfQuestions = valueLabel(dialog, "numberOfQuestions");
        sessionDate = valueLabel(dialog, "sessionDate");
        sessionTime = valueLabel(dialog, "sessionTime");
        classAverage = valueLabel(dialog, "classAverage");
        totalPointsAvail = valueLabel(dialog, "totalPointsAvail");
        // Same order as the captions: entry i goes beside caption i, so the values, names and
        // texts arrays have to change together.
        QWidget *values[] = {courseTitle, sessionName, nmberOfStudents, numberOfQuestions,
                             sessionDate, sessionTime, classAverage, totalPointsAvail};
        for (int row = 0; row < 8; ++row)
            gridLayout->addWidget(values[row], row, 1);
        verticalLayout->addLayout(gridLayout);
        verticalLayout->addStretch();
        horizontalLayout = new QHBoxLayout;
        deleteSession = new QPushButton(dialog);
        deleteSession->setObjectName(QStringLiteral("deleteSession"));
        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setCenterButtons(false);
        // Stretches on both sides center the Delete button and the button box as one group.
        horizontalLayout->addStretch();
        horizontalLayout->addWidget(deleteSession);
        horizontalLayout->addWidget(buttonBox);
        horizontalLayout->addStretch();
        verticalLayout->addLayout(horizontalLayout);
        // Ok, relabelled Done, accepts and Cancel rejects; the dialog never applies the name
        // itself.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(SessionSummary::tr("Session Summary"));
        const QString texts[] = {SessionSummary::tr("Course Title:"),       SessionSummary::tr("Session Name:"),
                                 SessionSummary::tr("Number of Students:"), SessionSummary::tr("Number of Questions:"),
                                 SessionSummary::tr("Session Date:"),       SessionSummary::tr("Session Time:"),
                                 SessionSummary::tr("Class Average:"),      SessionSummary::tr("Total Points Available:")};
        for (int row = 0; row < 8; ++row)
            captions[row]->setText(texts[row]);
        deleteSession->setText(SessionSummary::tr("Delete Session"));
    }
};

// needUpdate seeds mainWinNeedsUpdate, so a refresh the caller already owes is still reported
// after the dialog closes.
SessionSummary::SessionSummary(Controller *hub, QString name, TallyoSettings *settingsStore, clsLectures *list,
                               int index, bool needUpdate, SessionViewWindow *parent)
    : QDialog(parent)
    , ui(new Form)
    , controller(hub)
    , courseName(std::move(name))
    , settings(settingsStore)
    , lectures(list)
    , sessionIndex(index)
    , mainWinNeedsUpdate(needUpdate)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    ui->setupUi(this);
    // A missing collection or an index outside sessions leaves every value label at "TextLabel"
    // and appliedSessionName empty.
    clsSession *session = lectures && index >= 0 && index < lectures->sessions.size() ? lectures->sessions.at(index)
                                                                                      : nullptr;
    if (session) {
        const QLocale locale;
        const double possible = session->getPointsPossible();
        ui->courseTitle->setText(courseName);
        // appliedSessionName records the shown name, so setNewSessionName can tell an edit from
        // the stored value.
        appliedSessionName = session->getSessionName();
        ui->sessionName->setText(appliedSessionName);
        ui->nmberOfStudents->setText(QString::number(session->numberOfStudents()));
        session->processQuestionInfo();
        ui->numberOfQuestions->setText(QString::number(session->getPollCount()));
        ui->sessionDate->setText(clsSession::trMyShortDate(session->getSessionDateyyyymmdd(), QLocale::ShortFormat));
        ui->sessionTime->setText(session->getSessionTime());
        // Only getSessionAverage's return value is shown; performance and participation are passed
        // but never displayed.
        double performance = 0.0;
        double participation = 0.0;
        // The default locale with two decimals: 87.456 shows as "87.46" in English, "87,46" in
        // German.
        ui->classAverage->setText(locale.toString(session->getSessionAverage(performance, participation), 'f', 2));
        ui->totalPointsAvail->setText(locale.toString(possible, 'f', 2));
    }
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Done"));
    // adjustSize then setFixedSize fixes the dialog at the size its filled contents ask for, so a
    // long name widens it at open but the user cannot resize it.
    adjustSize();
    setFixedSize(size());
    connect(ui->deleteSession, &QPushButton::clicked, this, &SessionSummary::deleteButtonClicked);
}

SessionSummary::~SessionSummary()
{
    delete ui;
}

bool SessionSummary::setNewSessionName()
{
    const QString text = ui->sessionName->text();
    // An unchanged field returns false without touching the file, including an empty field when no
    // session was found.
    if (text == appliedSessionName)
        return false;
    if (!lectures || sessionIndex < 0 || sessionIndex >= lectures->sessions.size())
        return false;
    clsSession *session = lectures->sessions.at(sessionIndex);
    // On a failed write the error box opens over the parent and appliedSessionName keeps the old
    // name, so a later call retries the same text.
    if (!session->setSessionName(text)) {
        SessionViewWindow::reportFileError(parentWidget(), session);
        return false;
    }
    // With the stored name recorded, a second call with the same text returns false.
    appliedSessionName = text;
    return true;
}

bool SessionSummary::sendDeleteSession(QUuid sessionUuid, ErrResp &errResp)
{
    TYO7_DEBUG() << "sessionUuid = " << sessionUuid;
    // Returns true with or without a controller and whatever errResp holds; the outcome is only in
    // errResp.
    if (controller)
        controller->sendDeleteSession(sessionUuid, errResp);
    return true;
}

// icon is a QMessageBox::Icon passed as int. A question box offers Delete and Cancel, any other
// only OK; accepted, when given, is true only if Delete was clicked, so Cancel or closing the box
// counts as no.
void SessionSummary::showBox(int icon, const QString &text, bool question, bool *accepted)
{
    QMessageBox box(QMessageBox::Icon(icon), tr("Delete Session"), text, QMessageBox::NoButton, this);
    // Sheet plus window modality attach the box to this dialog where the platform supports sheets,
    // as on macOS.
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    QPushButton *accept = question ? box.addButton(tr("Delete"), QMessageBox::AcceptRole) : nullptr;
    box.addButton(question ? tr("Cancel") : tr("OK"), QMessageBox::RejectRole);
    box.exec();
    if (accepted)
        *accepted = accept && box.clickedButton() == accept;
}

void SessionSummary::deleteButtonClicked()
{
    // Without a valid session the button does nothing, not even the confirmation box.
    if (!lectures || sessionIndex < 0 || sessionIndex >= lectures->sessions.size())
        return;
    bool confirmed = false;
    showBox(QMessageBox::Question, tr("Are you sure you want to delete this session?"), true, &confirmed);
    if (!confirmed)
        return;
    const QUuid uuid = lectures->sessions.at(sessionIndex)->getSessionUuid();
    // A null UUID skips the server request and goes straight to the local delete.
    if (!uuid.isNull()) {
        ErrResp errResp;
        // The wait cursor covers the blocking server call and is restored before any box opens.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (controller)
            controller->sendDeleteSession(uuid, errResp);
        QApplication::restoreOverrideCursor();
        TYO7_DEBUG() << "errResp.errStr = " << errResp.errStr;
        // A server failure stops here, so the local file is not deleted while the server copy
        // remains.
        if (errResp.bErr) {
            showBox(QMessageBox::Warning,
                    tr("Could not connect to NIMBO. Please ensure you have an internet connection and try again. "
                       "Your session will not be deleted."),
                    false, nullptr);
            return;
        }
    }
    deleteLocally();
}

// Relies on lectures being set and sessionIndex in range, as deleteButtonClicked checks before
// calling it.
void SessionSummary::deleteLocally()
{
    if (!lectures->deleteSession(sessionIndex)) {
        // The file keeps its name, so the session stays in the gradebook:
        // say so instead of closing as if it were gone.
        Error::report(this, tr("Error writing to disk"), tr("The session file could not be marked deleted."),
                      lectures->classFolderPath);
        return;
    }
    // Set only on success, so the caller refreshes the gradebook after the dialog closes.
    mainWinNeedsUpdate = true;
    close();
}
