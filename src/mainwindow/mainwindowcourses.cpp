// Course selection, switching and creation of the main window.
#include "mainwindow.h"

#include "core/actionlist.h"
#include "core/inimbomanager.h"
#include "core/ivumanager.h"
#include "mainwindow/createcoursedialog.h"
#include "mainwindow/imainwindowcontroller.h"
#include "platform/loghandlers.h"
#include "platform/writefailurebox.h"
#include "sessionlog/ilegacysessionconverter.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyooptions.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSplashScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>

// Sessions may start when the scan status is 3, when the web voting indicator shows enabled, or
// when the Nimbo base is connected and its indicator shows enabled.
bool MainWindow::sessionRuleHolds() const
{
    return m_scanStatus == 3 || m_vuEnabledShown || (m_nimboBaseConnected && m_nimboEnabledShown);
}

// Enables or disables the actions that need a selected course; the self-paced start additionally
// needs scan status 3. Deselecting also hides both indicators and replaces the list with the
// disabled m_noCourseLines.
void MainWindow::setCourseGroupA(bool selected)
{
    setListActionEnabled(ActionList::ActionLoanClicker, selected);
    m_ui->actionDelete_Course->setEnabled(selected);
    const bool sessions = selected && sessionRuleHolds();
    m_ui->actionStart_Session->setEnabled(sessions);
    m_ui->actionResume_Session->setEnabled(sessions);
    m_ui->actionStart_Self_Paced_Session->setEnabled(sessions && m_scanStatus == 3);
    m_ui->actionOpen_Scorvel->setEnabled(selected);
    m_ui->actionStatistics->setEnabled(selected);
    m_ui->deleteCourse->setText(QString());
    m_ui->deleteCourse->setEnabled(selected);
    if (selected) {
        makeVuEnabledIndicatorVisible();
        makeUsbBaseConnectedIndicatorVisible();
        return;
    }
    makeVuEnabledIndicatorInvisible();
    makeUsbBaseConnectedIndicatorInvisible();
    m_ui->courseListWidget->setEnabled(false);
    m_ui->courseListWidget->clear();
    m_ui->courseListWidget->addItems(m_noCourseLines);
}

// Enables or disables the course settings action, the self-paced menu and the course settings
// button together.
void MainWindow::setCourseGroupB(bool selected)
{
    setListActionEnabled(ActionList::ActionCourseSettings, selected);
    m_ui->menuSelf_Paced->setEnabled(selected);
    m_ui->courseSettings->setText(QString());
    m_ui->courseSettings->setEnabled(selected);
}

// The legacy CSV check runs before any action is enabled, so its prompt comes first.
void MainWindow::setCourseSelected(bool selected)
{
    TYO7_DEBUG() << "setCourseSelected" << selected << m_scanStatus << (m_scanStatus == 3);
    m_courseSelected = selected;
    if (selected)
        runLegacyCsvCheck();
    setCourseGroupA(selected);
    setCourseGroupB(selected);
}

// First half of setCourseSelected. courseChanged runs this, refreshes service state and pauses
// before the second half enables the course settings.
void MainWindow::setCourseSelectedForCourseChangedPhase1(bool selected)
{
    TYO7_DEBUG() << "setCourseSelected" << selected << m_scanStatus << (m_scanStatus == 3);
    m_courseSelected = selected;
    if (selected)
        runLegacyCsvCheck();
    setCourseGroupA(selected);
}

void MainWindow::setCourseSelectedForCourseChangedPhase2(bool selected)
{
    m_courseSelected = selected;
    setCourseGroupB(selected);
}

