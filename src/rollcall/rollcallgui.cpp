/*
 * Drives the roll-call dialog: it builds the QML card grid from the sorted course roster and the
 * model's codes, mirrors register and unregister events in the grid and the counter, and runs a
 * countdown that turns grid pages. loadData sets up one session. Every close path goes through
 * closeClicked, which asks the controller to stop roll call and freezes the window. cleanData then
 * saves the registrations, empties model and grid and makes the window ready for the next
 * loadData. The grid is reached only through callGrid, which calls QML functions by name on its
 * root item, and it reports its page back through getPageInfo. The m_closing latch makes the close
 * path run once until cleanData lowers it.
 */
#include "rollcall/rollcallgui.h"
#include "ui_rollcallgui.h"

#include "core/controller.h"
#include "platform/cocoaalwaysontop.h"
#include "platform/error.h"
#include "platform/loghandlers.h"
#include "rollcall/carddata.h"
#include "rollcall/rollcallmodel.h"
#include "roster/lmsentry.h"
#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"
#include "votemodel/voteeventsqt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTimer>

#include <algorithm>

namespace {

// Seconds that each press of the add or subtract button moves the countdown.
constexpr int TimeStepSeconds = 20;

// Values of the settings' student-details option; any other value shows name, surname and nickname
// together.
enum Details { NameOnly = 1, IdOnly = 2 };

// Builds one card record for the grid and reports, through cardHeight, the height that detail
// level needs. With IdOnly the nickname goes in the surname field and the other fields stay empty;
// for example, details 2 gives name "", surname = nickname, id "" and height 70. "code" is always
// set, and it is empty when the model ran out of codes.
QVariantMap gridRecord(const LMSEntry &entry, const QString &code, int details, int &cardHeight)
{
    QVariantMap record;
    switch (details) {
    case NameOnly:
        record.insert(QStringLiteral("name"), entry.name);
        record.insert(QStringLiteral("surname"), entry.surname);
        record.insert(QStringLiteral("id"), QString());
        cardHeight = 90;
        break;
    case IdOnly:
        record.insert(QStringLiteral("name"), QString());
        record.insert(QStringLiteral("surname"), entry.nickname);
        record.insert(QStringLiteral("id"), QString());
        cardHeight = 70;
        break;
    default:
        record.insert(QStringLiteral("name"), entry.name);
        record.insert(QStringLiteral("surname"), entry.surname);
        record.insert(QStringLiteral("id"), entry.nickname);
        cardHeight = 120;
        break;
    }
    record.insert(QStringLiteral("code"), code);
    return record;
}

// Returns an empty stylesheet when the resource cannot be opened; anything from the first NUL byte
// on is dropped before the Latin-1 conversion.
QString readStyleSheet()
{
    QFile file(QStringLiteral(":/rollcall/rollcallStyle.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray data = file.readAll();
    const int nul = data.indexOf('\0');
    if (nul >= 0)
        data.truncate(nul);
    return QString::fromLatin1(data);
}

} // namespace

RollCallGUI::RollCallGUI(TallyoSettings *settings, Controller *controller, RollCallModel *model,
                         VoteEventsQt *voteEvents, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::RollCallGUI)
    , m_settings(settings)
    , m_controller(controller)
    , m_model(model)
    , m_voteEvents(voteEvents)
    , m_view(new QQuickWidget)
    , m_timer(new QTimer)
    , m_initialSeconds(settings->getLMSRegSeconds())
    , m_remainingSeconds(m_initialSeconds)
{
    m_ui->setupUi(this);
    // Drops the context-help button and keeps close and maximise.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::OnTopNonactivatingTitleBar);

    m_ui->groupLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_ui->group->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_ui->studentsLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_ui->registered->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_ui->rollcallTimerLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_ui->timer->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setStyleSheet(readStyleSheet());

    // Puts the grid second in the main layout, after its first item.
    m_ui->rollcallMainLayout->insertWidget(1, m_view);
    // The widget follows the QML root's size, so the minimum size and the prepareGrid dimensions
    // set in loadData decide the layout.
    m_view->setResizeMode(QQuickWidget::SizeViewToRootObject);
    // Set before setSource so the QML can already reach getPageInfo while it loads.
    m_view->rootContext()->setContextProperty(QStringLiteral("rollcallGUIcallback"), this);
    m_view->setSource(QUrl(QStringLiteral("qrc:/rollcall/Grid.qml")));
    // Load errors are only logged. The dialog still opens, and callGrid does nothing while there
    // is no root item.
    if (m_view->status() == QQuickWidget::Error) {
        for (const QQmlError &error : m_view->errors())
            TYO7_DEBUG() << "roll-call grid:" << error.toString();
    }
    m_view->show();

    setWindowTitle(tr("Roll Call Registration"));
    showTimer();

    // Only loadData starts the timer; prepareClosing stops it.
    connect(m_timer, &QTimer::timeout, this, &RollCallGUI::timetick);
    // Without vote events the counter and the grid never learn of registrations.
    if (m_voteEvents) {
        connect(m_voteEvents, &VoteEventsQtSignals::registerRemoteSignal, this,
                &RollCallGUI::registerClickerCodeSlot);
        connect(m_voteEvents, &VoteEventsQtSignals::unregisterRemoteSignal, this,
                &RollCallGUI::unRegisterClickerSlot);
    }
    connect(m_ui->close, &QPushButton::clicked, this, &RollCallGUI::closeClicked);
    // Rejecting the dialog takes the same close path; the latch keeps it from running twice.
    connect(this, &QDialog::rejected, this, &RollCallGUI::closeClicked);
    connect(m_ui->rollcallAddTime, &QToolButton::clicked, this, &RollCallGUI::addTime);
    connect(m_ui->rollcallSubtractTime, &QToolButton::clicked, this, &RollCallGUI::subtractTime);
}

RollCallGUI::~RollCallGUI()
{
    // Restores the wait cursor if the window goes away after a close without cleanData.
    if (m_cursorOverridden)
        QApplication::restoreOverrideCursor();
    delete m_ui;
    delete m_view;
    delete m_timer;
    delete m_ownRoster;
}

QQuickItem *RollCallGUI::gridRoot() const
{
    return m_view->rootObject();
}

// Invokes the named QML function with at most three QVariant arguments; any further ones are
// dropped, and unused slots stay empty so invokeMethod passes fewer arguments. For example,
// callGrid("registerRemote", {code, id}) passes two. A missing function is only logged.
void RollCallGUI::callGrid(const char *function, const QVariantList &arguments)
{
    QQuickItem *root = m_view->rootObject();
    if (!root)
        return;
    QGenericArgument args[3];
    for (int i = 0; i < arguments.size() && i < 3; ++i)
        args[i] = Q_ARG(QVariant, arguments.at(i));
    if (!QMetaObject::invokeMethod(root, function, args[0], args[1], args[2]))
        TYO7_DEBUG() << "roll-call grid has no function" << function;
}

void RollCallGUI::showRosterMissing(const QString &text)
{
    // Plain text, so file names in the message are not read as markup.
    QMessageBox box(this);
    box.setIcon(QMessageBox::Information);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString());
    box.setInformativeText(text);
    box.exec();
}

// Returns false only when the roster file is needed and missing. A roster that cannot be opened is
// reported but still returns true, with the countdown reset and the timer not started.
bool RollCallGUI::loadData()
{
    m_registeredRemotes = 0;
    const int details = m_settings->getLMSRegStudentsDetails();
    const unsigned int type = m_settings->getLMSType();
    const QString course = m_settings->getCurrentCoursePath();
    // LMS type 1 skips the file check.
    if (type != 1 && LMSManagement::isInfoNeeded(type, course)) {
        showRosterMissing(tr("File %1 not found").arg(LMSManagement::getFileName(type)));
        return false;
    }
    LMSManagement *roster = LMSManagement::getCurrentPointer();
    // A roster that is already open is shared; otherwise this window makes its own, and cleanData
    // or the destructor deletes it.
    if (!roster) {
        // Nothing else has opened the course roster yet: open it for this roll call.
        m_ownRoster = LMSManagement::factory(type, course);
        roster = m_ownRoster;
    }
    if (roster) {
        QList<LMSEntry> students = roster->getStudentsList();
        // The stable sort keeps the roster order among equal surnames, so cards and codes are
        // dealt in surname order.
        std::stable_sort(students.begin(), students.end(), LMSEntry::sortBySurname);
        // The order matters. initialize sizes and deals fresh codes, the registry is read, and
        // only then are students inserted and given codes.
        m_model->initialize(static_cast<unsigned int>(students.size()));
        m_model->loadRegisteredStudents(course);
        callGrid("setDisplayAllStudents", {!m_settings->getLMSRegStudentsDrop()});
        for (const LMSEntry &entry : qAsConst(students)) {
            CardData card(entry.name, entry.surname, entry.nickname);
            bool already = false;
            // The code is empty once the codes run out; the card is still sent to the grid.
            const QString code = m_model->insertStudent(card, already);
            int cardHeight = 0;
            const QVariantMap record = gridRecord(entry, code, details, cardHeight);
            callGrid("setCardDimension", {cardHeight});
            callGrid("loadData", {record});
        }
        // The total counts the model's cards, which also include students named only in the
        // registry.
        m_numberOfStudents = static_cast<int>(m_model->getNumberOfStudents());
        showInfo();
        showRegistered();
        // Runs after the grid holds every card, so the register events it raises for remotes
        // already registered reach the grid and raise the counter from zero.
        m_model->checkAlreadyRegistered();
        const QSize size = gridSize();
        // The whole grid stays in view: the window grows to hold it.
        m_view->setMinimumSize(size);
        callGrid("prepareGrid", {size.width(), size.height()});
        callGrid("showData");
        // A fixed starting size; the minimum set from the grid size can make it larger.
        resize(990, 650);
        m_timer->start(m_tickMs);
    } else {
        TYO7_DEBUG() << "Pointer to LMS is NULL";
        showRosterMissing(tr("Pointer to LMS is NULL"));
    }
    // Reached on both branches, so the countdown shows the configured seconds even when no roster
    // was found.
    m_initialSeconds = m_settings->getLMSRegSeconds();
    m_remainingSeconds = m_initialSeconds;
    showTimer();
    return true;
}

QSize RollCallGUI::gridSize() const
{
    // A size from setGridSize wins. Otherwise the desktop less 50 wide and 200 high is used, for
    // example 1920x1080 gives 1870x880.
    if (m_gridSize.isValid())
        return m_gridSize;
    const QSize desktop = QApplication::desktop()->size();
    return QSize(desktop.width() - 50, desktop.height() - 200);
}

void RollCallGUI::showInfo()
{
    m_ui->info->setText(
        tr("Register by pressing the %1-letter code shown in your box: unregister by pressing code \"DD\"")
            .arg(m_model->getCodeLength()));
}

void RollCallGUI::showRegistered()
{
    m_ui->registered->setText(QStringLiteral("%1/%2").arg(m_registeredRemotes).arg(m_numberOfStudents));
}

void RollCallGUI::showTimer()
{
    m_ui->timer->setText(QString::number(m_remainingSeconds));
}

void RollCallGUI::registerClickerCodeSlot(QString code, QString clickerID)
{
    // Each register event adds one. The model's registerRemote unregisters a remote before moving
    // it, so the matching unregister event keeps the count balanced.
    ++m_registeredRemotes;
    showRegistered();
    callGrid("registerRemote", {code, clickerID});
}

void RollCallGUI::unRegisterClickerSlot(QString clickerID)
{
    --m_registeredRemotes;
    showRegistered();
    callGrid("unRegisterRemote", {clickerID});
}

void RollCallGUI::getPageInfo(int lastStudentIndex, int totalToVisualizeStudents, int totalStudents,
                              int tableLenght)
{
    TYO7_DEBUG() << "page info" << lastStudentIndex << totalToVisualizeStudents << totalStudents << tableLenght;
    // A length of zero or less would divide by zero below.
    if (tableLenght <= 0) {
        // No card fits the grid: there is no page to show.
        m_ui->group->setText(QStringLiteral("0/0"));
        return;
    }
    // Pages are counted from one and rounded up. For example, last index 25 with 12 cards per page
    // is page 3, and 30 students make 2 full pages plus 1, so 3 pages.
    const int page = lastStudentIndex / tableLenght + 1;
    const int pages = totalStudents / tableLenght + (totalStudents % tableLenght ? 1 : 0);
    m_ui->group->setText(QStringLiteral("%1/%2").arg(page).arg(pages));
}

void RollCallGUI::timetick()
{
    // Below one second, a session not yet complete restarts the countdown and turns the grid page,
    // and a complete one closes. A negative count left by subtractTime takes the same branches on
    // the next tick.
    if (m_remainingSeconds >= 1) {
        --m_remainingSeconds;
    } else if (!m_model->allStudentsRegistered()) {
        m_remainingSeconds = m_initialSeconds;
        callGrid("changePage");
    } else {
        // Clamped so the label never shows a negative number while closing.
        m_remainingSeconds = 0;
        closeClicked();
    }
    showTimer();
}

void RollCallGUI::addTime()
{
    // timetick runs at once, so the label changes now and the net step is 19 seconds; for example,
    // 5 becomes 24.
    m_remainingSeconds += TimeStepSeconds;
    timetick();
}

void RollCallGUI::subtractTime()
{
    // For example, 5 seconds minus 20 gives -15, and the tick then turns the page or closes at
    // once.
    m_remainingSeconds -= TimeStepSeconds;
    timetick();
}

void RollCallGUI::closeClicked()
{
    // Once latched, later closes do nothing until cleanData lowers the latch.
    if (m_closing)
        return;
    m_closing = true;
    if (!m_cursorOverridden) {
        // The wait cursor stays until cleanData or the destructor restores it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorOverridden = true;
    }
    if (m_controller)
        m_controller->stopRollCall();
    prepareClosing();
}

void RollCallGUI::prepareClosing()
{
    m_ui->close->setText(tr("Closing..."));
    m_ui->close->setEnabled(false);
    // Stopping the timer keeps ticks from turning pages or closing again while the controller ends
    // roll call.
    m_timer->stop();
}

void RollCallGUI::closeEvent(QCloseEvent *event)
{
    // The close box never closes the window itself; it only starts the close path.
    event->ignore();
    if (!m_closing)
        closeClicked();
}

void RollCallGUI::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // These keys start the close path instead of QDialog's accept or reject. Every other key is
    // accepted here and never reaches QDialog.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->ignore();
        if (!m_closing)
            closeClicked();
        return;
    }
    event->accept();
}

