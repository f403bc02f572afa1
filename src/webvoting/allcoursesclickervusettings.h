#pragma once

#include "webvoting/othercoursesdialog.h"

#include <QCoreApplication>

class QDialogButtonBox;
class QLabel;
class QListWidget;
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
class AllCoursesClickerVuSettings final : public OtherCoursesDialog
{
    Q_OBJECT
public:
    AllCoursesClickerVuSettings(TallyoSettings *settings, TallyoVuManager *manager, QDialog *parent);
    ~AllCoursesClickerVuSettings() override;

private:
    QStringList serviceCourses() override;
    void disableOnService(const QString &courseName) override;

    TallyoVuManager *m_manager;
};
