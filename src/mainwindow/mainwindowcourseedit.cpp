// Course deletion, renaming and course information of the main window.
#include "mainwindow.h"
#include "platform/deliberateexit.h"

#include "core/errresp.h"
#include "core/ivumanager.h"
#include "mainwindow/coursemodel.h"
#include "mainwindow/imainwindowcontroller.h"
#include "platform/error.h"
#include "platform/loghandlers.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyooptions.h"
#include "settings/tallyosettings.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <sys/stat.h>

#include <cstdlib>

namespace {

// Intermediate folder name for case-only renames in safeRename; if a folder with this name already
// exists, that rename gives up with -1.
const QString kCaseRenameTemp = QStringLiteral("temp_(1)");

// Accepts only a single, non-empty path component: any slash, "." or ".." is refused, so
// coursePath(name) names one entry directly inside the classes folder.
bool isSafeCourseName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

} // namespace

// Adding Qt::Sheet before exec() lets the box attach to its parent window where the platform
// supports sheets; exec() blocks until the box closes.
void MainWindow::showSheetBox(QMessageBox &box)
{
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.exec();
}

// Returns true only when the Delete Course button was clicked; Escape maps to Cancel, and any
// other way of closing gives false.
bool MainWindow::confirmCourseDeletion(const QString &name)
{
    const QString text = translatedText(QStringLiteral("%1 %2?\n%3")
                                        .arg(tr("Are you sure you want to delete"), name,
                                             tr("All student data for this course will be deleted if you delete "
                                                "the course.")));
    QMessageBox box(this);
    box.setWindowTitle(tr("Delete Course"));
    box.setIcon(QMessageBox::Question);
    // Course names may hold "<" and ">"; never let them turn into markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    QPushButton *remove = box.addButton(tr("Delete Course"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
    showSheetBox(box);
    return box.clickedButton() == remove;
}

// The parent may be null, as deleteCourseFromWebVoting passes, in which case the box has no owner
// window.
void MainWindow::warnDeletion(QWidget *parent, const QString &text)
{
    QMessageBox box(parent);
    box.setWindowTitle(tr("Delete Course"));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.addButton(tr("OK"), QMessageBox::AcceptRole);
    showSheetBox(box);
}

// Returns true at once when the course has no cloud id, since there is nothing to delete. On
// success it clears the id and saves the settings, so a later attempt skips this step.
bool MainWindow::deleteCourseFromCloud()
{
    if (m_settings->getCourseId().trimmed().isEmpty())
        return true;
    ErrResp err;
    if (m_services.controller) {
        QStringList list;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_services.controller->askRequestDeleteNimboCourse(list, err, false);
        QApplication::restoreOverrideCursor();
    } else {
        // Without a hub nothing can reach the cloud service.
        err.bErr = true;
    }
    if (err.bErr) {
        warnDeletion(this, tr("The course cannot be deleted from Tallyo because Tallyo cannot communicate with "
                              "NIMBO. Please check your internet connection and try again."));
        return false;
    }
    m_settings->setCourseId(QString());
    m_settings->saveToDisk();
    return true;
}

// Returns true when no vu manager is present or web voting is off for the course; it returns false
// only after deleteCourse fails and the warning has been shown.
bool MainWindow::deleteCourseFromWebVoting(const QString &name)
{
    if (!m_services.vuManager || !m_services.vuManager->getClickerVuEnabled())
        return true;
    if (m_services.vuManager->deleteCourse(name))
        return true;
    warnDeletion(nullptr, tr("Unable to Delete Course\nCourse could not be deleted because Tallyo Vu could not be "
                             "disabled. Please check your network settings and try again."));
    return false;
}

// Logs the failure, shows a critical error naming the trash folder, then ends the process with
// code -1.
void MainWindow::failCourseMove(const QString &name)
{
    TYO7_DEBUG() << "Error moving course" << name << "to trash";
    Error::critical(this, tr("Error writing to disk"), tr("Unable to delete (move to internal trash) course folder."),
                    m_courseModel->getTrashFolderPath());
    DeliberateExit::now(-1);
}

