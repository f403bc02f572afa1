#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class TallyoSettings;
class Ui_AllCoursesClickerVuSettings;

// What the two "other courses" dialogs (web voting and the older cloud
// registration) have in common: the instructor's other courses listed with
// check boxes, and the checked ones disabled on the service. Each dialog
// says which service it asks and keeps its own texts.
class OtherCoursesDialog : public QDialog
{
    Q_OBJECT
public:
    ~OtherCoursesDialog() override;

    // Adds every course the service knows except the current one, unchecked.
    void showCourseList();

    Ui_AllCoursesClickerVuSettings *form() const { return m_ui; }
    QPushButton *disableButton() const { return m_disable; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    void deleteClicked();

protected:
    OtherCoursesDialog(const QString &name, TallyoSettings *settings, QDialog *parent);

private:
    virtual QStringList serviceCourses() = 0;
    virtual void disableOnService(const QString &courseName) = 0;

    Ui_AllCoursesClickerVuSettings *m_ui;
    TallyoSettings *m_settings;
    QPushButton *m_disable = nullptr;
    QPushButton *m_cancel = nullptr;
};
