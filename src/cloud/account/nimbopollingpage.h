#pragma once

#include "core/webservercourse.h"

#include <QWidget>

class CourseDetails;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TallyoNimboManager;
class TallyoSettings;

// The settings dialog's "Mobile" page: enables the current course for cloud
// polling (sign in or create an account, then create the cloud course),
// edits course and account, and disables cloud polling again. Every action
// takes effect at once; the page has no save step.
class NimboPollingPage final : public QWidget
{
    Q_OBJECT
public:
    NimboPollingPage(TallyoSettings *settings, TallyoNimboManager *manager, QWidget *parent = nullptr);
    ~NimboPollingPage() override;

    void retrieveSettings();
    WebServerCourse verifyNimboCourseDetails();
    void createCourseDetailsAndRetrieve();
    void retranslate();

public slots:
    void editInstructorClicked();
    void editButtonClicked();
    void enableNimboPollingClicked();
    void focusChanged(QWidget *old, QWidget *now);
    void disablePushButtonClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslateUi();
    QString learnMoreLink() const;
    TallyoSettings *m_settings;
    TallyoNimboManager *m_nimboManager;
    WebServerCourse m_shownCourse;
    CourseDetails *m_courseDetails;

    QGroupBox *m_nimboGroupBox = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_info = nullptr;
    QPushButton *m_enableButton = nullptr;
    QLabel *m_learnLink = nullptr;
    QGroupBox *m_detailsGroupBox = nullptr;
    QLabel *m_logo2 = nullptr;
    QLabel *m_profileLink = nullptr;
    QLabel *m_courseDetailsLabel = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_disableButton = nullptr;
    QScrollArea *m_scrollArea = nullptr;
};
