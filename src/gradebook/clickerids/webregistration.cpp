/*
 * Dialog for matching one online registration to a roster student by hand.
 * displayWebRegistrationUI puts the registration into the yellow table as a single "first last
 * (id)" row, then fills the roster table and runs modally. The roster table lists students with
 * the same first name, then those with the same surname, then everyone else. Each roster row text
 * is also the key of rosterStudentIDs, so Accept turns the selected row back into a student ID
 * through that map. Ignore All only raises ignoreAll before rejecting; Ignore and Cancel just
 * reject.
 */
#include "gradebook/clickerids/webregistration.h"

#include "platform/loghandlers.h"
#include "roster/lmsentry.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Items hold names that came from a reply or the roster: never markup.
QTableWidgetItem *plainItem(const QString &text)
{
    // Items get no editable flag: they can be selected but never changed in the table.
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Lowercased "first last", e.g. "Ana Ruiz" gives "ana ruiz". loadRoster uses it to skip, in the
// surname group, a student already entered in the first-name group.
QString nameKey(const LMSEntry &entry)
{
    return (entry.name + QLatin1Char(' ') + entry.surname).toLower();
}

} // namespace

WebRegistration::WebRegistration(const TallyoSettings *settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    buildForm();
    // Each button goes to its own slot; none of them is tied to a dialog button box.
    connect(m_acceptButton, &QPushButton::clicked, this, &WebRegistration::acceptButtonClicked);
    connect(m_ignoreAllButton, &QPushButton::clicked, this, &WebRegistration::ignoreAllButtonClicked);
    connect(m_ignoreButton, &QPushButton::clicked, this, &WebRegistration::ignoreButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &WebRegistration::cancelButtonClicked);
}

WebRegistration::~WebRegistration() = default;