// Looks in the current course's SessionData folder for files matching L*.csv, sorted by
// modification time. Does nothing without a converter or such files. Any answer other than Convert
// Files leaves the files untouched. The same box is then reused to report the outcome.
void MainWindow::runLegacyCsvCheck()
{
    const QString course = m_settings->getCurrentCoursePath();
    if (course.isEmpty() || !m_services.legacyConverter)
        return;
    const QString sessionFolder = course + QStringLiteral("/SessionData/");
    const QStringList files = QDir(sessionFolder).entryList(QStringList{QStringLiteral("L*.csv")}, QDir::Files,
                                                            QDir::Time);
    if (files.isEmpty())
        return;

    const QString prompt = translatedText(
        tr("You are using data from an older version of Tallyo. Tallyo needs to format this data from CSV to XML.")
        + QStringLiteral("\n\n")
        + tr("If you do not have a copy of your CSV data files, it is advised you click \"Stop and Close\" below and ")
        + tr("save a copy of your data files for use in older versions of Tallyo.") + QStringLiteral("\n\n")
        + tr("To proceed, click \"Convert Files\" to convert your data files for use with the latest version of "
             "Tallyo."));
    QMessageBox box;
    if (m_splashScreen) {
        // finish() waits for the box to be on screen, so ask once it is.
        QSplashScreen *splash = m_splashScreen;
        // Passing &box as the timer's context drops the call if the box is destroyed first. The
        // zero delay runs the call only once exec() has started the event loop.
        QTimer::singleShot(0, &box, [splash, &box] { splash->finish(&box); });
    }
    box.setWindowTitle(m_variables->applicationDisplayName + QLatin1Char(' ') + m_variables->displayVersion);
    box.setIcon(QMessageBox::Question);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    QPushButton *convert = box.addButton(tr("Convert Files"), QMessageBox::AcceptRole);
    QPushButton *stop = box.addButton(tr("Stop and Close"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() != convert)
        return;

    const bool converted = convertLegacyFiles(files, sessionFolder);
    // removeButton does not delete the button, so both are deleted explicitly before the OK button
    // is added.
    box.removeButton(convert);
    box.removeButton(stop);
    delete convert;
    delete stop;
    box.addButton(tr("OK"), QMessageBox::AcceptRole);
    box.setIcon(QMessageBox::Information);
    if (converted) {
        box.setTextFormat(Qt::PlainText);
        box.setText(tr("Your data has been converted successfully."));
    } else {
        // The support address is HTML-escaped before it goes into the link, and its host serves as
        // the visible text. Rich text is needed only here, so the link can be clicked.
        const QString support = supportSiteAddress();
        const QString link = QStringLiteral("<a href='%1'>%2</a>")
                                 .arg(support.toHtmlEscaped(), QUrl(support).host().toHtmlEscaped());
        box.setTextFormat(Qt::RichText);
        box.setText(translatedText(tr("Your data conversion was not successful. Please try again. If you are still "
                                  "experiencing difficulty, please visit ")
                               + link + tr(" for assistance.")));
    }
    box.exec();
}

// Stops at the first file reported as Failed; every other result counts as success.
bool MainWindow::convertLegacyFiles(const QStringList &files, const QString &sessionFolder)
{
    // The converter renames each file as soon as it is converted and leaves a
    // file that held nothing, so a failure part-way loses and repeats nothing.
    for (const QString &file : files) {
        if (m_services.legacyConverter->convertFile(sessionFolder + file) == ILegacySessionConverter::Result::Failed)
            return false;
    }
    return true;
}

// Ignores a null item and the item last handled, so reselecting the same course does not switch
// again.
void MainWindow::courseChanged(QListWidgetItem *current, QListWidgetItem *)
{
    if (!current || current == m_lastCourseItem)
        return;
    courseChanged(current->data(Qt::DisplayRole).toString());
    m_lastCourseItem = current;
}

// Records the choice in three places: the current course path in the settings, lastCourseUsed in
// QSettings, and the persistence file.
void MainWindow::persistCourseChoice(const QString &name)
{
    m_settings->setCurrentCoursePath(coursePath(name));
    if (m_qtSettings)
        m_qtSettings->setValue(QStringLiteral("lastCourseUsed"), name);
    saveSelectedCourse(name);
}

// The persistence file goes in "./", relative to the working directory. A failed write is reported
// with the resolved absolute path.
void MainWindow::saveSelectedCourse(const QString &name)
{
    const QString folder = QStringLiteral("./");
    if (!m_options->savePersistence(folder, name))
        WriteFailureBox::show(this, WriteFailureBox::SelectedCourse,
                              QFileInfo(m_options->filePath(folder)).absoluteFilePath());
}

// Does nothing during programmatic list changes or for an empty name. The course settings are
// disabled first and re-enabled only after the switch. List signals are blocked for the duration
// and then restored to their earlier state. msleep pauses the GUI thread for m_switchPauseMs
// milliseconds.
void MainWindow::courseChanged(const QString &name)
{
    if (m_courseListChanging || name.isEmpty())
        return;
    setListActionEnabled(ActionList::ActionCourseSettings, false);
    m_ui->menuSelf_Paced->setEnabled(false);
    m_ui->courseSettings->setText(QString());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool wasBlocked = m_ui->courseListWidget->blockSignals(true);
    TYO7_DEBUG() << "Course selected:" << name;
    persistCourseChoice(name);
    setCourseSelectedForCourseChangedPhase1(true);
    if (clsGlobalSettingsXml::isNimboEnabled()) {
        if (m_settings->getMobileTab())
            refreshNimboCourseState();
    } else {
        refreshVuCourseState(true);
    }
    QThread::msleep(m_switchPauseMs);
    m_ui->courseListWidget->blockSignals(wasBlocked);
    QApplication::restoreOverrideCursor();
    setCourseSelectedForCourseChangedPhase2(true);
}

// A course reported as enabled also marks the base as connected; this method never sets
// m_nimboBaseConnected back to false.
void MainWindow::refreshNimboCourseState()
{
    const bool enabled = m_services.nimboManager && m_services.nimboManager->isNimboCourseEnabled();
    m_nimboCourseEnabled = enabled;
    if (enabled)
        m_nimboBaseConnected = true;
    if (m_services.controller)
        m_services.controller->setNimboCourseEnabled(m_nimboCourseEnabled);
    updateNimboEnabledIndicator(m_nimboCourseEnabled);
}

// With query true, this course's data is reloaded before the enabled flag is read. A missing
// manager counts as disabled.
void MainWindow::refreshVuCourseState(bool query)
{
    if (query && m_services.vuManager)
        m_services.vuManager->loadDataForOneCourse();
    const bool enabled = m_services.vuManager && m_services.vuManager->getClickerVuEnabled();
    if (m_services.controller)
        m_services.controller->setWebCourseEnabled(enabled);
    updateVuEnabledIndicator(enabled);
}

void MainWindow::enableSpp(bool enable)
{
    m_ui->actionStart_Self_Paced_Session->setEnabled(enable);
}

// With refresh false this does nothing.
void MainWindow::updateVuEnabledSetting(bool refresh)
{
    if (refresh)
        refreshVuCourseState(false);
}

// The first argument is ignored. Nothing happens unless the mobile tab setting is on. Without
// query, the course is forced to disabled, both here and in the controller.
void MainWindow::updateNimboEnabledSetting(bool, bool query)
{
    if (!m_settings->getMobileTab())
        return;
    if (query) {
        refreshNimboCourseState();
        return;
    }
    m_nimboCourseEnabled = false;
    if (m_services.controller)
        m_services.controller->setNimboCourseEnabled(false);
    updateNimboEnabledIndicator(false);
}

// A rejected dialog changes nothing. While the flag is raised, inserting and selecting the item
// cannot trigger courseChanged. The new course is therefore persisted and selected explicitly
// below.
void MainWindow::createNewCourse()
{
    TYO7_DEBUG() << "Add a new course clicked";
    if (m_createCourseDialog->exec() != QDialog::Accepted)
        return;
    m_courseListChanging = true;
    // The placeholder lines shown when there are no courses are cleared, and the list is
    // re-enabled before the first real course is added.
    if (m_noCourses) {
        m_ui->courseListWidget->clear();
        m_noCourses = false;
        m_ui->courseListWidget->setEnabled(true);
    }
    // Passing the list widget as parent hands ownership of the item to it.
    auto *item = new QListWidgetItem(m_createCourseDialog->getLastCourse(), m_ui->courseListWidget);
    m_ui->courseListWidget->setCurrentItem(item);
    m_ui->courseListWidget->setFocus();
    const QString name = item->data(Qt::DisplayRole).toString();
    m_courseListChanging = false;

    TYO7_DEBUG() << "Course selected:" << name;
    persistCourseChoice(name);
    setCourseSelected(true);
    if (clsGlobalSettingsXml::isNimboEnabled()) {
        if (m_settings->getMobileTab())
            refreshNimboCourseState();
    } else {
        // A new course reloads all vu data through loadData rather than the single-course load
        // used when switching courses.
        if (m_services.vuManager)
            m_services.vuManager->loadData();
        refreshVuCourseState(false);
    }
    m_courseNames.append(name);
    m_settings->addCourseToInstructorRegistration(name);
}
