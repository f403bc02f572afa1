// The loan dialog's Save: the entry check, the registry and session-loan
// checks, and what each outcome writes.

#include "rollcall/loanclicker.h"
#include "ui_loanclicker.h"

#include "platform/error.h"
#include "platform/loghandlers.h"
#include "rollcall/carddata.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

// The registry check decides what happens. For a term registration, Add appends, Replace deletes
// the other student's entry and then appends, and CloseUnchanged writes nothing. For a session
// loan, Add checks the session loans before recording one, and Replace deletes the other student's
// term registration and then records the loan. KeepOpen or a failed write shows the dialog again
// with its fields kept. Every other path ends in reject(), which also stops capture.
void LoanClicker::saveClicked()
{
    if (!validateDataEntry()) {
        keepOpen();
        return;
    }
    const QString course = m_settings->getCurrentCoursePath();
    // Registry lookups and writes use the lower-cased student ID.
    const QString studentKey = m_studentID.toLower();
    const int registry = validateAgainstRemoteIDCsvFile();
    if (registry == KeepOpen) {
        keepOpen();
        return;
    }
    if (m_ui->permanentRadioButton->isChecked()) {
        bool written = true;
        if (registry == Add)
            written = m_registry->appendRemoteID(course, m_remoteID, studentKey);
        else if (registry == Replace)
            written = m_registry->deleteExistingRemoteIDAndAppendNewRemoteID(course, m_remoteID, studentKey);
        if (!written) {
            reportWriteFailure();
            keepOpen();
            return;
        }
        reject();
        return;
    }
    // The remote is not registered to anyone, so only the session loans can conflict.
    if (registry == Add) {
        const int loan = validateAgainstTemporaryRegistrationMap();
        if (loan == KeepOpen) {
            keepOpen();
            return;
        }
        // CloseUnchanged leaves the map as it is and just closes.
        if (loan == Add || loan == Replace)
            updateTemporaryRemoteID();
    } else if (registry == Replace) {
        // The remote is registered to another student. That registration is deleted first, and the
        // loan is recorded only if the delete succeeds.
        if (!m_registry->deleteExistingRemoteID(course, m_remoteID, studentKey)) {
            reportWriteFailure();
            keepOpen();
            return;
        }
        // This path does not consult the session map; the insert replaces any session loan already
        // held for this remote.
        updateTemporaryRemoteID();
    }
    reject();
}

void LoanClicker::keepOpen()
{
    // accept() has already hidden the dialog, so it is shown again with the entries untouched.
    show();
    activateWindow();
}

void LoanClicker::reportWriteFailure()
{
    const QString course = m_settings->getCurrentCoursePath();
    TYO7_DEBUG() << "loan not saved: registry write failed" << course;
    Error::report(this, tr("Error writing to disk"), tr("Unable to save the remote ID registration."),
                  RemoteIDFileHandler::filePath(course));
}

bool LoanClicker::validateDataEntry()
{
    // Upper-cased so "ab12cd34" and "AB12CD34" become the same key in the session map and the
    // registry.
    m_remoteID = m_ui->remoteIDLineEdit->text().toUpper();
    m_student = m_ui->studentComboBox->currentText();
    const int index = m_ui->studentComboBox->currentIndex();
    // An index of -1 (no pick) or one past the records falls back to parsing the combo text.
    if (index >= 0 && index < m_entries.size()) {
        // The roster record, not the list text: names may hold commas and parentheses.
        const LMSEntry &entry = m_entries.at(index);
        m_firstName = entry.name;
        m_surname = entry.surname;
        m_studentID = entry.nickname;
    } else {
        updateStudentInfo(m_student);
    }
    m_fullName = m_firstName + QLatin1Char(' ') + m_surname;
    // The checks run in the order blank, checksum, student; only the first failure is shown.
    if (m_remoteID.isEmpty()) {
        showMessage(tr("Remote ID cannot be blank"), QString(),
                    tr("You must enter a remote ID to assign a clicker."), false);
        return false;
    }
    if (!validateRemoteID(m_remoteID)) {
        showMessage(tr("Invalid Remote ID"), QString(),
                    tr("You must enter a valid remote ID to assign a clicker. Remote IDs only contain characters "
                       "A-F and 0-9."),
                    false);
        return false;
    }
    if (m_student.isEmpty()) {
        showMessage(tr("No Student selected\t\t"), QString(), tr("You must select a student to assign a clicker."),
                    false);
        return false;
    }
    return true;
}

QString LoanClicker::durationPhrase() const
{
    return m_ui->permanentRadioButton->isChecked() ? tr("the term.") : tr("this session.");
}

QString LoanClicker::holderLine(const QString &firstName, const QString &surname, const QString &remote)
{
    return firstName + QLatin1Char(' ') + surname + QStringLiteral(" (#") + remote + QLatin1Char(')');
}