// The flag makes courseChanged(const QString &) ignore the selection change that takeItem causes.
// The remembered last course is cleared both in QSettings and in the persistence file, which
// receives an empty name.
void MainWindow::removeCurrentCourseFromList()
{
    m_courseListChanging = true;
    // takeItem detaches the item from the widget, so it must be deleted here.
    delete m_ui->courseListWidget->takeItem(m_ui->courseListWidget->currentRow());
    if (m_qtSettings)
        m_qtSettings->remove(QStringLiteral("lastCourseUsed"));
    saveSelectedCourse(QString());
    m_courseListChanging = false;
}

// Order of steps: confirm, check that the folder can be moved, delete from the cloud, delete from
// web voting, move the folder to trash, then update the list and state. An empty list returns
// before any prompt.
void MainWindow::deleteCourse()
{
    TYO7_DEBUG() << "Delete course clicked";
    if (m_ui->courseListWidget->count() == 0)
        return;
    const QString name = m_settings->getCourseName();
    if (!confirmCourseDeletion(name))
        return;
    // The services are told before the folder moves; make sure the move can
    // succeed first, or the process would end with the service courses gone.
    if (!m_courseModel->canEliminate(name))
        failCourseMove(name);
    // On either failure the folder and the list stay as they are. If the cloud step succeeded, its
    // course id has already been cleared.
    if (!deleteCourseFromCloud() || !deleteCourseFromWebVoting(name))
        return;

    QString trashName;
    if (!m_courseModel->eliminate(name, trashName))
        failCourseMove(name);
    TYO7_DEBUG() << "Correctly moved course" << name << "into trash with name" << trashName;

    // Reset before the item is removed, so the pointer never refers to the deleted item and
    // courseChanged(QListWidgetItem *) cannot skip a new item that happens to share that address.
    m_lastCourseItem = nullptr;
    removeCurrentCourseFromList();
    // An empty list goes through setCourseSelected(false), which fills the widget with
    // m_noCourseLines and disables it. m_noCourses tells createNewCourse to clear those lines
    // first.
    if (m_ui->courseListWidget->count() == 0) {
        setCourseSelected(false);
        m_noCourses = true;
    } else if (QListWidgetItem *current = m_ui->courseListWidget->currentItem()) {
        m_lastCourseItem = current;
        // Called directly because m_courseListChanging is false again, so the switch to the course
        // now current actually runs.
        courseChanged(current->data(Qt::DisplayRole).toString());
    }
    m_courseNames.removeAll(name);
    m_settings->deleteCourseFromInstructorRegistration(name);
}

// Returns false when second does not exist, since there is nothing to clash with. Returns true
// when second exists but first cannot be read. Otherwise the answer depends on whether device and
// inode differ.
bool MainWindow::isOtherEntry(const QString &first, const QString &second) const
{
    // Two names name different entries unless they lead to the same inode,
    // which is what a case-insensitive volume makes of "Bio" and "BIO".
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(coursePath(second)).constData(), &b) != 0)
        return false;
    if (::stat(QFile::encodeName(coursePath(first)).constData(), &a) != 0)
        return true;
    return a.st_dev != b.st_dev || a.st_ino != b.st_ino;
}

// Returns 0 on success, -2 when the target names an existing, different course, and -1 for a
// refused name or any failed rename. On every failure the folder keeps its old name.
int MainWindow::safeRename(QString oldName, QString newName)
{
    if (!isSafeCourseName(oldName) || !isSafeCourseName(newName))
        return -1;
    QDir dir;
    // A change of letter case only goes through the temporary name, so the new spelling takes
    // effect even where the volume treats both spellings as one entry.
    if (oldName.toLower() == newName.toLower()) {
        // On a case-sensitive volume the new spelling may be another course.
        if (oldName != newName && isOtherEntry(oldName, newName)) {
            TYO7_DEBUG() << "The renamed folder already exists";
            return -2;
        }
        const QString temp = coursePath(kCaseRenameTemp);
        if (QFileInfo::exists(temp) || !dir.rename(coursePath(oldName), temp)) {
            TYO7_DEBUG() << "Failed to rename temp folder";
            return -1;
        }
        TYO7_DEBUG() << "Successfully renamed temp folder";
        if (!dir.rename(temp, coursePath(newName))) {
            TYO7_DEBUG() << "Failed to rename CaseSensitive folder";
            // Put the course back where the settings still look for it.
            dir.rename(temp, coursePath(oldName));
            return -1;
        }
        TYO7_DEBUG() << "Successfully renamed CaseSensitive folder";
        return 0;
    }
    // For a name that differs beyond letter case, any existing entry under that name in the
    // classes folder is a clash.
    if (m_classesFolder.exists(newName)) {
        TYO7_DEBUG() << "The renamed folder already exists";
        return -2;
    }
    if (!dir.rename(coursePath(oldName), coursePath(newName))) {
        TYO7_DEBUG() << "Failed to rename folder" << oldName << "into" << newName;
        return -1;
    }
    TYO7_DEBUG() << "Successfully renamed folder" << oldName << "into" << newName;
    // Only this branch switches to the renamed course; the case-only branch returns without
    // calling courseChanged.
    courseChanged(newName);
    return 0;
}