void RollCallGUI::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the form's texts, so the texts set while running are written again
        // below.
        m_ui->retranslateUi(this);
        setWindowTitle(tr("Roll Call Registration"));
        if (m_closing)
            m_ui->close->setText(tr("Closing..."));
        if (m_model->getNumberOfStudents() > 0)
            showInfo();
        showRegistered();
        showTimer();
    }
    QDialog::changeEvent(event);
}

void RollCallGUI::cleanData()
{
    const QString course = m_settings->getCurrentCoursePath();
    // Saving comes first because clearData drops the registry state writeOutData needs. A failed
    // write is reported, and the reset still goes ahead.
    if (!m_model->writeOutData(course))
        Error::report(this, tr("Error writing to disk"), tr("Unable to save the roll-call registrations."),
                      RemoteIDFileHandler::filePath(course));
    m_model->clearData();
    // The next loadData opens the roster afresh.
    delete m_ownRoster;
    m_ownRoster = nullptr;
    m_initialSeconds = m_settings->getLMSRegSeconds();
    m_remainingSeconds = m_initialSeconds;
    showTimer();
    m_ui->close->setText(tr("Close"));
    m_ui->close->setEnabled(true);
    callGrid("clearData");
    // Lowering the latch last lets the next session be closed again.
    m_closing = false;
    m_registeredRemotes = 0;
    m_numberOfStudents = 0;
    if (m_cursorOverridden) {
        QApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
}
