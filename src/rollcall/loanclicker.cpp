/*
 * Sets up and shows the loan dialog. The constructor wires the form, the hex validator and the
 * capture signal. displayLoanClicker reloads the roster, then either starts base-code capture and
 * allows session loans (toolbar shown) or offers term registration only. showLoanClickerUI chooses
 * between a floating window and a modal run. reject stops capture, re-enables the toolbar and ends
 * the modal run. m_captureActive and m_modalRunning record what was started, so reject stops only
 * what is running.
 */
#include "rollcall/loanclicker.h"
#include "ui_loanclicker.h"

#include "core/controller.h"
#include "platform/cocoaalwaysontop.h"
#include "platform/error.h"
#include "platform/loghandlers.h"
#include "rollcall/capturebasecodemodel.h"
#include "rollcall/carddata.h"
#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"
#include "toolbar/idesignstyle.h"
#include "votemodel/tallyoidvalidator.h"
#include "votemodel/voteeventsqt.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExpValidator>

#include <algorithm>

namespace {
// Marked under the "LoanClicker" context but stored in English; setTransmitActive translates it on
// each call.
const char TransmitHint[] = QT_TRANSLATE_NOOP("LoanClicker", " Set the frequency code on the \n"
                                       " remote to transmit the remote \n"
                                       " ID directly to this field.");
} // namespace

LoanClicker::LoanClicker(TallyoSettings *settings, Controller *controller, CaptureBaseCodeModel *captureModel,
                         VoteEventsQt *voteEvents, IDesignStyle *designStyle, QWidget *toolbar, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::LoanClicker)
    , m_settings(settings)
    , m_controller(controller)
    , m_captureModel(captureModel)
    , m_voteEvents(voteEvents)
    , m_designStyle(designStyle)
    , m_toolbar(toolbar)
    , m_registry(new RemoteIDFileHandler(this))
    , m_title(QStringLiteral("Loan Clicker"))
    , m_transmitHint(QString::fromLatin1(TransmitHint))
{
    m_ui->setupUi(this);
    // Drops the context-help button and makes the dialog a tool window.
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::Tool);
    setModal(false);
    CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::OnTopNonactivatingClosable);

    if (m_designStyle)
        setStyleSheet(m_designStyle->getLoanClickerStyleSheet());
    setTransmitActive(false);
    // A prefix of the pattern counts as intermediate input, so the field takes up to eight hex
    // digits of either case and refuses any other character. Save upper-cases the text.
    m_ui->remoteIDLineEdit->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("[0-9A-Fa-f]{8,8}"), Qt::CaseSensitive, QRegExp::RegExp), m_ui->remoteIDLineEdit));
    m_ui->helpToolButton->setEnabled(false);
    // Only Save is the default and auto-default button, so Enter saves whichever button has focus.
    for (QAbstractButton *button : m_ui->cancelSaveBox->buttons()) {
        auto *push = qobject_cast<QPushButton *>(button);
        if (!push)
            continue;
        const bool save = m_ui->cancelSaveBox->standardButton(button) == QDialogButtonBox::Save;
        push->setDefault(save);
        push->setAutoDefault(save);
    }
    // The form takes the size its texts need in the current language.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // saveClicked runs after QDialog has already hidden the dialog for accept(). That is why
    // saveClicked ends either in reject() or in keepOpen(), which shows it again.
    connect(this, &QDialog::accepted, this, &LoanClicker::saveClicked);
    if (m_voteEvents)
        connect(m_voteEvents, &VoteEventsQtSignals::captureRemoteIDSignal, this, &LoanClicker::captureRemoteIDSlot);
}

LoanClicker::~LoanClicker()
{
    delete m_ui;
}

QString LoanClicker::listEntry(const LMSEntry &entry)
{
    // For example, surname "S", name "N" and nickname "42" give "S, N (42)", the form
    // updateStudentInfo splits again.
    return entry.surname + QStringLiteral(", ") + entry.name + QStringLiteral(" (") + entry.nickname
           + QLatin1Char(')');
}

void LoanClicker::setTransmitActive(bool active)
{
    m_ui->transmitToolButton->setEnabled(active);
    // The English hint is translated on each call, so the tooltip follows the current language; a
    // disabled button gets no tooltip.
    m_ui->transmitToolButton->setToolTip(active ? tr(qPrintable(m_transmitHint)) : QString());
}

void LoanClicker::displayLoanClicker()
{
    // Returning here keeps the typed ID, the chosen student and any running capture.
    if (isVisible()) {
        // Already open (and capturing, during a session): bring it forward only.
        raise();
        activateWindow();
        return;
    }
    loadData();
    // Capture and session-only loans are offered only while the toolbar is shown. m_captureActive
    // lets reject() stop the capture exactly once.
    if (m_toolBarShownState) {
        setTransmitActive(true);
        m_captureActive = true;
        if (m_controller)
            m_controller->startCaptureBaseCode();
        m_ui->temporaryRadioButton->setEnabled(true);
        m_ui->reasonTemporaryDisabled->setEnabled(true);
        m_ui->temporaryRadioButton->setChecked(true);
    } else {
        setTransmitActive(false);
        m_ui->permanentRadioButton->setChecked(true);
        m_ui->temporaryRadioButton->setEnabled(false);
        m_ui->reasonTemporaryDisabled->setEnabled(false);
    }
    showLoanClickerUI();
}

