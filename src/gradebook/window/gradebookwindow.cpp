#include "gradebookwindow.h"

#include "gradebook/model/clslectures.h"
#include "platform/loghandlers.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

QMap<QString, QString> GradebookWindow::studentOfficialIDToInternalIDMap;
QMap<QString, QString> GradebookWindow::studentInternalIDToOfficialIDMap;

GradebookWindow::GradebookWindow(TallyoSettings *settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_table(new QTableWidget(this))
{
    setWindowTitle(tr("Gradebook"));
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({tr("Last Name"), tr("First Name"), tr("Student ID")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    m_statusBar = new QStatusBar(this);
    m_statusLabel = new QLabel(this);
    m_statusBar->addPermanentWidget(m_statusLabel);
    layout->addWidget(m_statusBar);
}

void GradebookWindow::updateStatusBar(const QString &message, const QString &labelText, int timeoutMs)
{
    m_statusBar->showMessage(message, timeoutMs);
    m_statusLabel->setText(labelText);
    QCoreApplication::processEvents();
}

QString GradebookWindow::statusBarMessage() const
{
    return m_statusBar->currentMessage();
}

QString GradebookWindow::statusLabelText() const
{
    return m_statusLabel->text();
}

GradebookWindow::~GradebookWindow() = default;

QString GradebookWindow::getCoursePath() const
{
    return m_settings ? m_settings->getCurrentCoursePath() : QString();
}

bool GradebookWindow::getUploadAbsentAsZero() const
{
    return m_settings && m_settings->getUploadAbsentAsZero();
}

bool GradebookWindow::getUploadZeroAsZero() const
{
    return m_settings && m_settings->getUploadZeroAsZero();
}

void GradebookWindow::loadStudentTable()
{
    const QString coursePath = getCoursePath();
    const unsigned int lmsType = m_settings ? m_settings->getLMSType() : 1;
    LMSManagement manager(lmsType);
    manager.parseFile(coursePath);
    m_roster = manager.getStudentsList();
    std::sort(m_roster.begin(), m_roster.end(), LMSEntry::sortBySurname);
    m_registry.clearAllData();
    m_registry.loadRegisteredStudents(coursePath);
    refillIdMaps(coursePath, lmsType);
    findUnregisteredIds(coursePath);
    fillTable();
}

void GradebookWindow::findUnregisteredIds(const QString &coursePath)
{
    unregisteredRemoteIDList.clear();
    unregisteredCloudIDList.clear();
    clsLectures lectures(coursePath);
    lectures.loadSessions(nullptr);
    QSet<QString> rosterKeys;
    for (const LMSEntry &student : qAsConst(m_roster))
        rosterKeys.insert(student.nickname.toLower());
    for (const QString &id : qAsConst(lectures.participantIDs)) {
        const QString bare = QString(id).remove(QLatin1Char('#'));
        const QString owner = m_registry.remoteToStudent().value(bare);
        if (!owner.isEmpty() && rosterKeys.contains(owner))
            continue;
        if (lectures.loanClickerMap.contains(id) || lectures.loanClickerMap.contains(bare))
            continue;
        const QString key = id.startsWith(QLatin1Char('#')) ? id : QLatin1Char('#') + id;
        (key.size() < 36 ? unregisteredRemoteIDList : unregisteredCloudIDList).append(key);
    }
}

void GradebookWindow::refillIdMaps(const QString &coursePath, unsigned int lmsType)
{
    studentOfficialIDToInternalIDMap.clear();
    studentInternalIDToOfficialIDMap.clear();
    LMSManagement::updateLoanClickerStudentList(coursePath, lmsType);
    for (const LMSEntry &student : LMSManagement::getLoanClickerStudentsList()) {
        if (student.internalId.isEmpty())
            continue;
        const QString official = student.nickname.toLower();
        studentOfficialIDToInternalIDMap.insert(official, student.internalId);
        studentInternalIDToOfficialIDMap.insert(student.internalId, official);
    }
}

void GradebookWindow::fillTable()
{
    m_table->setRowCount(m_roster.size());
    for (int row = 0; row < m_roster.size(); ++row) {
        const LMSEntry &student = m_roster.at(row);
        m_table->setItem(row, 0, new QTableWidgetItem(student.surname));
        m_table->setItem(row, 1, new QTableWidgetItem(student.name));
        m_table->setItem(row, 2, new QTableWidgetItem(student.nickname));
    }
}

void GradebookWindow::ifNotExistingThenAppendRemoteID(const QMap<QString, QString> &pairs)
{
    const QString coursePath = getCoursePath();
    RemoteIDFileHandler current;
    current.loadRegisteredStudents(coursePath);
    QMap<QString, QString> kept;
    for (auto pair = pairs.constBegin(); pair != pairs.constEnd(); ++pair) {
        if (current.ifClickerIDAlreadyRegistered(pair.key()) || kept.contains(pair.key()))
            continue;
        const QString studentKey = pair.value().toLower();
        if (!RemoteIDFileHandler::isValidRemoteID(pair.key()) || !RemoteIDFileHandler::isValidStudentKey(studentKey)) {
            TYO7_DEBUG() << "registration left out, the registry cannot hold it:" << pair.key();
            continue;
        }
        kept.insert(pair.key(), studentKey);
    }
    if (kept.isEmpty())
        return;
    if (!m_registry.appendRemoteID(coursePath, kept))
        TYO7_DEBUG() << "registrations could not be written to" << RemoteIDFileHandler::filePath(coursePath);
}
