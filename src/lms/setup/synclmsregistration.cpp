// The roster progress display and the registration pass that follows the
// roster download: every remote that voted but belongs to nobody is looked
// up and paired with a roster student where the answer allows.
#include "lms/setup/synclms.h"

#include "gradebook/clickerids/clsregistrationdownload.h"
#include "gradebook/clickerids/webregistration.h"
#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"
#include "ui_synclms.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>

namespace {

// Cloud student IDs are looked up this long after the previous answer.
constexpr int kCloudPacingMs = 10;
// Lookups of IDs exactly this long wait kCloudPacingMs; all others go out on the next event loop
// pass.
constexpr int kCloudIdLength = 36;

} // namespace

void SyncLMS::startedRosterDownload()
{
    ui->lblHeaderMessage->setText(tr("Downloading roster from LMS server"));
    ui->lblDetailMsg->setText(
        tr("This might take several minutes depending on the size of the roster and your connection speed."));
    ui->progressBar->setMinimum(0);
    ui->progressBar->setValue(0);
    ui->progressBar->setVisible(true);
    setButtonText(tr("Cancel"));
    // Cleared on every roster progress step, so a dismissal during the download does not reload a
    // partial roster.
    rosterProcessed = false;
}

void SyncLMS::receivedRosterData(QString pVarTotalStudents)
{
    ui->lblHeaderMessage->setText(tr("Received roster information, processing..."));
    ui->lblDetailMsg->clear();
    ui->progressBar->setMinimum(0);
    // A non-numeric total gives a maximum of 0.
    ui->progressBar->setMaximum(pVarTotalStudents.toInt());
    ui->progressBar->setVisible(true);
    rosterProcessed = false;
}

void SyncLMS::processedStudentRoster(QString pVarCurrentPage, QString pVarMaxPages, QString pVarCurrent,
                                     QString pVarMax)
{
    ui->lblHeaderMessage->setText(QStringLiteral("Received roster information, processing... - page %1 of %2")
                                      .arg(pVarCurrentPage, pVarMaxPages));
    ui->lblDetailMsg->setText(QStringLiteral("Student %1 Of %2").arg(pVarCurrent, pVarMax));
    // The same display serves the registration pass, where processRosterCompleted and
    // downloadRegistrationDone feed it lookup counts.
    ui->progressBar->setValue(pVarCurrent.toInt());
    ui->progressBar->setVisible(true);
    rosterProcessed = false;
}

void SyncLMS::CustomMessage(QString pVarHdrMessage, QString pVarMessageDetail)
{
    ui->lblHeaderMessage->setText(pVarHdrMessage);
    ui->lblDetailMsg->setText(pVarMessageDetail);
}

void SyncLMS::syncNationalRegistrationCompleted()
{
    ui->lblHeaderMessage->clear();
    ui->lblDetailMsg->setText(QStringLiteral("Student roster downloaded successfully."));
    ui->progressBar->setValue(0);
    ui->progressBar->setVisible(false);
    setButtonText(tr("Close"));
    // Marks the run complete, so dismissing the dialog now lets abortSync reload the gradebook.
    rosterProcessed = true;
}

void SyncLMS::processRosterCompleted(QList<QString> unregisteredRemoteIDList)
{
    rosterProcessed = true;
    // The counter starts at 1 for the first lookup shown. Example: four IDs set the bar maximum to
    // 4 and show "Student 1 Of 4"; an empty list finishes the pass at once.
    registrationNumber = 1;
    registrationTotal = unregisteredRemoteIDList.size();
    if (unregisteredRemoteIDList.isEmpty()) {
        registrationSyncDone = true;
        emit onSyncNationalRegistrationCompleted();
        return;
    }
    registrationSyncDone = false;
    receivedRosterData(QString::number(registrationTotal));
    processedStudentRoster(QStringLiteral("1"), QStringLiteral("1"), QString::number(registrationNumber),
                           QString::number(registrationTotal));
    // Connected to this object's own slot in the constructor, so the pass starts before this
    // returns.
    emit onSyncNationalRegistrationStarted(unregisteredRemoteIDList);
}

