#pragma once

#include <QCoreApplication>

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;
class TallyoSettings;
class TallyoVuManager;

// The form of the web-voting course list dialog.
class Ui_AllCoursesClickerVuSettings
{
    // The form's texts belong to the window's own translation context.
    Q_DECLARE_TR_FUNCTIONS(AllCoursesClickerVuSettings)

public:
    QLabel *detailLabel = nullptr;
    QLabel *label = nullptr;
    QListWidget *listCourses = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};

// Lists the instructor's other courses on the web-voting service and
// disables the checked ones there. The current course is never listed.
class AllCoursesClickerVuSettings final : public QDialog
{
    Q_OBJECT
public:
    AllCoursesClickerVuSettings(TallyoSettings *settings, TallyoVuManager *manager, QDialog *parent);
    ~AllCoursesClickerVuSettings() override;

    void showCourseList();

    Ui_AllCoursesClickerVuSettings *form() const { return m_ui; }
    QPushButton *disableButton() const { return m_disable; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    void deleteClicked();

private:
    Ui_AllCoursesClickerVuSettings *m_ui;
    TallyoSettings *m_settings;
    TallyoVuManager *m_manager;
    QPushButton *m_disable = nullptr;
    QPushButton *m_cancel = nullptr;
};
