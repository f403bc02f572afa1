/*
 * Finds roster students registered to several remotes who voted with more than one of them in a
 * session, and lists them one row per student and session. isMultipleClickersInSession loads the
 * course's sessions and registrations and fills three parallel finding lists; loadTableData turns
 * those lists into table cells tracked in m_rows; releaseMemoryResource empties all of it.
 * setDisplayWin and warnBefore run the check and then show the dialog. Closing quits the local
 * event loop that warnBefore waits in and emits the signal chosen by m_showInitiator, and the
 * geometry saved on hiding is reapplied on the next show.
 */
#include "gradebook/window/multipleclickerswarning.h"

#include "gradebook/model/sessionvoters.h"
#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"
#include "roster/lmsentry.h"
#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Restores the cursor on every way out of the check.
class WaitCursor
{
public:
    // Override cursors stack, so each instance pushes one level and its destructor pops exactly
    // that one.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

MultipleClickersWarning::MultipleClickersWarning(TallyoSettings *settings, TallyoVariables *variables,
                                                 GradebookWindow *window)
    : QDialog(window)
    , m_settings(settings)
    , m_variables(variables)
    , m_window(window)
    , m_registry(new RemoteIDFileHandler)
{
    // CustomizeWindowHint with the maximize hint cleared leaves the title bar without a maximize
    // button.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowMaximizeButtonHint);
    // The default opener hands the URL to the desktop; setUrlOpener can replace it.
    m_urlOpener = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    buildForm();
    connect(m_hyperlink, &QLabel::linkActivated, this, &MultipleClickersWarning::supportTallyoHyperlinkClicked);
    connect(m_closeButtonBox, &QDialogButtonBox::clicked, this, &MultipleClickersWarning::closeButtonClicked);
}

MultipleClickersWarning::~MultipleClickersWarning()
{
    // freeRows pulls each cell out of the table before deleting it, so the table, a child
    // destroyed after this body, does not delete it again.
    freeRows();
    delete m_registry;
}

void MultipleClickersWarning::buildForm()
{
    setObjectName(QStringLiteral("MultipleClickersWarning"));
    resize(686, 484);
    auto *layout = new QVBoxLayout(this);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("warning"));
    QFont bold = m_warning->font();
    bold.setBold(true);
    m_warning->setFont(bold);
    m_warning->setWordWrap(true);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setWordWrap(true);
    m_hyperlink = new QLabel(this);
    m_hyperlink->setObjectName(QStringLiteral("hyperlinkLabel"));
    m_hyperlink->setWordWrap(true);
    m_hyperlink->setTextFormat(Qt::RichText);
    // The table starts with no rows and the three fixed columns.
    m_table = new QTableWidget(0, numOfFixedColumns, this);
    m_table->setObjectName(QStringLiteral("table"));
    m_closeButtonBox = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    m_closeButtonBox->setObjectName(QStringLiteral("closeButtonBox"));
    layout->addWidget(m_warning);
    layout->addSpacing(8);
    layout->addWidget(m_info);
    layout->addSpacing(8);
    layout->addWidget(m_hyperlink);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_closeButtonBox);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(true);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->horizontalHeader()->setDefaultSectionSize(110);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    retranslateUi();
}

QString MultipleClickersWarning::supportAddress() const
{
    // With no variables or an empty host, a fixed host is used.
    QString host = m_variables && !m_variables->webSiteHost.isEmpty() ? m_variables->webSiteHost
                                                                       : QStringLiteral("www.tallyo.com");
    if (host.startsWith(QStringLiteral("www.")))
        host = host.mid(4);
    return tr("https://support.%1").arg(host);
}

void MultipleClickersWarning::retranslateUi()
{
    setWindowTitle(tr("Duplicate Clicker Warning"));
    m_warning->setText(tr("Warning! The student(s) below appear to be registered to multiple remotes used in the "
                          "following session (also listed)."));
    m_info->setText(tr("Often, this occurs when a student is inadvertently registered to the wrong clicker. ")
                    + QStringLiteral("\n\n") + tr("To resolve this problem, ") + QLatin1Char('\n')
                    + tr("1. Find the student from the main view of gradebook.") + QLatin1Char('\n')
                    + tr("2. Select the student's name to view all clickers registered to that student.")
                    + QLatin1Char('\n')
                    + tr("3. Confirm the correct ID with the student, and remove the incorrect clicker ID."));
    const QString address = supportAddress();
    QString host = QUrl(address).host();
    m_hyperlink->setText(
        tr("If you have questions or are unsure about how to proceed, contact ")
        + QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), tr("support@%1").arg(host.mid(host.indexOf(QLatin1Char('.')) + 1)).toHtmlEscaped())
        + tr(" for additional assistance.") + QStringLiteral("<br><br>"));
    updateHorizontalHeader();
}

