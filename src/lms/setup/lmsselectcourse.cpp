/*
 * Shows a course map as a pick list and turns the chosen entry into a course and section. Each
 * item carries its map key, which Select splits on the LMS course/section separator and, when
 * asked, writes to the settings and saves. Log Out and Cancel only set their public flags and
 * reject. After the dialog ends, the caller learns which way it went from isCourseSelected,
 * loggedOut and cancelled.
 */
#include "lmsselectcourse.h"
#include "ui_lmsselectcourse.h"

#include "lms/connectors/lmsintegrator.h"
#include "settings/tallyosettings.h"

#include <QEvent>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPushButton>

LMSSelectCourse::LMSSelectCourse(TallyoSettings *settings, TallyoVariables *variables,
                                 QMap<QString, QString> courseMap, bool saveSelection, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_LMSSelectCourse)
    , settings(settings)
    , variables(variables)
    , courseMap(std::move(courseMap))
    , saveSelection(saveSelection)
{
    ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    // Runs after setupUi so the Select and Cancel labels replace the standard button names that
    // the form gave.
    retranslate();
    connect(ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &LMSSelectCourse::selectButtonClicked);
    connect(ui->logOut, &QPushButton::clicked, this, &LMSSelectCourse::logOutButtonClicked);
    connect(ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &LMSSelectCourse::cancelButtonClicked);
    // QMap iterates in ascending key order, the order the picker promises.
    for (auto entry = this->courseMap.constBegin(); entry != this->courseMap.constEnd(); ++entry) {
        auto *item = new QListWidgetItem(entry.value(), ui->lstCourse);
        // The map key rides on the item under Qt::UserRole, because the shown text becomes only
        // the second half of the stored course string.
        item->setData(Qt::UserRole, entry.key());
    }
}

LMSSelectCourse::~LMSSelectCourse()
{
    delete ui;
}

bool LMSSelectCourse::isCourseSelected(QString &course, QString &section) const
{
    // When nothing was picked, both out-arguments keep whatever the caller passed in.
    if (courseSelected) {
        course = selectedCourse;
        section = selectedSection;
    }
    return courseSelected;
}

void LMSSelectCourse::retranslate()
{
    setWindowTitle(tr("Learning Management System"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Select"));
}

void LMSSelectCourse::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
        // The button box names its standard buttons again on the same event,
        // possibly after this dialog: relabel them once it has.
        QMetaObject::invokeMethod(this, [this] { retranslate(); }, Qt::QueuedConnection);
    }
    QDialog::changeEvent(event);
}

void LMSSelectCourse::selectButtonClicked()
{
    // Cleared first, so an attempt with nothing selected no longer reports an earlier pick.
    courseSelected = false;
    const QList<QListWidgetItem *> items = ui->lstCourse->selectedItems();
    if (items.isEmpty()) {
        QMessageBox box(this);
        box.setWindowModality(Qt::WindowModal);
        box.setText(tr("Please select a course and try again."));
        box.exec();
        return;
    }
    const QListWidgetItem *item = items.first();
    // Example: a key of "C1", then the separator, then "S2", shown as "Biology", gives course
    // "C1|Biology" and section "S2". A key without the separator yields one part and an empty
    // section.
    const QStringList parts = item->data(Qt::UserRole).toString().split(LMSIntegrator::CourseSectionSeparator);
    const QString course = parts.at(0) + QLatin1Char('|') + item->text();
    const QString section = parts.size() >= 2 ? parts.at(1) : QString();
    // Settings may be null; the pick is then kept only in this dialog.
    if (saveSelection && settings) {
        settings->setSelectedCourseMapForLms(course);
        settings->setSelectedSectionMapForLms(section);
        settings->saveToDisk();
    }
    courseSelected = true;
    selectedCourse = course;
    selectedSection = section;
    // Closes without accept(), so the pick is reported through isCourseSelected and not through
    // the dialog result.
    close();
}

void LMSSelectCourse::logOutButtonClicked()
{
    courseSelected = false;
    loggedOut = true;
    cancelled = false;
    QDialog::reject();
}

void LMSSelectCourse::cancelButtonClicked()
{
    courseSelected = false;
    loggedOut = false;
    cancelled = true;
    QDialog::reject();
}
