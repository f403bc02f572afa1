// The course's roster and registrations as the gradebook holds them.
#include "gradebook/window/gradebookwindow.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/window/gradebooktablewidgetitem.h"
#include "gradebook/window/myqprogressdialog.h"
#include "platform/loghandlers.h"
#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"

#include <QMessageBox>
#include <QSet>
#include <QSettings>
#include <QStandardItemModel>

#include <algorithm>

// Called for each roster entry in surname order. The key is the lowercased nickname, and official
// and internal IDs are mapped both ways. When the student already has remotes, they are recorded
// and, if a list is given, appended to it for later matching of unregistered IDs.
void GradebookWindow::rosterFirstPass(const LMSEntry &student, QStringList *registered)
{
    TYO7_DEBUG() << "GradebookWindow roster" << student.surname << student.name << student.nickname;
    const CardData card(student.name, student.surname, student.nickname, nullptr);
    remoteIDFileHandler->insertStudent(card);
    const QString key = student.nickname.toLower();
    m_studentCards.insert(key, card);
    studentOfficialIDToInternalIDMap.insert(key, student.internalId);
    studentInternalIDToOfficialIDMap.insert(student.internalId, key);
    QStringList remotes;
    if (remoteIDFileHandler->checkStudentAlreadyHasRemote(key, remotes)) {
        studentClickerIDList.insert(key, remotes);
        if (registered)
            registered->append(remotes);
    }
}

// Empties exactly what rosterSecondPass fills; call this before each second-pass loop.
void GradebookWindow::clearSecondPassMembers()
{
    studentFirstLastNameToStudentIDListMap.clear();
    studentFirstNameMap.clear();
    studentLastNameMap.clear();
    studentDisplayNameList.clear();
    studentLastNameList.clear();
    studentFirstNameList.clear();
    studentIDList.clear();
}

// For example, name Ann, surname Lee and nickname ALee give key "ann lee" holding "alee", and
// display "Lee, Ann (alee)". Two students with the same full name share one key and list both IDs.
void GradebookWindow::rosterSecondPass(const LMSEntry &student)
{
    TYO7_DEBUG() << "GradebookWindow roster entry" << student.surname << student.name << student.nickname;
    const QString id = student.nickname.toLower();
    studentLastNameList.append(student.surname);
    studentFirstNameList.append(student.name);
    const QString key = (student.name + QLatin1Char(' ') + student.surname).toLower();
    QStringList &ids = studentFirstLastNameToStudentIDListMap[key];
    // The check keeps a nickname from being listed twice under one name key.
    if (!ids.contains(id))
        ids.append(id);
    studentFirstNameMap.insert(student.name.toLower(), true);
    studentLastNameMap.insert(student.surname.toLower(), true);
    studentDisplayNameList.append(student.surname + QStringLiteral(", ") + student.name + QStringLiteral(" (") + id
                                  + QLatin1Char(')'));
    studentIDList.append(id);
}

// Repeats the roster steps of the table load without sessions or rows. Returns false only when a
// running load is being stopped.
bool GradebookWindow::loadRosterAndRegistration()
{
    const unsigned type = m_settings ? m_settings->getLMSType() : 1;
    const QString coursePath = getCurrentCoursePath();
    remoteIDFileHandler->clearAllData();
    m_studentCards.clear();
    TYO7_DEBUG() << "GradebookWindow::loadRosterAndRegistration" << coursePath;
    remoteIDFileHandler->loadRegisteredStudents(coursePath);
    LMSManagement::updateLoanClickerStudentList(coursePath, type);
    sortedRoster = LMSManagement::getLoanClickerStudentsList();
    std::sort(sortedRoster.begin(), sortedRoster.end(), LMSEntry::sortBySurname);
    studentClickerIDList.clear();
    studentLoanClickerIDMap.clear();
    studentOfficialIDToInternalIDMap.clear();
    studentInternalIDToOfficialIDMap.clear();
    for (const LMSEntry &student : qAsConst(sortedRoster)) {
        // Only a table load that is running and being stopped ends this early:
        // after a cancelled load, or before any, the roster is still read, or
        // registration matching would find no student at all.
        if (m_loadRunning && !m_keepLoading) {
            progressDialog->reset();
            progressDialog->setValue(progressDialog->maximum());
            // A load is running here, so this clear is only recorded and later done by finishLoad.
            clearLoadTableDataWork();
            return false;
        }
        rosterFirstPass(student, nullptr);
    }
    studentRoster.clear();
    clearSecondPassMembers();
    for (const LMSEntry &student : qAsConst(sortedRoster))
        rosterSecondPass(student);
    return true;
}