void SyncLMS::syncNationalRegistrationStarted(QList<QString> unregisteredRemoteIDList)
{
    TYO7_DEBUG() << "unregistered remote IDs" << unregisteredRemoteIDList;
    unregisteredRemoteIds = unregisteredRemoteIDList;
    remoteIdQueue = unregisteredRemoteIDList;
    remoteIdQueueIt = 0;
    unregisteredIds = unregisteredRemoteIDList;
    // The lookups walk pendingIds, the list from the signal, from its start.
    pendingIds = unregisteredRemoteIDList;
    pendingIdIt = 0;
    // Allows one write warning per pass; registerRemote shows it only while this is false.
    m_writeWarned = false;
    // Without a gradebook window, the pass stops here and no lookup starts.
    if (!gradebookWindow)
        return;
    // Loaded before the maps below are copied, so matching sees the current roster and
    // registrations.
    gradebookWindow->loadRosterAndRegistration();
    // With no roster file there is nothing to match against, so the pass completes at once.
    if (!gradebookWindow->checkRosterFile()) {
        registrationSyncDone = true;
        emit onSyncNationalRegistrationCompleted();
        return;
    }
    coursePath = gradebookWindow->getCurrentCoursePath();
    courseName = gradebookWindow->getCurrentCourseName();
    studentRoster = gradebookWindow->getStudentRoster();
    studentsByName = gradebookWindow->getStudentFirstLastNameToStudentIDListMap();
    firstNames = gradebookWindow->getStudentFirstNameMap();
    lastNames = gradebookWindow->getStudentLastNameMap();
    clickerIdMap = gradebookWindow->getClickerIDMap();
    // Replaced by the gradebook's list; the lookups still walk pendingIds.
    unregisteredIds = gradebookWindow->getUniqueUnRegisteredList();
    studentInfo = gradebookWindow->getStudentInfo();
    studentClickerIds = gradebookWindow->getStudentClickerIDList();
    if (registrationDownload)
        registrationDownload->clearOldEnrollmentForClass();
    // A new pass shows the matching dialog again, even if the last pass chose to ignore all.
    webRegistration->ignoreAll = false;
    // Only the first lookup starts here; each answer starts the next one.
    if (pendingIdIt < pendingIds.size())
        nextLookup(true);
}

// The first lookup of a pass goes out at once; every later one starts from
// the event loop, so IDs answered inside the call never nest.
void SyncLMS::nextLookup(bool atOnce)
{
    currentClickerId = pendingIds.at(pendingIdIt);
    // Advanced before the request, so when an answer arrives, pendingIdIt equal to
    // pendingIds.size() means it was the last ID.
    ++pendingIdIt;
    // Example: "#A1B2" is looked up as "A1B2".
    currentClickerId.remove(QLatin1Char('#'));
    registrationSyncDone = false;
    m_lookupsActive = true;
    if (atOnce) {
        if (registrationDownload)
            registrationDownload->downloadRegistration(currentClickerId);
        return;
    }
    // Single-shot; timerTimeOut sends the request unless the pass was cancelled meanwhile.
    timer->start(currentClickerId.size() == kCloudIdLength ? kCloudPacingMs : 0);
}

void SyncLMS::downloadRegistrationDone(int success)
{
    if (!m_lookupsActive)
        return; // an answer after the pass was cancelled
    // Advances once per answer, failed or not, before the result is examined.
    ++registrationNumber;
    processedStudentRoster(QStringLiteral("1"), QStringLiteral("1"), QString::number(registrationNumber),
                           QString::number(registrationTotal));
    // Any non-zero value counts as a failure.
    if (success != 0) {
        // The pass ends here; the roster is already written, so closing the
        // dialog brings it into the gradebook.
        endLookups();
        rosterProcessed = true;
        // The ID is formatted in before the catalogue lookup, and the box shows it as plain text.
        QMessageBox box(QMessageBox::Warning, tr("Synchronize"),
                        translatedWhole(QStringLiteral("Failed to get student registration for Tallyo ID %1.")
                                            .arg(currentClickerId)),
                        QMessageBox::Ok, this, Qt::Sheet);
        showAsPlainText(box);
        box.exec();
        return;
    }
    // May open a modal matching dialog, during which the instructor can dismiss this dialog and so
    // run abortSync.
    matchRegistrations();
    if (!m_lookupsActive)
        return; // cancelled while a matching dialog was open
    if (pendingIdIt >= pendingIds.size()) {
        endLookups();
        // Goes to this object's own syncNationalRegistrationCompleted, which shows the end of the
        // run.
        emit onSyncNationalRegistrationCompleted();
        return;
    }
    nextLookup(false);
}

void SyncLMS::endLookups()
{
    timer->stop();
    m_lookupsActive = false;
    registrationSyncDone = true;
}

