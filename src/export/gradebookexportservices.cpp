/*
 * Implements the export interfaces over one gradebook window and its export dialog. The source
 * getters read the window's fields directly, and the table-builder calls forward to the
 * DLExportData. Option requests go to the ExportCustomization, and writing goes to
 * ScoreExportWriter with the builder. The constructor creates the builder and the options dialog
 * with this object as their source and export dialog, and it starts the options at grouping 0 and
 * points 0.
 */
#include "gradebookexportservices.h"

#include "export/dlexportdata.h"
#include "export/exportcustomization.h"
#include "export/scoreexportwriter.h"
#include "gradebook/window/exportsessiondata.h"
#include "gradebook/window/gradebookwindow.h"

GradebookExportServices::GradebookExportServices(TallyoSettings *settings, TallyoVariables *variables,
                                                 ActionList *actions, GradebookWindow *window,
                                                 ExportSessionData *exportDialog)
    : m_window(window)
    , m_exportDialog(exportDialog)
    , m_builder(new DLExportData(settings, variables, this, window))
    , m_customization(new ExportCustomization(this, actions, 0, 0, window))
{
}

GradebookExportServices::~GradebookExportServices()
{
    // The options dialog is built without a parent, so it is deleted here.
    delete m_customization;
}

ExportSessionServices GradebookExportServices::services()
{
    // One object serves as table builder, options and writer.
    ExportSessionServices made;
    made.tableBuilder = this;
    made.options = this;
    made.writer = this;
    return made;
}

clsLectures *GradebookExportServices::exportLectures() const
{
    // Every window getter gives null or an empty container when there is no window.
    return m_window ? m_window->lectures : nullptr;
}

RemoteIDFileHandler *GradebookExportServices::exportRemoteIdRegistry() const
{
    return m_window ? m_window->remoteIDFileHandler : nullptr;
}

QList<LMSEntry> GradebookExportServices::exportRosterRecords() const
{
    return m_window ? m_window->sortedRoster : QList<LMSEntry>();
}

QList<QString> GradebookExportServices::exportUnregisteredIds() const
{
    if (!m_window)
        return {};
    // Remote IDs come first, then cloud IDs, and duplicates are kept.
    return m_window->unregisteredRemoteIDList + m_window->unregisteredCloudIDList;
}

QMap<QString, QStringList> GradebookExportServices::exportStudentClickerMap() const
{
    return m_window ? m_window->studentSessionClickerIDMap : QMap<QString, QStringList>();
}

QString GradebookExportServices::pickOneClickerIDPerStudent(const QStringList &allIds, const QStringList &distinctIds,
                                                            const clsSession *session) const
{
    return GradebookWindow::pickOneClickerIDPerStudent(allIds, distinctIds, session);
}

void GradebookExportServices::exportButtonClicked()
{
    if (m_exportDialog)
        m_exportDialog->exportButtonClicked();
}

void GradebookExportServices::setSkipMultipleClickersWarning(bool skip)
{
    // Sets the export dialog's own flag directly.
    if (m_exportDialog)
        m_exportDialog->skipMultipleClickersWarning = skip;
}

void GradebookExportServices::loadLectures()
{
    m_builder->loadLectures();
}

int GradebookExportServices::getNumOfSessions()
{
    return m_builder->getNumOfSessions();
}

clsSession *GradebookExportServices::getSession(int index)
{
    return m_builder->getSession(index);
}

void GradebookExportServices::showOptions()
{
    // Raised and activated because the modeless dialog may be hidden or behind other windows from
    // the last export.
    m_customization->show();
    m_customization->raise();
    m_customization->activateWindow();
}

void GradebookExportServices::getUserInputs(bool &lastName, bool &firstName, bool &studentId, bool &remoteId,
                                            int &grouping, int &points)
{
    m_customization->getUserInputs(lastName, firstName, studentId, remoteId, grouping, points);
}

bool GradebookExportServices::writeExport(const QString &path, unsigned int lmsType, const SelectedSessions &selected,
                                          const ExportChoices &choices)
{
    // The writer reads its tables from the builder, which the table-builder calls have loaded.
    return ScoreExportWriter::write(*m_builder, lmsType, path, selected, choices);
}