// Always returns 0. The flag keeps the text change from being read as a course switch. The old
// name is then replaced by the new one in m_courseNames, and the choice is persisted.
int MainWindow::renameCourseInCourseList(QString oldName, QString newName)
{
    m_courseListChanging = true;
    if (QListWidgetItem *current = m_ui->courseListWidget->currentItem())
        current->setText(newName);
    m_courseListChanging = false;
    TYO7_DEBUG() << "Course selected:" << newName;
    persistCourseChoice(newName);
    setCourseSelected(true);
    m_courseNames.removeAll(oldName);
    m_courseNames.append(newName);
    refreshServiceStateAfterRename();
    return 0;
}

// Nimbo state is refreshed only when the mobile tab setting is on. The web voting path passes
// false, so it reads the enabled flag without reloading course data.
void MainWindow::refreshServiceStateAfterRename()
{
    if (clsGlobalSettingsXml::isNimboEnabled()) {
        if (m_settings->getMobileTab())
            refreshNimboCourseState();
        return;
    }
    refreshVuCourseState(false);
}

// Always returns true. The LMS types and instructor remotes are looked up under the classes
// folder's absolute path for every name in m_courseNames.
bool MainWindow::getAllCourseInfo(QStringList &names, QStringList &lmsTypes, QStringList &instructorRemotes)
{
    names = m_courseNames;
    m_settings->getLmsInstructorRemoteListOnAllCourses(m_classesFolder.absolutePath(), m_courseNames, lmsTypes,
                                                       instructorRemotes);
    return true;
}

// Always returns true, filling lmsTypes for the same course names and folder as the overload
// above.
bool MainWindow::getAllCourseInfo(QStringList &lmsTypes)
{
    m_settings->getLmsListOnAllCourses(m_classesFolder.absolutePath(), m_courseNames, lmsTypes);
    return true;
}

// All five values are stored in every case, but the greeting changes only when email and
// institution name are both non-blank. The name shown is the first name, else the last name, else
// the email. For example, first "  " and last "Lee" gives "Lee".
void MainWindow::setInstructorRegistritionInfo(const QString &email, const QString &firstName,
                                               const QString &lastName, const QString &institutionName,
                                               const QString &institutionId)
{
    m_registrationEmail = email;
    m_registrationFirstName = firstName;
    m_registrationLastName = lastName;
    m_registrationInstitutionName = institutionName;
    m_registrationInstitutionId = institutionId;
    if (email.trimmed().isEmpty() || institutionName.trimmed().isEmpty())
        return;
    if (!firstName.trimmed().isEmpty())
        m_welcomeName = firstName;
    else if (!lastName.trimmed().isEmpty())
        m_welcomeName = lastName;
    else
        m_welcomeName = email;
    const QFontMetrics metrics(m_ui->nameLabel->font());
    // The greeting is elided on the right to fit m_nameLabelWidth pixels in the label's font.
    // Plain text keeps a name containing "<" from being read as markup.
    const QString greeting = metrics.elidedText(WelcomeHeaderText + m_welcomeName, Qt::ElideRight, m_nameLabelWidth);
    m_ui->nameLabel->setTextFormat(Qt::PlainText);
    m_ui->nameLabel->setText(translatedText(greeting));
}
