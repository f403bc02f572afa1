#pragma once

#include "webvoting/allcoursesclickervusettings.h"

#include <QDialog>

class QPushButton;
class TallyoNimboManager;
class TallyoSettings;

// The list of other courses has the web-voting list's form, texts included.
using Ui_AllCoursesClickerNimboSettings = Ui_AllCoursesClickerVuSettings;

// Lists the instructor's other cloud courses with check boxes and asks the
// service to delete the checked ones. The current course is never listed.
class AllCoursesClickerNimboSettings final : public OtherCoursesDialog
{
    Q_OBJECT
public:
    AllCoursesClickerNimboSettings(TallyoSettings *settings, TallyoNimboManager *manager, QDialog *parent);
    ~AllCoursesClickerNimboSettings() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    QStringList serviceCourses() override;
    void disableOnService(const QString &courseName) override;

    TallyoNimboManager *m_manager;
};
