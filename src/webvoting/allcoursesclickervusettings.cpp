/*
 * Builds the web-voting course list dialog. The form lays out a note, a bold heading, the course
 * list and an empty button box. The dialog binds the shared other-courses behaviour to the Tallyo
 * Vu manager, which supplies the course names and disables the checked courses. The base class
 * adds the buttons, and this class names them.
 */
#include "webvoting/allcoursesclickervusettings.h"

#include "webvoting/tallyovumanager.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

void Ui_AllCoursesClickerVuSettings::setupUi(QDialog *dialog)
{
    // A name the caller has already given the dialog is kept. The base constructor sets the name
    // before calling setupUi, so this default is used only when setupUi runs on an unnamed dialog.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("AllCoursesClickerVuSettings"));
    dialog->resize(420, 360);
    dialog->setMinimumWidth(400);
    auto *layout = new QVBoxLayout(dialog);
    detailLabel = new QLabel(dialog);
    detailLabel->setObjectName(QStringLiteral("detailLabel"));
    detailLabel->setWordWrap(true);
    detailLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(detailLabel);
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    // The bold font is copied from the label's current font, so the family and size stay as the
    // style set them.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    listCourses = new QListWidget(dialog);
    listCourses->setObjectName(QStringLiteral("listCourses"));
    layout->addWidget(listCourses);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
    // The texts are set last, once every widget they write to exists.
    retranslateUi(dialog);
}

void Ui_AllCoursesClickerVuSettings::retranslateUi(QDialog *)
{
    detailLabel->setText(tr("You can disable your other Tallyo Vu courses from this list. Other changes, including "
                            "enabling Tallyo Vu, must be done from the Course Settings window for that course."));
    label->setText(tr("Other Tallyo Vu courses"));
}

AllCoursesClickerVuSettings::AllCoursesClickerVuSettings(TallyoSettings *settings, TallyoVuManager *manager,
                                                         QDialog *parent)
    : OtherCoursesDialog(QStringLiteral("AllCoursesClickerVuSettings"), settings, parent)
    , m_manager(manager)
{
    // The button texts are set here because the base class adds both buttons with empty text.
    setWindowTitle(tr("Manage Tallyo Courses"));
    cancelButton()->setText(tr("Cancel"));
    disableButton()->setText(tr("Disable Course(s)"));
    // The list is filled only now, when this object's serviceCourses and disableOnService
    // overrides are in place; a base-class constructor could not reach them.
    showCourseList();
}

AllCoursesClickerVuSettings::~AllCoursesClickerVuSettings() = default;

QStringList AllCoursesClickerVuSettings::serviceCourses()
{
    // Without a manager the list is empty, and the dialog shows only its texts.
    return m_manager ? m_manager->getCoursesList() : QStringList();
}

void AllCoursesClickerVuSettings::disableOnService(const QString &courseName)
{
    // The manager's reply is not checked; deleteClicked accepts the dialog whatever the service
    // answered.
    if (m_manager)
        m_manager->deleteCourse(courseName);
}
