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
class AllCoursesClickerNimboSettings final : public QDialog
{
    Q_OBJECT
public:
    AllCoursesClickerNimboSettings(TallyoSettings *settings, TallyoNimboManager *manager, QDialog *parent);
    ~AllCoursesClickerNimboSettings() override;

    void showCourseList();

    Ui_AllCoursesClickerNimboSettings *form() const { return m_ui; }
    QPushButton *disableButton() const { return m_disable; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    void deleteClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    Ui_AllCoursesClickerNimboSettings *m_ui;
    TallyoSettings *m_settings;
    TallyoNimboManager *m_manager;
    QPushButton *m_disable = nullptr;
    QPushButton *m_cancel = nullptr;
};
