#include "webvoting/allcoursesclickervusettings.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "webvoting/tallyovumanager.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

void Ui_AllCoursesClickerVuSettings::setupUi(QDialog *dialog)
{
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
    : QDialog(parent)
    , m_ui(new Ui_AllCoursesClickerVuSettings)
    , m_settings(settings)
    , m_manager(manager)
{
    m_ui->setupUi(this);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Manage Tallyo Courses"));
    m_cancel = m_ui->buttonBox->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_disable = m_ui->buttonBox->addButton(tr("Disable Course(s)"), QDialogButtonBox::AcceptRole);
    showCourseList();
    connect(m_disable, &QPushButton::clicked, this, &AllCoursesClickerVuSettings::deleteClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

AllCoursesClickerVuSettings::~AllCoursesClickerVuSettings()
{
    delete m_ui;
}

void AllCoursesClickerVuSettings::showCourseList()
{
    if (!m_manager)
        return;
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

void AllCoursesClickerVuSettings::deleteClicked()
{
    for (int row = 0; row < m_ui->listCourses->count(); ++row) {
        const QListWidgetItem *item = m_ui->listCourses->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        TYO7_DEBUG() << "course Selected:" << item->text();
        if (m_manager)
            m_manager->deleteCourse(item->text());
    }
    accept();
}