void LoanClicker::showLoanClickerUI()
{
    // The toolbar stays disabled until reject() enables it again.
    if (m_toolbar)
        m_toolbar->setEnabled(false);
    // A visible toolbar gives a floating window, and this returns at once without blocking.
    if (m_toolbar && m_toolbar->isVisible()) {
        show();
        activateWindow();
        CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::OnTopNonactivatingClosable);
        return;
    }
    // Stops a second modal run from starting while one is already blocking.
    if (m_modalRunning)
        return;
    // The modal run shows the dialog itself: a window takes its modality
    // only when it is shown.
    m_modalRunning = true;
    // Blocks until reject() sends StopModal; m_modalRunning is true for the whole run.
    CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::RunModal);
    m_modalRunning = false;
}

bool LoanClicker::loadData()
{
    m_ui->remoteIDLineEdit->clear();
    const unsigned int type = m_settings->getLMSType();
    const QString course = m_settings->getCurrentCoursePath();
    // LMS type 1 skips the file check; other types ask LMSManagement whether their roster file is
    // needed and missing.
    if (type != 1 && LMSManagement::isInfoNeeded(type, course)) {
        QMessageBox box(this);
        box.setIcon(QMessageBox::Information);
        box.setWindowFlags(Qt::Sheet);
        box.setText(QString());
        box.setInformativeText(tr("File %1 not found").arg(LMSManagement::getFileName(type)));
        box.exec();
        return false;
    }
    LMSManagement::updateLoanClickerStudentList(course, type);
    QList<LMSEntry> students = LMSManagement::getLoanClickerStudentsList();
    // stable_sort keeps the roster order among students that sortBySurname ranks equal.
    std::stable_sort(students.begin(), students.end(), LMSEntry::sortBySurname);
    QStringList entries;
    for (const LMSEntry &student : qAsConst(students)) {
        entries << listEntry(student);
        m_registry->insertStudent(CardData(student.name, student.surname, student.nickname));
    }
    // The list is stored in the same order as the combo box items, so validateDataEntry can map
    // the current index to the roster record.
    m_entries = students;
    m_ui->studentComboBox->clear();
    m_ui->studentComboBox->addItems(entries);
    // No student is preselected: currentText stays empty until the user picks one, which
    // validateDataEntry rejects.
    m_ui->studentComboBox->setCurrentIndex(-1);
    return true;
}

void LoanClicker::updateStudentInfo(QString entry)
{
    QString firstName;
    QString surname;
    QString studentID;
    // For example, "S, N (42)" splits into "S" and " N (42)". The surname is "S" (not trimmed),
    // the first name is "N", and the part before ')' is "42". A name that holds a comma or a
    // parenthesis splits wrongly, which is why validateDataEntry uses m_entries when it can.
    const QStringList byComma = entry.split(QLatin1Char(','), Qt::KeepEmptyParts);
    surname = byComma.value(0);
    if (byComma.size() > 1) {
        const QStringList byParenthesis = byComma.at(1).split(QLatin1Char('('), Qt::KeepEmptyParts);
        firstName = byParenthesis.value(0).trimmed();
        if (byParenthesis.size() > 1)
            studentID = byParenthesis.at(1).split(QLatin1Char(')'), Qt::KeepEmptyParts).value(0);
    }
    m_firstName = firstName;
    m_surname = surname;
    m_studentID = studentID;
}

bool LoanClicker::validateRemoteID(QString text)
{
    // Anything shorter than eight characters fails without reaching the checksum.
    if (text.size() < 8)
        return false;
    return TallyoIdValidator(nullptr, nullptr, nullptr).checkSum(text);
}

void LoanClicker::captureRemoteIDSlot(const QString &code, const QString &clickerID)
{
    // The code is ignored; each captured ID overwrites whatever the field holds.
    Q_UNUSED(code)
    m_ui->remoteIDLineEdit->setText(clickerID);
}

void LoanClicker::reject()
{
    // Stops the capture only if displayLoanClicker started it.
    if (m_captureActive) {
        m_captureActive = false;
        if (m_controller)
            m_controller->stopCaptureBaseCode();
    }
    hide();
    if (m_toolbar)
        m_toolbar->setEnabled(true);
    // StopModal is sent only during a modal run; with the toolbar visible the dialog was shown as
    // a floating window instead.
    if (m_modalRunning && !(m_toolbar && m_toolbar->isVisible()))
        CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::StopModal);
}

void LoanClicker::showEvent(QShowEvent *event)
{
    m_ui->remoteIDLineEdit->setFocus();
    QDialog::showEvent(event);
}

void LoanClicker::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // retranslateUi resets the tooltip from the form, so the hint is applied again when the
        // button is enabled.
        if (m_ui->transmitToolButton->isEnabled())
            setTransmitActive(true);
    }
    QDialog::changeEvent(event);
}