void SyncLMS::matchRegistrations()
{
    if (!registrationDownload)
        return;
    // The answer lists are parallel: entry i of each list describes the same remote.
    const QStringList remotes = registrationDownload->getClickerIDList();
    const QStringList students = registrationDownload->getStudentIDList();
    const QStringList lastNameList = registrationDownload->getStudentLastNameList();
    const QStringList firstNameList = registrationDownload->getStudentFirstNameList();
    TYO7_DEBUG() << "registration answer" << remotes << students << lastNameList << firstNameList
                 << registrationDownload->getQueryClickerIdList();
    // The first strategy that handles an entry ends the matching, so at most one entry of an
    // answer is registered or offered.
    if (matchByStudentId(remotes, students))
        return;
    if (matchByFullName(remotes, students, lastNameList, firstNameList))
        return;
    matchByPartOfName(remotes, students, lastNameList, firstNameList);
}

bool SyncLMS::matchByStudentId(const QStringList &remotes, const QStringList &students)
{
    for (int i = 0; i < remotes.size(); ++i) {
        const QString student = students.value(i);
        // The student ID must name a roster student, compared in lowercase.
        if (student.trimmed().isEmpty() || !studentInfo.contains(student.toLower()))
            continue;
        const QString remote = remotes.at(i).toUpper();
        // An already registered remote is left as it is, even when it belongs to another student,
        // yet the entry still counts as handled.
        if (!clickerIdMap.contains(remote))
            registerRemote(remote, student.toLower());
        return true;
    }
    return false;
}

bool SyncLMS::matchByFullName(const QStringList &remotes, const QStringList &students, const QStringList &lastNameList,
                              const QStringList &firstNameList)
{
    for (int i = 0; i < remotes.size(); ++i) {
        // Example: first name "Ana" and last name "Ruiz" are looked up as "ana ruiz"; the lone
        // space from two empty names is skipped.
        const QString fullName = firstNameList.value(i) + QLatin1Char(' ') + lastNameList.value(i);
        if (fullName.trimmed().isEmpty() || !studentsByName.contains(fullName.toLower()))
            continue;
        const QString remote = remotes.at(i).toUpper();
        const QStringList ids = studentsByName.value(fullName.toLower());
        // A single student with that name is registered directly unless already paired with this
        // remote; several open the matching dialog for the instructor.
        if (ids.size() == 1) {
            if (!(clickerIdMap.contains(remote) && clickerIdMap.value(remote).toLower() == ids.first()))
                registerRemote(remote, ids.first());
        } else if (!webRegistration->ignoreAll) {
            webRegistration->displayWebRegistrationUI(remote, students.value(i), lastNameList.value(i),
                                                      firstNameList.value(i));
            registerChosenPairing();
        }
        // Returns true even when ignoreAll suppressed the dialog, so the partial-name match is not
        // tried.
        return true;
    }
    return false;
}

void SyncLMS::matchByPartOfName(const QStringList &remotes, const QStringList &students,
                                const QStringList &lastNameList, const QStringList &firstNameList)
{
    for (int i = 0; i < remotes.size(); ++i) {
        const QString fullName = firstNameList.value(i) + QLatin1Char(' ') + lastNameList.value(i);
        if (fullName.trimmed().isEmpty())
            continue;
        // Either name alone, compared in lowercase, is enough to offer the dialog.
        if (!firstNames.contains(firstNameList.value(i).toLower())
            && !lastNames.contains(lastNameList.value(i).toLower()))
            continue;
        if (!webRegistration->ignoreAll) {
            webRegistration->displayWebRegistrationUI(remotes.at(i).toUpper(), students.value(i),
                                                      lastNameList.value(i), firstNameList.value(i));
            registerChosenPairing();
        }
        return;
    }
}

void SyncLMS::registerChosenPairing()
{
    // Only a pairing confirmed in the matching dialog is written.
    if (!webRegistration->studentMatched)
        return;
    const QString remote = webRegistration->remoteID.toUpper();
    const QString student = webRegistration->matchedStudentID.toLower();
    // The same pairing already on file is not written again.
    if (clickerIdMap.contains(remote) && clickerIdMap.value(remote).toLower() == student)
        return;
    registerRemote(remote, student);
}

void SyncLMS::registerRemote(const QString &remote, const QString &student)
{
    if (gradebookWindow->updateRemoteIDFile(remote, student))
        return;
    TYO7_DEBUG() << "registration not written:" << remote << student;
    // Every failure is logged, but the instructor is warned only once per pass.
    if (m_writeWarned)
        return;
    m_writeWarned = true;
    // The course folder is shown with native separators, so the path reads as the platform writes
    // it.
    QMessageBox box(QMessageBox::Warning, tr("Synchronize"),
                    tr("The remote registrations could not be saved in \"RemoteID.csv\" of the course folder %1.")
                        .arg(QDir::toNativeSeparators(coursePath)),
                    QMessageBox::Ok, this, Qt::Sheet);
    showAsPlainText(box);
    box.exec();
}
