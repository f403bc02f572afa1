/*
 * Shows a check list of the instructor's cloud courses other than the one named in the settings,
 * and on the disable button asks the manager to delete each checked course, then closes accepted.
 * The buttons are added with empty texts, which retranslate fills in at construction and again on
 * every language change.
 */
#include "cloud/account/allcoursesclickernimbosettings.h"

#include "cloud/account/tallyonimbomanager.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>

AllCoursesClickerNimboSettings::AllCoursesClickerNimboSettings(TallyoSettings *settings,
                                                               TallyoNimboManager *manager, QDialog *parent)
    : QDialog(parent)
    , m_ui(new Ui_AllCoursesClickerNimboSettings)
    , m_settings(settings)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("AllCoursesClickerNimboSettings"));
    m_ui->setupUi(this);
    resize(400, 300);
    setWindowModality(Qt::WindowModal);
    // Added with empty texts; retranslate sets them right after.
    m_cancel = m_ui->buttonBox->addButton(QString(), QDialogButtonBox::RejectRole);
    m_disable = m_ui->buttonBox->addButton(QString(), QDialogButtonBox::AcceptRole);
    retranslate();
    showCourseList();
    connect(m_disable, &QPushButton::clicked, this, &AllCoursesClickerNimboSettings::deleteClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

AllCoursesClickerNimboSettings::~AllCoursesClickerNimboSettings()
{
    delete m_ui;
}

void AllCoursesClickerNimboSettings::retranslate()
{
    m_ui->retranslateUi(this);
    setWindowTitle(tr("Manage Tallyo Courses"));
    m_cancel->setText(tr("Cancel"));
    m_disable->setText(tr("Disable Course(s)"));
}

void AllCoursesClickerNimboSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void AllCoursesClickerNimboSettings::showCourseList()
{
    // With no settings, current is empty, so only a course with an empty name would be skipped.
    const QString current = m_settings ? m_settings->getCourseName() : QString();
    for (const QString &name : m_manager->getCoursesList()) {
        if (name == current)
            continue;
        // QListWidgetItem shows its text as plain text.
        auto *item = new QListWidgetItem(name, m_ui->listCourses);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void AllCoursesClickerNimboSettings::deleteClicked()
{
    // Deletes one course per checked row, in list order; the dialog is accepted even when no row
    // was checked.
    for (int row = 0; row < m_ui->listCourses->count(); ++row) {
        const QListWidgetItem *item = m_ui->listCourses->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        TYO7_DEBUG() << "course Selected:" << item->text();
        m_manager->deleteCourse(item->text());
    }
    accept();
}
