/*
 * Provides the shared part of the other-courses dialogs. It builds the form, adds Cancel and
 * Disable buttons, lists the courses a subclass's service returns and, on Disable, passes each
 * checked course back to the subclass. A subclass must call showCourseList from its own
 * constructor, because the service calls are its overrides.
 */
#include "webvoting/othercoursesdialog.h"

#include "platform/loghandlers.h"
#include "webvoting/allcoursesclickervusettings.h"
#include "settings/tallyosettings.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

OtherCoursesDialog::OtherCoursesDialog(const QString &name, TallyoSettings *settings, QDialog *parent)
    : QDialog(parent)
    , m_ui(new Ui_AllCoursesClickerVuSettings)
    , m_settings(settings)
{
    setObjectName(name);
    m_ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    // The texts are the dialog's own: it names them in its own constructor.
    m_cancel = m_ui->buttonBox->addButton(QString(), QDialogButtonBox::RejectRole);
    m_disable = m_ui->buttonBox->addButton(QString(), QDialogButtonBox::AcceptRole);
    // Cancel only rejects the dialog; nothing reaches the service.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_disable, &QPushButton::clicked, this, &OtherCoursesDialog::deleteClicked);
}

OtherCoursesDialog::~OtherCoursesDialog()
{
    delete m_ui;
}

void OtherCoursesDialog::showCourseList()
{
    const QString current = m_settings ? m_settings->getCourseName() : QString();
    for (const QString &name : serviceCourses()) {
        // The match is exact. With no settings the current name is empty, so only a course with an
        // empty name is skipped.
        if (name == current)
            continue;
        // QListWidgetItem shows its text as plain text.
        auto *item = new QListWidgetItem(name, m_ui->listCourses);
        // Check boxes start cleared, so a course is disabled only if the user ticks it.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void OtherCoursesDialog::deleteClicked()
{
    for (int row = 0; row < m_ui->listCourses->count(); ++row) {
        const QListWidgetItem *item = m_ui->listCourses->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        TYO7_DEBUG() << "course Selected:" << item->text();
        // Rows are handled in list order, one service call per checked course.
        disableOnService(item->text());
    }
    // The dialog is accepted after the loop even when no row was checked.
    accept();
}
