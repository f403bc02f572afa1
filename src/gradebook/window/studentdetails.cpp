/*
 * Shows one student's details and registered remote IDs, and edits them. The constructor fills the
 * labels and list from the StudentInfo and the registry, keyed by the lowercased student ID. Add
 * and Remove only change the list and the queues m_addedIds and m_removedIds. Save then writes
 * additions and removals to the registry, and removals also to the lecture loans. Delete Student
 * writes to the roster at once.
 */
#include "gradebook/window/studentdetails.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "platform/loghandlers.h"
#include "roster/lmsmanagement.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A sheet over the dialog; returns whether the accepting button was pressed.
bool ask(QWidget *parent, const QString &title, const QString &text, const QString &yes, const QString &no)
{
    QMessageBox box(parent);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(title);
    box.setText(text);
    QPushButton *accept = box.addButton(yes, QMessageBox::AcceptRole);
    box.addButton(no, QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == accept;
}

// Like ask, but with one standard button and the caller's icon.
void tell(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(parent);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(icon);
    box.setWindowTitle(title);
    box.setText(text);
    box.exec();
}

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Roster texts are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

StudentDetails::StudentDetails(TallyoSettings *settings, clsLectures *lectures, StudentInfo student,
                               RemoteIDFileHandler *registry, QWidget *parent, IAddClickerIDDialogs *addDialogs)
    : QDialog(parent)
    , m_settings(settings)
    , m_lectures(lectures)
    , m_student(std::move(student))
    , m_registry(registry)
    , m_addDialogs(addDialogs)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    buildForm();
    m_idValue->setText(m_student.studentID);
    m_firstValue->setText(m_student.firstName);
    m_lastValue->setText(m_student.lastName);
    m_emailValue->setText(m_student.email);
    QStringList remotes;
    // Remove starts disabled when there is no registry or the student has no remote yet.
    if (m_registry && m_registry->checkStudentAlreadyHasRemote(studentKey(), remotes) && !remotes.isEmpty())
        m_list->addItems(remotes);
    else
        m_removeButton->setEnabled(false);
    // Delete Student is only offered when the LMS type in settings is 1; without settings it stays
    // off.
    m_deleteButton->setEnabled(m_settings && m_settings->getLMSType() == 1);
    // Without the add dialogs (some tests) there is nothing to add with.
    m_addButton->setEnabled(m_addDialogs != nullptr);
    setFixedSize(432, 368);
    connect(m_addButton, &QPushButton::clicked, this, &StudentDetails::addTallyoID);
    connect(m_removeButton, &QPushButton::clicked, this, &StudentDetails::removeRegisteredTallyoID);
    connect(m_deleteButton, &QPushButton::clicked, this, &StudentDetails::deleteStudent);
}

StudentDetails::~StudentDetails() = default;

