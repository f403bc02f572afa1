/*
 * Runs the gradebook's registration synchronisation as a modal dialog that handles one
 * unregistered ID at a time. displaySynchronizeWindow copies the gradebook's maps and starts the
 * walk. nextID takes the next ID, and scheduleLookup starts a single-shot timer whose timeout
 * calls downloadRegistration. downloadRegistrationDone then counts the answer, runs
 * matchRegistrations and moves on to the next ID. m_walking is shared by these steps: a failed
 * lookup, the end of the list or the dialog closing clears it, and after that late answers and
 * timeouts do nothing. When exec returns, the table is refreshed if the walk finished, and the
 * pending download is aborted if it did not.
 */
#include "gradebook/clickerids/synchronize.h"

#include "gradebook/clickerids/clsregistrationdownload.h"
#include "gradebook/clickerids/webregistration.h"
#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Cloud student IDs wait this long after the previous lookup's end.
constexpr int kCloudPacingMs = 10;

// Removes every '#': "#1A2B3C4D" becomes "1A2B3C4D". The 36-character test in scheduleLookup only
// works on the stripped form.
QString withoutHash(QString id)
{
    return id.remove(QLatin1Char('#'));
}

} // namespace

Synchronize::Synchronize(TallyoVuManager *vuManager, TallyoSettings *settings, TallyoVariables *variables,
                         GradebookWindow *gradebookWindow, Controller *controller)
    : QDialog(gradebookWindow)
    , vuManager(vuManager)
    , settings(settings)
    , variables(variables)
    , gradebookWindow(gradebookWindow)
{
    // The client is built in synchronize mode (last argument true). The dialog owns it: it is
    // deleted when it is replaced and when the dialog is destroyed.
    setRegistrationClient(new ClsRegistrationDownload(vuManager, controller, settings, variables, true));
    webRegistration = new WebRegistration(settings, this);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    buildForm();
    // The dialog is fixed at its natural size, but never smaller than 420 by 160.
    setFixedSize(sizeHint().expandedTo(QSize(420, 160)));
    timer = new QTimer(this);
    // The timer is single-shot, so each timeout starts exactly one lookup. nextID starts it again
    // for the next ID.
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &Synchronize::timerTimeOut);
    // Closing the dialog, however it happens, ends the walk.
    connect(this, &QDialog::finished, this, [this] { stopWalk(); });
}

Synchronize::~Synchronize()
{
    delete registrationDownload;
}

// Deleting the old client first also removes its connection to downloadRegistrationDone. On the
// first call the pointer is null and delete does nothing.
void Synchronize::setRegistrationClient(ClsRegistrationDownload *client)
{
    delete registrationDownload;
    registrationDownload = client;
    connect(registrationDownload, &ClsRegistrationDownload::downloadRegistrationDone, this,
            &Synchronize::downloadRegistrationDone);
}

