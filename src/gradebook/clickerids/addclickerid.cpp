/*
 * Dialog that takes one more remote ID for the student shown in the student details dialog and
 * adds it there. The line edit lets only hexadecimal digits be typed, up to eight of them. On OK,
 * accept runs isClickerIDGood, which checks the length, the check value and whether the ID is
 * already registered. Only when all of these pass is the ID added to the details list and the
 * dialog closed. A refused ID leaves the dialog open with a red message under the field.
 */
#include "gradebook/clickerids/addclickerid.h"

#include "gradebook/clickerids/tallyoremoteidvalidator.h"
#include "gradebook/window/studentdetails.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

QString AddClickerID::InvalidEntryError()
{
    return tr("Invalid entry. Please try again.");
}

QString AddClickerID::DuplicateEntry()
{
    return tr("Duplicate entry. Please try again.");
}

AddClickerID::AddClickerID(StudentDetails *parent)
    : QDialog(parent)
    , m_studentDetails(parent)
{
    setObjectName(QStringLiteral("AddClickerID"));
    setWindowTitle(tr("Add Clicker ID"));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_label = new QLabel(tr("<html><head/><body><p>Add new remote ID:</p></body></html>"), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_clickerID = new QLineEdit(this);
    m_clickerID->setObjectName(QStringLiteral("clickerID"));
    // The validator stops anything but hexadecimal digits and more than eight characters, but it
    // still lets a shorter text through, so isClickerIDGood checks the length again.
    m_clickerID->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{8,8}")), m_clickerID));
    m_errorText = new QLabel(this);
    m_errorText->setObjectName(QStringLiteral("errorText"));
    m_errorText->setTextFormat(Qt::RichText);
    m_errorText->setStyleSheet(QStringLiteral("color: red"));
    // The label starts with the invalid-entry text but stays hidden until refuse shows it with the
    // text for the case at hand.
    m_errorText->setText(InvalidEntryError());
    m_errorText->hide();
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_label);
    layout->addWidget(m_clickerID);
    layout->addWidget(m_errorText);
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &AddClickerID::accept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &AddClickerID::reject);
}

AddClickerID::~AddClickerID() = default;

// Overrides OK so that a refused ID keeps the dialog open; Cancel still closes it through reject.
void AddClickerID::accept()
{
    if (isClickerIDGood())
        QDialog::accept();
}

QString AddClickerID::getClickerID() const
{
    // Upper-cased, so "1a2b3c4d" is both checked and stored as "1A2B3C4D".
    return m_clickerID->text().toUpper();
}

void AddClickerID::refuse(const QString &text)
{
    m_errorText->setText(text);
    m_errorText->show();
}

// Checks run in this order: length and check value first, then duplicates. The ID is added to the
// student's list only after both pass, so the caller does not add it again. Without a details
// dialog, only the format is checked.
bool AddClickerID::isClickerIDGood()
{
    const QString id = getClickerID();
    if (id.size() != 8 || !tallyoRemoteIDValidator::checkSum(id)) {
        refuse(InvalidEntryError());
        return false;
    }
    if (m_studentDetails && m_studentDetails->ifClickerIDAssingedToStudent(id)) {
        refuse(DuplicateEntry());
        return false;
    }
    if (m_studentDetails)
        m_studentDetails->addClickerIdToListWidget(id);
    return true;
}

// The argument is not read; the wording is the same for every kind of ID.
void AddClickerID::invalidEntryMessageBox(QString)
{
    QMessageBox box(QMessageBox::Information, tr("Invalid Entry"),
                    tr("The Tallyo remote ID or Tallyo Vu ID entered is invalid. Please check your entry and "
                       "try again."),
                    QMessageBox::Ok, this, Qt::Sheet);
    box.exec();
}

void AddClickerID::duplicateEntryMessageBox(QString kind)
{
    // Only the kind "VuID" gets the Vu wording; any other text gets the remote wording.
    const bool vu = kind == QLatin1String("VuID");
    const QString title = vu ? tr("Duplicate Tallyo Vu Entry") : tr("Duplicate Tallyo Remote Entry");
    const QString text = vu ? tr("The Tallyo Vu ID entered is registered to another user. Please check your "
                                 "Tallyo Vu ID and try again.")
                            : tr("The Tallyo remote ID entered is registered to another user. Please check your "
                                 "Tallyo remote ID and try again.");
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this, Qt::Sheet);
    box.exec();
}

void AddClickerIDDialogs::runAddClickerID(StudentDetails *parent)
{
    // Runs modally. The result is not read, because accept has already added a good ID to the
    // student details.
    AddClickerID dialog(parent);
    dialog.exec();
}