QStringList MultipleClickersWarning::getHeaderLabels() const
{
    return {tr("Student ID"), tr("Clicker ID"), tr("Session Name")};
}

void MultipleClickersWarning::updateHorizontalHeader()
{
    m_table->setHorizontalHeaderLabels(getHeaderLabels());
    // Only the first header item is realigned after the labels are reset.
    if (QTableWidgetItem *first = m_table->horizontalHeaderItem(0))
        first->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void MultipleClickersWarning::retranslate()
{
    updateHorizontalHeader();
}

void MultipleClickersWarning::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Placed anew at every showing, the dialog crept down by the height of
// the window manager's title bar: it comes back where it was last hidden,
// and its inner geometry is set (a position alone counts the frame).
void MultipleClickersWarning::showEvent(QShowEvent *event)
{
    // m_placed turns true only when setVisible hides a visible dialog, so the first show keeps the
    // default placement.
    if (m_placed)
        setGeometry(m_lastGeometry);
    QDialog::showEvent(event);
}

void MultipleClickersWarning::freeRows()
{
    // The values are copied before clearing, since each student key holds one cell per column of
    // each of its rows.
    const QList<QTableWidgetItem *> cells = m_rows.values();
    m_rows.clear();
    for (QTableWidgetItem *cell : cells) {
        // A cell still in the table leaves it before it goes.
        if (QTableWidget *table = cell->tableWidget())
            table->takeItem(cell->row(), cell->column());
        delete cell;
    }
}

bool MultipleClickersWarning::isMultipleClickersInSession()
{
    // Held for the whole check, so every return below restores the cursor.
    WaitCursor cursor;
    const QString course = m_settings ? m_settings->getCurrentCoursePath() : QString();
    m_sessions = SessionVoters::forCourse(course);
    // With no sessions the earlier findings, rows and remote lists are left untouched.
    if (m_sessions.isEmpty())
        return false;
    freeRows();
    const unsigned type = m_settings ? m_settings->getLMSType() : 1;
    // The registry is cleared and reloaded from the course on every call.
    m_registry->clearAllData();
    m_registry->loadRegisteredStudents(course);
    LMSManagement::updateLoanClickerStudentList(course, type);
    QList<LMSEntry> roster = LMSManagement::getLoanClickerStudentsList();
    std::sort(roster.begin(), roster.end(), LMSEntry::sortBySurname);
    m_studentRemotes.clear();
    for (const LMSEntry &student : qAsConst(roster)) {
        QStringList remotes;
        const QString key = student.nickname.toLower();
        // Only students with at least one registered remote enter the map, keyed by the lowercased
        // nickname.
        if (m_registry->checkStudentAlreadyHasRemote(key, remotes) && !remotes.isEmpty())
            m_studentRemotes.insert(key, remotes);
    }
    // With initiator 0 and polling off, the remote map is rebuilt but no check runs; the earlier
    // findings stay and the result is false.
    if (m_showInitiator == 0 && !m_startPolling)
        return false;
    m_findingStudents.clear();
    m_findingIds.clear();
    m_findingSessions.clear();
    bool found = false;
    // m_studentRemotes is a QMap, so findings come out in order of the lowercased nickname, not
    // the surname sort.
    for (auto student = m_studentRemotes.constBegin(); student != m_studentRemotes.constEnd(); ++student) {
        // A student with a single remote cannot vote with two, so only students with two or more
        // are checked.
        if (student.value().size() < 2)
            continue;
        for (int s = 0; s < m_sessions.size(); ++s) {
            // Initiator 0 checks only the first session in m_sessions; any other initiator checks
            // them all.
            if (m_showInitiator == 0 && s > 0)
                break;
            const SessionVoters::Session &session = m_sessions.at(s);
            QStringList voted;
            if (!session.votedWithSeveral(student.value(), voted))
                continue;
            // The three lists grow together, one entry per matching student and session; a student
            // matched in two sessions gets two entries.
            m_findingStudents << student.key();
            m_findingIds << voted;
            m_findingSessions << QStringList{session.name()};
            found = true;
        }
    }
    return found;
}

bool MultipleClickersWarning::loadTableData()
{
    freeRows();
    // Columns reset with last-section stretch off, then stretch goes back on so Session Name fills
    // the remaining width.
    m_table->clearContents();
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->setRowCount(0);
    m_table->setColumnCount(numOfFixedColumns);
    m_table->horizontalHeader()->setStretchLastSection(true);
    updateHorizontalHeader();
    m_table->setRowCount(m_findingStudents.size());
    for (int row = 0; row < m_findingStudents.size(); ++row) {
        // A row's Clicker IDs are joined with commas; the session cell takes the first name, or an
        // empty string if there is none.
        const QString texts[] = {m_findingStudents.at(row), m_findingIds.at(row).join(QLatin1Char(',')),
                                 m_findingSessions.at(row).value(0)};
        for (int column = 0; column < numOfFixedColumns; ++column) {
            auto *cell = new QTableWidgetItem(texts[column]);
            cell->setSelected(false);
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_table->setItem(row, column, cell);
            // Keyed by student, so one student in two sessions holds six cells under one key.
            m_rows.insert(m_findingStudents.at(row), cell);
        }
        // Rows are 30 pixels high, above the default of 20 set in buildForm.
        m_table->setRowHeight(row, 30);
    }
    return true;
}

bool MultipleClickersWarning::releaseMemoryResource()
{
    m_sessions.clear();
    freeRows();
    m_studentRemotes.clear();
    // Clearing the registry drops the registrations loaded by the last check; the result is always
    // true.
    m_registry->clearAllData();
    m_findingStudents.clear();
    m_findingIds.clear();
    m_findingSessions.clear();
    return true;
}

void MultipleClickersWarning::setDisplayWin(bool value)
{
    m_displayWin = value;
    if (!value) {
        hide();
        return;
    }
    // A positive check shows the dialog non-modally; otherwise everything is freed and the
    // initiator's signal is emitted at once.
    if (isMultipleClickersInSession()) {
        loadTableData();
        show();
        return;
    }
    releaseMemoryResource();
    m_displayWin = false;
    setVisible(false);
    actionUponHidden();
}

void MultipleClickersWarning::setVisible(bool visible)
{
    // hide() and show() both land here, so m_displayWin follows every visibility change.
    m_displayWin = visible;
    // Geometry is saved only on a change from visible to hidden, so hiding an already hidden
    // dialog keeps the last saved place.
    if (!visible && isVisible()) {
        m_placed = true;
        m_lastGeometry = geometry();
    }
    QDialog::setVisible(visible);
}

void MultipleClickersWarning::actionUponHidden()
{
    // While the dialog is still shown, no signal is sent.
    if (isVisible())
        return;
    // Initiator 0 emits on_mainWinShown, 1 on_openGradebook, 2 on_closeGradebook; any other value
    // emits nothing.
    switch (m_showInitiator) {
    case 0:
        emit on_mainWinShown();
        break;
    case 1:
        emit on_openGradebook();
        break;
    case 2:
        emit on_closeGradebook();
        break;
    default:
        break;
    }
}

int MultipleClickersWarning::runEventLoop()
{
    // Blocks in a nested loop until quitEventLoop is called.
    return m_eventLoop.exec();
}

void MultipleClickersWarning::quitEventLoop()
{
    m_eventLoop.quit();
}

void MultipleClickersWarning::closeButtonClicked()
{
    m_displayWin = false;
    hide();
    // The loop is quit only when a gradebook window was given, which is the instance that blocks
    // in warnBefore.
    if (m_window)
        quitEventLoop();
    // Unlike closeEvent, the Close button also frees the findings and the loaded registrations.
    releaseMemoryResource();
    actionUponHidden();
}

void MultipleClickersWarning::closeEvent(QCloseEvent *event)
{
    // The close is ignored and the dialog is hidden through setVisible instead, so its geometry is
    // saved and the findings stay loaded.
    event->ignore();
    setVisible(false);
    if (m_window)
        quitEventLoop();
    actionUponHidden();
}

void MultipleClickersWarning::supportTallyoHyperlinkClicked(const QString &link)
{
    // The clicked link is only logged; the opened URL is always rebuilt from supportAddress.
    TYO7_DEBUG() << "MultipleClickersWarning link" << link;
    if (m_urlOpener)
        m_urlOpener(QUrl(supportAddress()));
}

void MultipleClickersWarning::warnBefore(int initiator)
{
    // The initiator is set first because isMultipleClickersInSession reads it to pick which
    // sessions to check.
    setShowInitiator(initiator);
    if (!isMultipleClickersInSession()) {
        releaseMemoryResource();
        return;
    }
    loadTableData();
    // open() shows the dialog window-modal and returns at once; runEventLoop then blocks until a
    // close quits the loop.
    open();
    runEventLoop();
}