void WebRegistration::buildForm()
{
    setObjectName(QStringLiteral("WebRegistration"));
    setWindowTitle(tr("Synchronize Web Registrations"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_text = new QLabel(tr("The IDs listed in the yellow Registration box may match students in your roster, shown "
                           "in the Roster box. Please select both the ID on the left and student on the right, then "
                           "click \"Accept\" to match this ID to the selected student. Repeat for all IDs you wish "
                           "to match to students in your roster."),
                        this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    // Plain text keeps the remote ID, which displayWebRegistrationUI later inserts into this
    // label, from being read as rich text.
    m_text->setTextFormat(Qt::PlainText);
    layout->addWidget(m_text);

    auto *tables = new QHBoxLayout;
    tables->setObjectName(QStringLiteral("horizontalLayout"));
    m_registrationTable = new QTableWidget(this);
    m_registrationTable->setObjectName(QStringLiteral("registrationTable"));
    m_rosterTable = new QTableWidget(this);
    m_rosterTable->setObjectName(QStringLiteral("rosterTable"));
    setUpTable(m_registrationTable, QStringLiteral("Registration"));
    m_registrationTable->setAlternatingRowColors(false);
    // Base is set to yellow for all three colour groups, so the box stays yellow when the window
    // is inactive or disabled. Alternating colours are off so no second colour stripes it.
    QPalette yellow = m_registrationTable->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        yellow.setColor(group, QPalette::Base, Qt::yellow);
    m_registrationTable->setPalette(yellow);
    setUpTable(m_rosterTable, QStringLiteral("Roster"));
    m_rosterTable->setAlternatingRowColors(true);
    tables->addWidget(m_registrationTable);
    tables->addWidget(m_rosterTable);
    layout->addLayout(tables);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addStretch();
    m_acceptButton = new QPushButton(tr("Accept"), this);
    m_acceptButton->setObjectName(QStringLiteral("acceptButton"));
    m_ignoreAllButton = new QPushButton(tr("Ignore All"), this);
    m_ignoreAllButton->setObjectName(QStringLiteral("ignoreAllButton"));
    m_ignoreButton = new QPushButton(tr("Ignore"), this);
    m_ignoreButton->setObjectName(QStringLiteral("ignoreButton"));
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton *button : {m_acceptButton, m_ignoreAllButton, m_ignoreButton, m_cancelButton}) {
        // With auto-default off, pressing Enter does not fire whichever button happens to have
        // focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    resize(640, 420);
}

void WebRegistration::setUpTable(QTableWidget *table, const QString &header)
{
    table->setColumnCount(1);
    // The single row is only a placeholder; every fill sets the real row count.
    table->setRowCount(1);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setShowGrid(true);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // Sorting is left on for the user. Each fill turns it off while inserting, because with
    // sorting on an inserted item can move its row and later setItem calls would land in the wrong
    // rows.
    table->setSortingEnabled(true);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->horizontalHeader()->setDefaultSectionSize(110);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem(header));
}

QString WebRegistration::rowText(const QString &firstName, const QString &lastName, const QString &studentID)
{
    // ("Ana", "Ruiz", "123") gives "Ana Ruiz (123)". Accept can find a student in rosterStudentIDs
    // only from text built here.
    return firstName + QLatin1Char(' ') + lastName + QStringLiteral(" (") + studentID + QLatin1Char(')');
}

void WebRegistration::displayWebRegistrationUI(const QString &remote, const QString &studentID,
                                               const QString &lastName, const QString &firstName)
{
    // The remote ID goes into the label through arg, so the label's plain-text format applies to
    // it as well.
    m_text->setText(tr("The remote or NIMBO ID #%1 was registered online to the name(s) in the yellow "
                       "box and may match a student in your roster. Please match the student(s) in the "
                       "Registration (yellow) box on the left below with the correct student in the "
                       "Roster list on the right and click Accept.")
                        .arg(remote));
    const QString registration = rowText(firstName, lastName, studentID);
    TYO7_DEBUG() << registration;
    loadUnmatchedRegistration(remote, registration);
    loadRoster(firstName, lastName);
    // studentMatched is cleared before exec, so after the run it is true only if this run's Accept
    // found the student.
    studentMatched = false;
    // exec blocks until a slot calls accept or reject.
    exec();
}

bool WebRegistration::loadUnmatchedRegistration(const QString &remote, const QString &registration)
{
    // Any earlier registration is dropped; the table always starts from exactly one row.
    unmatchedRegistrations.clear();
    unmatchedRegistrations << registration;
    remoteID = remote;
    // true makes the new row current, so Accept works without a click on the yellow box.
    fillRegistrationTable(true);
    return true;
}

bool WebRegistration::updateUnmatchedRegistration()
{
    fillRegistrationTable(false);
    return true;
}

void WebRegistration::fillRegistrationTable(bool makeCurrent)
{
    // Sorting is switched off during the fill so that rows keep the indices they are written to.
    m_registrationTable->setSortingEnabled(false);
    m_registrationTable->clearContents();
    m_registrationCount = unmatchedRegistrations.size();
    m_registrationTable->setRowCount(m_registrationCount);
    for (int row = 0; row < m_registrationCount; ++row) {
        m_registrationTable->setItem(row, 0, plainItem(unmatchedRegistrations.at(row)));
        m_registrationTable->setRowHeight(row, 30);
    }
    // After Accept only the remaining rows are shown, and no row is picked for the user.
    if (makeCurrent && m_registrationCount > 0)
        m_registrationTable->setCurrentCell(0, 0);
    m_registrationTable->setSortingEnabled(true);
}

void WebRegistration::clearRoster()
{
    m_rosterTable->setSortingEnabled(false);
    m_rosterTable->clearContents();
    m_rosterTable->setRowCount(0);
    m_rosterCount = 0;
    m_rosterTable->setSortingEnabled(true);
}

bool WebRegistration::loadRoster(const QString &firstName, const QString &lastName)
{
    // Without settings the type is 1 and the folder is empty, and type 1 skips the missing-file
    // check.
    const unsigned int type = m_settings ? m_settings->getLMSType() : 1;
    const QString folder = m_settings ? m_settings->getCurrentCoursePath() : QString();
    if (type != 1 && LMSManagement::isInfoNeeded(type, folder)) {
        // Rows of an earlier display may belong to another course: never
        // let Accept pick one of them.
        clearRoster();
        QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, this, Qt::Sheet);
        box.setInformativeText(tr("File %1 not found").arg(LMSManagement::getFileName(type)));
        box.exec();
        return false;
    }
    // The loan list is rebuilt from the course folder before it is copied, so the roster reflects
    // that folder's current state.
    LMSManagement::updateLoanClickerStudentList(folder, type);
    QList<LMSEntry> students = LMSManagement::getLoanClickerStudentsList();

    m_rosterTable->setSortingEnabled(false);
    m_rosterTable->clearContents();
    m_rosterCount = students.size();
    m_rosterTable->setRowCount(m_rosterCount);
    int next = 0;
    // Writes at the next free row and makes the first written row current, so Accept has a roster
    // choice even if the user picks none.
    const auto enter = [this, &next](const LMSEntry &entry) {
        m_rosterTable->setItem(next, 0, plainItem(rowText(entry.name, entry.surname, entry.nickname)));
        m_rosterTable->setRowHeight(next, 30);
        if (next == 0)
            m_rosterTable->setCurrentCell(0, 0);
        ++next;
    };
    QSet<QString> listed;
    // A stable sort by first name orders the first group. The stable re-sort by surname below
    // keeps that order among students with equal surnames.
    std::stable_sort(students.begin(), students.end(), LMSEntry::sortByName);
    for (const LMSEntry &entry : qAsConst(students)) {
        TYO7_DEBUG() << entry.name << entry.surname;
        if (entry.name.compare(firstName, Qt::CaseInsensitive) == 0) {
            enter(entry);
            listed.insert(nameKey(entry));
        }
    }
    std::stable_sort(students.begin(), students.end(), LMSEntry::sortBySurname);
    for (const LMSEntry &entry : qAsConst(students)) {
        TYO7_DEBUG() << entry.name << entry.surname;
        // Example: registered "Ana Ruiz", roster Ana Diaz, Ana Ruiz, Luis Ruiz, Eva Soto. Both
        // Anas are entered in the first loop; here Luis Ruiz is entered and Ana Ruiz is skipped by
        // her name key; the last loop adds Eva Soto.
        if (entry.surname.compare(lastName, Qt::CaseInsensitive) == 0 && !listed.contains(nameKey(entry)))
            enter(entry);
    }
    for (const LMSEntry &entry : qAsConst(students)) {
        TYO7_DEBUG() << entry.name << entry.surname;
        // Every student is mapped from row text to nickname here, including those entered by the
        // earlier loops; a repeated row text keeps the later nickname.
        rosterStudentIDs.insert(rowText(entry.name, entry.surname, entry.nickname), entry.nickname);
        // Only students matching neither name are entered here; the earlier loops already entered
        // the others.
        if (entry.name.compare(firstName, Qt::CaseInsensitive) != 0
            && entry.surname.compare(lastName, Qt::CaseInsensitive) != 0)
            enter(entry);
    }
    // A student whose name key matched group 1 but whose surname also
    // matched is entered once; rows left over stay empty.
    m_rosterTable->setRowCount(next);
    // The count is the number of rows actually written, not the size of the student list.
    m_rosterCount = next;
    m_rosterTable->setSortingEnabled(true);
    return true;
}

void WebRegistration::acceptButtonClicked()
{
    // Either item is null when its table is empty, for example after clearRoster; then nothing is
    // recorded, yet the dialog still accepts.
    QTableWidgetItem *registration = m_registrationTable->currentItem();
    QTableWidgetItem *student = m_rosterTable->currentItem();
    if (registration && student) {
        // The chosen registration is removed by its text, and any identical rows go with it.
        unmatchedRegistrations.removeAll(registration->text());
        const auto found = rosterStudentIDs.constFind(student->text());
        // When the row text is not in the map, studentMatched keeps whatever it held, which is
        // false after displayWebRegistrationUI.
        if (found != rosterStudentIDs.constEnd()) {
            matchedStudentID = found.value();
            studentMatched = true;
        }
        updateUnmatchedRegistration();
    }
    // Accept always closes the dialog; the caller tells whether a match was made only from
    // studentMatched.
    accept();
}

void WebRegistration::ignoreAllButtonClicked()
{
    // The flag is the only thing that tells Ignore All apart from Ignore or Cancel, since all
    // three reject.
    ignoreAll = true;
    reject();
}

void WebRegistration::ignoreButtonClicked()
{
    reject();
}

void WebRegistration::cancelButtonClicked()
{
    reject();
}