// Asks about the chosen student's registered remotes; `assigned` is the
// result when the instructor agrees.
int LoanClicker::confirmStudentRemotes(int assigned)
{
    QStringList remotes;
    // With no registered remote, or a failed lookup, the outcome passes through unchanged.
    // Otherwise only the first remote is shown.
    if (!m_registry->checkStudentAlreadyHasRemote(m_studentID.toLower(), remotes) || remotes.isEmpty())
        return assigned;
    const bool assign = showMessage(
        tr("The student you selected already has a registered remote:"),
        holderLine(m_firstName, m_surname, remotes.first()),
        tr("Assigning remote #%1 will allow this student to use either remote for %2").arg(m_remoteID, durationPhrase()),
        true);
    // Cancel or closing the box keeps the dialog open.
    return assign ? assigned : KeepOpen;
}

int LoanClicker::validateAgainstRemoteIDCsvFile()
{
    const QString course = m_settings->getCurrentCoursePath();
    // The registry is reloaded from the course file on each Save, so the checks see the file as it
    // is now.
    m_registry->clearRemoteIDData();
    m_registry->loadRegisteredStudents(course);
    bool sameStudent = false;
    CardData owner;
    const bool registered = m_registry->checkAlreadyRegistered(m_remoteID, m_studentID.toLower(), sameStudent, owner);
    if (!registered)
        return confirmStudentRemotes(Add);
    if (sameStudent) {
        showMessage(tr("The remote ID you entered is already assigned to the selected student:"),
                    holderLine(m_firstName, m_surname, m_remoteID), tr("There are no changes to save."), false);
        // The same student already holds this remote, so nothing is written in either mode.
        return CloseUnchanged;
    }
    const bool assign = showMessage(tr("The remote ID you entered is already assigned to another student:"),
                                    holderLine(owner.getName(), owner.getSurname(), m_remoteID),
                                    tr("Assigning this remote to %1 will delete the existing registration.")
                                        .arg(m_fullName),
                                    true);
    if (!assign)
        return KeepOpen;
    // Taking the remote from another student still goes through the check on the chosen student's
    // own remotes.
    return confirmStudentRemotes(Replace);
}

int LoanClicker::validateAgainstTemporaryRegistrationMap()
{
    // Keyed by the upper-cased remote ID that validateDataEntry stored.
    const auto loan = m_temporaryRemoteIDMap.constFind(m_remoteID);
    if (loan == m_temporaryRemoteIDMap.constEnd())
        return Add;
    // Case-insensitive because the registry side works with lower-cased IDs.
    if (loan->studentID.compare(m_studentID, Qt::CaseInsensitive) != 0) {
        const bool assign = showMessage(tr("The remote ID you entered is already assigned to another student:"),
                                        holderLine(loan->firstName, loan->surname, m_remoteID),
                                        tr("Assigning this remote to %1 will delete the existing registration.")
                                            .arg(m_fullName),
                                        true);
        return assign ? Replace : KeepOpen;
    }
    showMessage(tr("The remote ID you entered is already assigned to the selected student:"),
                holderLine(m_firstName, m_surname, m_remoteID), tr("There are no changes to save."), false);
    return CloseUnchanged;
}

void LoanClicker::updateTemporaryRemoteID()
{
    // insert replaces any loan already recorded for this remote.
    m_temporaryRemoteIDMap.insert(m_remoteID, StudentInfo{m_student, m_firstName, m_surname, m_studentID});
}

bool LoanClicker::getRemoteIDTemporaryRegistered(const QString &remoteId, QString &student)
{
    // Cleared first, so a false result always leaves student empty.
    student = QString();
    const auto loan = m_temporaryRemoteIDMap.constFind(remoteId);
    // A loan made in this session takes precedence over a resumed loan for the same remote.
    if (loan != m_temporaryRemoteIDMap.constEnd()) {
        student = loan->studentID;
        return true;
    }
    const auto resumed = m_resumedLoanMap.constFind(remoteId);
    if (resumed != m_resumedLoanMap.constEnd()) {
        student = *resumed;
        return true;
    }
    return false;
}

void LoanClicker::clearRemoteIDTemporaryRegistrationIfNewSession()
{
    // The resume flag serves one session start: the next start clears the loans unless
    // setResumeSessionFlag sets the flag again.
    if (!m_resumeSessionFlag) {
        m_temporaryRemoteIDMap.clear();
        m_resumedLoanMap.clear();
    }
    m_resumeSessionFlag = false;
}

void LoanClicker::setResumeSessionFlag(bool resumed, const QMap<QString, QString> &loans)
{
    m_resumeSessionFlag = resumed;
    m_resumedLoanMap.clear();
    m_resumedLoanMap = loans;
}

bool LoanClicker::showMessage(const QString &text, const QString &holder, const QString &explanation,
                              bool offerAssign)
{
    QMessageBox box(this);
    // m_title holds English; it is translated when each box is built.
    box.setWindowTitle(tr(qPrintable(m_title)));
    box.setIcon(QMessageBox::Warning);
    box.setWindowFlags(Qt::Sheet);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // With a holder the text reads, for example, "N S (#AB12CD34)", a blank line, then the
    // explanation.
    box.setInformativeText(holder.isEmpty() ? explanation : QStringLiteral("%1\n\n%2").arg(holder, explanation));
    // Names come from the roster: never read them as markup.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    QPushButton *assign = nullptr;
    if (offerAssign) {
        assign = box.addButton(tr("Assign"), QMessageBox::AcceptRole);
        box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.exec();
    // Boxes without Assign always return false; otherwise only a click on Assign returns true.
    return assign && box.clickedButton() == assign;
}
