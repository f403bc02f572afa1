#include "cloud/account/allcoursesclickernimbosettings.h"

#include "cloud/account/tallyonimbomanager.h"

#include <QEvent>
#include <QPushButton>

AllCoursesClickerNimboSettings::AllCoursesClickerNimboSettings(TallyoSettings *settings,
                                                               TallyoNimboManager *manager, QDialog *parent)
    : OtherCoursesDialog(QStringLiteral("AllCoursesClickerNimboSettings"), settings, parent)
    , m_manager(manager)
{
    resize(400, 300);
    retranslate();
    showCourseList();
}

AllCoursesClickerNimboSettings::~AllCoursesClickerNimboSettings() = default;

void AllCoursesClickerNimboSettings::retranslate()
{
    form()->retranslateUi(this);
    setWindowTitle(tr("Manage Tallyo Courses"));
    cancelButton()->setText(tr("Cancel"));
    disableButton()->setText(tr("Disable Course(s)"));
}

void AllCoursesClickerNimboSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

QStringList AllCoursesClickerNimboSettings::serviceCourses()
{
    return m_manager->getCoursesList();
}

void AllCoursesClickerNimboSettings::disableOnService(const QString &courseName)
{
    m_manager->deleteCourse(courseName);
}