void Synchronize::buildForm()
{
    setObjectName(QStringLiteral("Synchronize"));
    setWindowTitle(tr("Synchronize"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    m_label = new QLabel(tr("Synchronizing student Tallyo remote and Tallyo NIMBO registrations..."), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_studentDone = new QLabel(this);
    m_studentDone->setObjectName(QStringLiteral("studentDone"));
    m_studentDone->setAlignment(Qt::AlignCenter);
    m_studentDone->setTextFormat(Qt::PlainText);
    // The box has only a Cancel button, which rejects and closes the dialog. syncComplete renames
    // it to "Close" but it still closes through reject.
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_label);
    layout->addWidget(m_progressBar);
    layout->addWidget(m_studentDone);
    layout->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(m_buttonBox);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();
}

void Synchronize::setProgress()
{
    m_progressBar->setValue(currentStudent);
    m_studentDone->setText(tr("Student %1 of %2").arg(currentStudent).arg(totalStudents));
}

void Synchronize::displaySynchronizeWindow()
{
    // This is set before the roster check, so the client stays in synchronize mode even when the
    // method returns early. In that mode only courseRosterReceived passes roster replies on.
    registrationDownload->m_forSynchronize = true;
    if (!gradebookWindow || !gradebookWindow->checkRosterFile())
        return;
    // These copies are taken once per run. writeRegistration does not update clickerIDMap, so an
    // ID registered earlier in the same walk is still absent from it.
    studentIDsByName = gradebookWindow->getStudentFirstLastNameToStudentIDListMap();
    firstNameMap = gradebookWindow->getStudentFirstNameMap();
    lastNameMap = gradebookWindow->getStudentLastNameMap();
    clickerIDMap = gradebookWindow->getClickerIDMap();
    unregisteredList = gradebookWindow->getUniqueUnRegisteredList();
    studentInfoMap = gradebookWindow->getStudentInfo();

    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    currentStudent = 0;
    updatedRecords = 0;
    totalStudents = unregisteredList.size();
    m_progressBar->setRange(0, totalStudents);
    setProgress();
    walkList = unregisteredList;
    walkPosition = 0;
    // ignoreAll is reset on every run, so a choice to ignore all matches lasts for one walk only.
    webRegistration->ignoreAll = false;
    syncCompleted = false;

    // With no unregistered IDs the dialog opens straight away on the completion message with 0
    // updated. It returns after exec, without refreshing the table and without aborting.
    if (walkList.isEmpty()) {
        syncComplete();
        exec();
        return;
    }
    m_label->setVisible(true);
    m_progressBar->setVisible(true);
    // Drops any roster cached by an earlier run, so this walk does not use stale cloud
    // enrollments.
    registrationDownload->clearOldEnrollmentForClass();
    m_walking = true;
    // nextID only schedules the first lookup. Every lookup runs inside exec's event loop, and exec
    // returns when the dialog closes.
    nextID();
    exec();
    // syncCompleted is true only if the last ID was handled. Closing early, or after a failed
    // lookup, leads to abortDownload.
    if (syncCompleted)
        gradebookWindow->updateTableData();
    else
        registrationDownload->abortDownload();
}

// Every lookup starts from the event loop, never from inside the handler of
// the previous one, so a walk of IDs answered at once stays flat.
void Synchronize::nextID()
{
    currentID = withoutHash(walkList.at(walkPosition));
    // walkPosition now points past the ID just taken, so when walkPosition >= walkList.size() in
    // downloadRegistrationDone the last ID has been handled.
    ++walkPosition;
    syncCompleted = false;
    scheduleLookup();
}

void Synchronize::scheduleLookup()
{
    // 36-character IDs (cloud student IDs) wait kCloudPacingMs and all others wait 0 ms. Both
    // kinds still start from the event loop.
    timer->start(currentID.size() == 36 ? kCloudPacingMs : 0);
}

void Synchronize::timerTimeOut()
{
    timer->stop();
    // A timeout that fires after stopWalk starts no lookup.
    if (m_walking)
        registrationDownload->downloadRegistration(currentID);
}

void Synchronize::stopWalk()
{
    m_walking = false;
    timer->stop();
}

void Synchronize::downloadRegistrationDone(int result)
{
    if (!m_walking)
        return; // an answer that arrives after the dialog closed
    // A non-zero result stops the walk and shows a warning. The dialog stays open, and
    // syncCompleted stays false, so closing it then calls abortDownload.
    if (result != 0) {
        m_walking = false;
        QMessageBox box(QMessageBox::Warning, tr("Synchronize"),
                        tr("Failed to get student registration for Tallyo ID %1.").arg(currentID), QMessageBox::Ok,
                        this, Qt::Sheet);
        box.exec();
        return;
    }
    ++currentStudent;
    setProgress();
    // Lets the progress bar repaint. User input is held back until later, so a click cannot act
    // halfway through this step.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    matchRegistrations();
    // matchRegistrations can show the matching dialog. If the walk was stopped meanwhile, no
    // further ID is taken.
    if (!m_walking)
        return;
    if (walkPosition >= walkList.size()) {
        m_walking = false;
        syncComplete();
        syncCompleted = true;
        return;
    }
    nextID();
}

// Three passes run in order of priority, and the first row that qualifies in any pass ends the
// match. Pass one uses a student ID found in studentInfoMap. Pass two uses the full name "first
// last" found in studentIDsByName: one owner is registered directly, and several owners go to the
// instructor. Pass three uses a first name or a last name known on its own, and always asks the
// instructor. Example: a row with blank student ID and the names "Ann" and "Lee" skips pass one
// and is looked up as "ann lee" in pass two.
void Synchronize::matchRegistrations()
{
    const QStringList clickers = registrationDownload->getClickerIDList();
    const QStringList studentIds = registrationDownload->getStudentIDList();
    const QStringList lastNames = registrationDownload->getStudentLastNameList();
    const QStringList firstNames = registrationDownload->getStudentFirstNameList();
    const int count = clickers.size();
    // value(i) gives an empty string for an index a list lacks, so a shorter list gives blank
    // names and does not read out of range.
    const auto fullName = [&](int i) { return firstNames.value(i) + QLatin1Char(' ') + lastNames.value(i); };

    for (int i = 0; i < count; ++i) {
        const QString s = studentIds.value(i);
        // Keys are compared in lowercase. Blank student IDs are skipped, so a record of four empty
        // fields falls through all three passes without a match.
        if (s.trimmed().isEmpty() || !studentInfoMap.contains(s.toLower()))
            continue;
        const QString c = clickers.at(i).toUpper();
        if (!clickerIDMap.contains(c))
            writeRegistration(c, s.toLower());
        // The pass ends at the first known student, even when that remote is already registered
        // and nothing is written.
        return;
    }
    for (int i = 0; i < count; ++i) {
        const QString n = fullName(i);
        if (n.trimmed().isEmpty() || !studentIDsByName.contains(n.toLower()))
            continue;
        const QString c = clickers.at(i).toUpper();
        const QStringList ids = studentIDsByName.value(n.toLower());
        if (ids.size() == 1) {
            if (!clickerIDMap.contains(c))
                writeRegistration(c, ids.first());
        } else if (ids.size() > 1 && !webRegistration->ignoreAll) {
            // The registration is written with the remote ID and student that the matching dialog
            // reports back, not with c and s.
            webRegistration->displayWebRegistrationUI(c, studentIds.value(i), lastNames.value(i), firstNames.value(i));
            const QString remote = webRegistration->remoteID.toUpper();
            if (webRegistration->studentMatched && !clickerIDMap.contains(remote))
                writeRegistration(remote, webRegistration->matchedStudentID.toLower());
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        const QString n = fullName(i);
        if (n.trimmed().isEmpty())
            continue;
        // Either a known first name or a known last name is enough for this pass; both are not
        // needed.
        if (!firstNameMap.contains(firstNames.value(i).toLower())
            && !lastNameMap.contains(lastNames.value(i).toLower()))
            continue;
        if (webRegistration->ignoreAll)
            return;
        const QString c = clickers.at(i).toUpper();
        webRegistration->displayWebRegistrationUI(c, studentIds.value(i), lastNames.value(i), firstNames.value(i));
        if (!webRegistration->studentMatched)
            return;
        const QString remote = webRegistration->remoteID.toUpper();
        const QString student = webRegistration->matchedStudentID.toLower();
        // The write is skipped only when the remote is already registered to this same student. A
        // remote registered to another student is written again with the chosen one.
        const bool sameOwner = clickerIDMap.contains(remote) && clickerIDMap.value(remote).toLower() == student;
        if (!sameOwner)
            writeRegistration(remote, student);
        return;
    }
}

bool Synchronize::writeRegistration(const QString &remoteID, const QString &studentID)
{
    // Only a registration the registry took counts as updated.
    if (!gradebookWindow->updateRemoteIDFile(remoteID, studentID)) {
        TYO7_DEBUG() << "registration not written:" << remoteID << studentID;
        return false;
    }
    ++updatedRecords;
    return true;
}

void Synchronize::syncComplete()
{
    m_label->setVisible(false);
    m_progressBar->setVisible(false);
    // Reads, for example, "Synchronization complete. 3 records were updated." The two translated
    // phrases are kept apart, with the count placed between them.
    m_studentDone->setText(QStringLiteral("%1 %2 %3")
                               .arg(tr("Synchronization complete."))
                               .arg(updatedRecords)
                               .arg(tr("records were updated.")));
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Close"));
}
