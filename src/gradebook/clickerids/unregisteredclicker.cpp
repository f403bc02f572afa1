/*
 * Shows a dialog for one unregistered clicker ID, with a combo box of students to assign it to.
 * Save closes the dialog as accepted, and saveClickerID then appends the ID and the chosen student
 * through RemoteIDFileHandler. Remove asks for confirmation, removes the ID from the sessions
 * through clsLectures, and then rejects the dialog. The saved and removed flags record the
 * outcome, and runUnregisteredClicker returns them together with whether the dialog was accepted.
 */
#include "gradebook/clickerids/unregisteredclicker.h"

#include "gradebook/model/clslectures.h"
#include "roster/remoteidfilehandler.h"
#include "settings/tallyosettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// displayNames and studentIDs are matched by index: the combo box row chosen gives the student ID.
// The unnamed int is ignored.
UnregisteredClicker::UnregisteredClicker(QString id, QStringList displayNames, QStringList surnames,
                                         QStringList firstNames, QStringList studentIDs, TallyoVuManager *vuManager,
                                         TallyoSettings *settings, clsLectures *lectures, int,
                                         RemoteIDFileHandler *registry, QWidget *parent)
    : QDialog(parent)
    , m_vuManager(vuManager)
    , m_settings(settings)
    , m_lectures(lectures)
    , m_registry(registry)
    , m_surnames(std::move(surnames))
    , m_firstNames(std::move(firstNames))
    , m_studentIDs(std::move(studentIDs))
{
    setWindowFlags((windowFlags() & ~Qt::WindowMaximizeButtonHint) | Qt::CustomizeWindowHint);
    buildForm();
    // The '#' is stripped, so "#1A2B3C4D" is shown and handled as "1A2B3C4D". Remove uses m_id and
    // Save reads the label, so both see the same text.
    m_id = id.remove(QLatin1Char('#'));
    m_unregisteredClickerID->setText(m_id);
    m_studentNameList->addItems(displayNames);
    connect(m_removeButton, &QPushButton::clicked, this, &UnregisteredClicker::removeClickerID);
    // saveClickerID runs only after Save has accepted the dialog. The signal ignores its bool
    // result.
    connect(this, &QDialog::accepted, this, &UnregisteredClicker::saveClickerID);
}

UnregisteredClicker::~UnregisteredClicker() = default;

void UnregisteredClicker::buildForm()
{
    setObjectName(QStringLiteral("UnregisteredClicker"));
    setWindowTitle(tr("Unregistered Clicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(tr("Unregistered Clicker:"), this));
    m_unregisteredClickerID = new QLabel(this);
    m_unregisteredClickerID->setObjectName(QStringLiteral("unregisteredClickerID"));
    m_unregisteredClickerID->setMinimumWidth(310);
    m_unregisteredClickerID->setTextFormat(Qt::PlainText);
    idRow->addWidget(m_unregisteredClickerID);
    layout->addLayout(idRow);
    auto *studentRow = new QHBoxLayout;
    studentRow->addWidget(new QLabel(tr("Assign to student ID:"), this));
    m_studentNameList = new QComboBox(this);
    m_studentNameList->setObjectName(QStringLiteral("studentNameList"));
    m_studentNameList->setMinimumWidth(310);
    studentRow->addWidget(m_studentNameList);
    layout->addLayout(studentRow);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 10, 0, 0);
    m_removeButton = new QPushButton(tr("Remove"), this);
    m_removeButton->setObjectName(QStringLiteral("removeButton"));
    // Remove does not become the default button when it has focus, so pressing Enter does not
    // trigger it.
    m_removeButton->setAutoDefault(false);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonRow->addWidget(m_removeButton);
    buttonRow->addWidget(m_buttonBox);
    layout->addLayout(buttonRow);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool UnregisteredClicker::saveClickerID()
{
    saved = false;
    const QString id = m_unregisteredClickerID->text();
    // value() gives an empty string for index -1 (an empty combo box) or for a row with no student
    // ID. The method then returns without writing anything.
    const QString studentID = m_studentIDs.value(m_studentNameList->currentIndex());
    if (id.isEmpty() || studentID.isEmpty() || !m_registry || !m_settings)
        return true;
    // Only a line that reached the file counts: otherwise the ID stays
    // unregistered and the instructor is told.
    if (m_registry->appendRemoteID(m_settings->getCurrentCoursePath(), id, studentID)) {
        saved = true;
        return true;
    }
    QMessageBox box(QMessageBox::Warning, tr("Unregistered Clicker"),
                    tr("The remote ID %1 could not be registered in \"RemoteID.csv\".").arg(id), QMessageBox::Ok,
                    parentWidget(), Qt::Sheet);
    box.exec();
    return true;
}

bool UnregisteredClicker::removeClickerID()
{
    // removed is cleared here. If the instructor cancels, or closes the question without choosing
    // Remove, it stays false and the method returns false.
    removed = false;
    QMessageBox ask(QMessageBox::Question, tr("Remove Tallyo ID"),
                    tr("Are you sure you want to remove this Tallyo remote ID from your existing session data?"),
                    QMessageBox::NoButton, this, Qt::Sheet);
    QPushButton *remove = ask.addButton(tr("Remove"), QMessageBox::AcceptRole);
    ask.addButton(tr("Cancel"), QMessageBox::RejectRole);
    ask.exec();
    if (ask.clickedButton() != remove)
        return false;
    QString failedSession;
    // A null clsLectures counts as a failure. failedSession is then empty, and the message names
    // the session as "".
    const bool ok = m_lectures && m_lectures->removeClickerID(m_id, &failedSession);
    if (ok) {
        QMessageBox done(QMessageBox::Information, tr("Remove Tallyo ID"),
                         tr("The clicker ID has been successfully removed from your roster."), QMessageBox::Ok, this,
                         Qt::Sheet);
        done.exec();
    } else {
        QMessageBox failed(QMessageBox::Warning, tr("Remove Tallyo ID"),
                           tr("The clicker ID could not be removed from the session \"%1\". Sessions before it "
                              "no longer hold it; later sessions were not changed.")
                               .arg(failedSession),
                           QMessageBox::Ok, this, Qt::Sheet);
        failed.exec();
    }
    // The dialog is rejected after either outcome, so exec does not return Accepted and
    // saveClickerID does not run. removed is set even when the removal failed.
    reject();
    removed = true;
    return true;
}

UnregisteredClickerResult UnregisteredClickerDialogs::runUnregisteredClicker(
    const QString &id, const QStringList &displayNames, const QStringList &lastNames, const QStringList &firstNames,
    const QStringList &studentIDs, clsLectures *lectures, RemoteIDFileHandler *registry, QWidget *parent)
{
    // No vuManager is passed, and the ignored int is -1. The dialog's settings come from this
    // object's m_settings, and without them Save writes nothing.
    UnregisteredClicker dialog(id, displayNames, lastNames, firstNames, studentIDs, nullptr, m_settings, lectures, -1,
                               registry, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // accepted is true only through Save. saved is true only when the line reached the file, and
    // removed is true only after a confirmed Remove attempt.
    return {accepted, dialog.saved, dialog.removed};
}