// Remote IDs come before cloud IDs, each without '#', and a repeat differing only in case is
// dropped. The member is rebuilt on each call, so the returned reference reflects only the latest
// call.
const QStringList &GradebookWindow::getUniqueUnRegisteredList()
{
    uniqueUnRegisteredList.clear();
    for (const QStringList *list : {&unregisteredRemoteIDList, &unregisteredCloudIDList}) {
        for (QString id : *list) {
            id.remove(QLatin1Char('#'));
            if (!uniqueUnRegisteredList.contains(id, Qt::CaseInsensitive))
                uniqueUnRegisteredList.append(id);
        }
    }
    TYO7_DEBUG() << "GradebookWindow::getUniqueUnRegisteredList" << uniqueUnRegisteredList;
    return uniqueUnRegisteredList;
}

const QMap<QString, QString> &GradebookWindow::getClickerIDMap() const
{
    return remoteIDFileHandler->remoteToStudent();
}

// Returns the union of student keys over every session, without duplicates and in no set order; it
// is empty when no collection is loaded.
QStringList GradebookWindow::getUniqueStudentRemoteIDs() const
{
    QStringList ids;
    if (!lectures)
        return ids;
    for (clsSession *session : qAsConst(lectures->sessions))
        ids.append(session->studentScores.keys());
    return QSet<QString>(ids.begin(), ids.end()).values();
}

void GradebookWindow::setItem(int row, int column, GradebookTableWidgetItem *item)
{
    tableModel->setItem(row, column, item);
}

bool GradebookWindow::checkRosterFile()
{
    const unsigned type = m_settings ? m_settings->getLMSType() : 1;
    TYO7_DEBUG() << "GradebookWindow::checkRosterFile LMS type" << type;
    // Type 1 or a roster that needs no information passes; otherwise the user is told and false is
    // returned.
    if (type == 1 || !LMSManagement::isInfoNeeded(type, getCurrentCoursePath()))
        return true;
    QMessageBox box(this);
    box.setIcon(QMessageBox::Information);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    box.setWindowTitle(tr("Roster File Not Found"));
    box.setText(tr("Roster File Not Found"));
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(tr(qPrintable(LMSManagement::MessageAlertNoRosterFound)));
    box.exec();
    return false;
}

QString GradebookWindow::getCurrentCoursePath() const
{
    return m_settings ? m_settings->getCurrentCoursePath() : QString();
}

QString GradebookWindow::getCurrentCourseName() const
{
    // Empty when there are no settings or the key is absent.
    if (!m_qtSettings || !m_qtSettings->contains(QStringLiteral("lastCourseUsed")))
        return QString();
    return m_qtSettings->value(QStringLiteral("lastCourseUsed")).toString();
}

const QStringList &GradebookWindow::getUniqueLectureClickerIDList() const
{
    // A static empty list keeps the returned reference valid when no collection is loaded.
    static const QStringList none;
    return lectures ? lectures->participantIDs : none;
}

// Returns true when nothing is left to write or the append succeeds, and false only when the
// append fails. Student keys are stored lowercased.
bool GradebookWindow::ifNotExistingThenAppendRemoteID(const QMap<QString, QString> &pairs)
{
    const QString coursePath = getCurrentCoursePath();
    // The file may have gained registrations since the table was loaded (an
    // LMS sync runs without a reload), so what is on disk counts too.
    RemoteIDFileHandler onDisk;
    // A separate handler, so the in-memory registrations are left untouched.
    onDisk.loadRegisteredStudents(coursePath);
    QMap<QString, QString> kept;
    for (auto pair = pairs.constBegin(); pair != pairs.constEnd(); ++pair) {
        if (remoteIDFileHandler->ifClickerIDAlreadyRegistered(pair.key())
            || onDisk.ifClickerIDAlreadyRegistered(pair.key()))
            continue;
        const QString studentKey = pair.value().toLower();
        // The registry writes all pairs or none: one pair it cannot hold must
        // not cost the others their registration.
        if (!RemoteIDFileHandler::isValidRemoteID(pair.key()) || !RemoteIDFileHandler::isValidStudentKey(studentKey)) {
            TYO7_DEBUG() << "GradebookWindow: registration left out, the registry cannot hold it:" << pair.key();
            continue;
        }
        kept.insert(pair.key(), studentKey);
    }
    if (kept.isEmpty())
        return true;
    if (remoteIDFileHandler->appendRemoteID(coursePath, kept))
        return true;
    TYO7_DEBUG() << "GradebookWindow: RemoteID.csv could not be written";
    return false;
}

bool GradebookWindow::updateRemoteIDFile(const QString &remoteID, const QString &student)
{
    // One write: the file never holds the ID without its new owner.
    return remoteIDFileHandler->deleteExistingRemoteIDAndAppendNewRemoteID(getCurrentCoursePath(), remoteID, student);
}