void StudentDetails::buildForm()
{
    setObjectName(QStringLiteral("StudentDetails"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // These are pointers to the four value members, so the loop creates each label straight into
    // its member. Rows 0 to 3 each pair a caption with a value.
    QLabel **values[] = {&m_idValue, &m_firstValue, &m_lastValue, &m_emailValue};
    for (int row = 0; row < 4; ++row) {
        m_captions[row] = new QLabel(this);
        *values[row] = plainLabel(this);
        (*values[row])->setText(QStringLiteral("TextLabel"));
        grid->addWidget(m_captions[row], row, 0);
        grid->addWidget(*values[row], row, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    // The fifth caption is the bold heading above the remote ID list.
    m_captions[4] = new QLabel(this);
    QFont bold = m_captions[4]->font();
    bold.setBold(true);
    m_captions[4]->setFont(bold);
    layout->addWidget(m_captions[4]);
    auto *listRow = new QHBoxLayout;
    m_list = new QListWidget(this);
    m_list->setAlternatingRowColors(true);
    listRow->addWidget(m_list);
    auto *buttons = new QVBoxLayout;
    m_addButton = new QPushButton(this);
    m_addButton->setMinimumSize(91, 31);
    m_removeButton = new QPushButton(this);
    m_removeButton->setMinimumSize(91, 31);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch();
    listRow->addLayout(buttons);
    layout->addLayout(listRow);
    auto *bottom = new QHBoxLayout;
    m_deleteButton = new QPushButton(this);
    m_deleteButton->setMinimumWidth(140);
    bottom->addWidget(m_deleteButton);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    bottom->addWidget(box);
    layout->addLayout(bottom);
    // Connections fire in order, so accept runs before saveButtonClicked. The dialog is already
    // hidden while Save writes, and exec only returns after the writes.
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(box, &QDialogButtonBox::accepted, this, &StudentDetails::saveButtonClicked);
    retranslateUi();
}

void StudentDetails::retranslateUi()
{
    setWindowTitle(tr("Student Details"));
    m_captions[0]->setText(tr("Student ID:"));
    m_captions[1]->setText(tr("First Name:"));
    m_captions[2]->setText(tr("Last Name:"));
    m_captions[3]->setText(tr("Email:"));
    m_captions[4]->setText(tr("Registered Tallyo IDs:"));
    m_addButton->setText(tr("Add"));
    m_removeButton->setText(tr("Remove"));
    m_deleteButton->setText(tr("Delete Student"));
}

QString StudentDetails::studentKey() const
{
    // Registry lookups and writes use the ID lowercased, so IDs that differ only in case are one
    // student to the registry.
    return m_student.studentID.toLower();
}

void StudentDetails::addTallyoID()
{
    if (m_addDialogs)
        m_addDialogs->runAddClickerID(this);
}

bool StudentDetails::ifClickerIDAssingedToStudent(const QString &id) const
{
    // True when the ID is already in this list, including added but unsaved ones, or registered
    // for anyone in the registry. An ID removed here stays registered until Save.
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->text() == id)
            return true;
    return m_registry && m_registry->ifClickerIDAlreadyRegistered(id);
}

void StudentDetails::addClickerIdToListWidget(const QString &id)
{
    m_list->addItem(id);
    m_list->setCurrentRow(m_list->count() - 1);
    // Queued; nothing reaches the registry until Save.
    m_addedIds.append(id);
}

void StudentDetails::removeRegisteredTallyoID()
{
    QListWidgetItem *current = m_list->currentItem();
    if (!current)
        return;
    const QString id = current->text();
    if (!ask(this, tr("Remove Tallyo ID"),
             tr("Are you sure you want to remove this Tallyo remote ID from your existing session data?"),
             tr("Remove"), tr("Cancel")))
        return;
    // The ID is queued for Save even if it was only added in this visit; Save then appends it and
    // deletes it again.
    m_removedIds.append(id);
    // takeItem hands the item over, so it is deleted here.
    delete m_list->takeItem(m_list->row(current));
    if (m_list->count() == 0)
        m_removeButton->setEnabled(false);
    tell(this, QMessageBox::Information, tr("Remove Tallyo ID"),
         tr("The clicker ID has been successfully removed from your roster."));
}

void StudentDetails::deleteStudent()
{
    if (!ask(this, tr("Delete Student"),
             tr("Are you sure you want to delete this student from your roster? This action cannot be undone."),
             tr("Yes"), tr("No")))
        return;
    const QString course = m_settings ? m_settings->getCurrentCoursePath() : QString();
    // Name and ID go as stored, not lowercased; the type falls back to 1 without settings.
    LMSManagement::deleteStudentFromRoster(course, m_student.studentID, m_student.lastName, m_student.firstName,
                                           m_settings ? m_settings->getLMSType() : 1);
    studentDeleted = true;
    tell(this, QMessageBox::Information, tr("Delete Student"), tr("The student has been deleted from your roster."));
    // Rejecting skips Save, so queued additions and removals are dropped.
    reject();
}

void StudentDetails::saveButtonClicked()
{
    // Reset on each Save; it ends true if any registry write succeeded, even when others failed.
    registrationChanged = false;
    const QString course = m_settings ? m_settings->getCurrentCoursePath() : QString();
    const QString key = studentKey();
    QStringList failed;
    // Additions run before removals, and both queues are drained, so a second Save does not repeat
    // them. Example: adding A1, which writes, and removing B2, which fails, leaves
    // registrationChanged true and names B2 in the warning.
    while (!m_addedIds.isEmpty()) {
        const QString id = m_addedIds.takeFirst();
        if (m_registry && m_registry->appendRemoteID(course, id, key))
            registrationChanged = true;
        else
            failed << id;
    }
    while (!m_removedIds.isEmpty()) {
        const QString id = m_removedIds.takeFirst();
        if (!m_registry || !m_registry->deleteExistingRemoteID(course, id, key)) {
            failed << id;
            continue;
        }
        registrationChanged = true;
        // Only the loans of this remote to this student leave the sessions.
        if (m_lectures && !m_lectures->removeStudentLoan(m_student.studentID.trimmed(), id))
            failed << id;
    }
    if (failed.isEmpty())
        return;
    TYO7_DEBUG() << "StudentDetails: changes not written for" << failed;
    // The dialog is already hidden by accept, so the warning goes over the parent when there is
    // one.
    tell(parentWidget() ? parentWidget() : this, QMessageBox::Warning, tr("Student Details"),
         tr("Some changes to the remote IDs (%1) could not be written in the course folder %2. Please check that "
            "the folder can be written and try again.")
             .arg(failed.join(QStringLiteral(", ")), QDir::toNativeSeparators(course)));
}
