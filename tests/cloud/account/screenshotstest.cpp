/*
 * Renders each cloud-account window into a PNG file for a person to inspect; nothing is asserted.
 * The fixture's fake base is filled with an account, disciplines, an instructor profile and,
 * later, courses, so the windows show populated content. A few dialogs first get typed text or an
 * inline error. One helper shows, lays out, grabs and hides each window. The output folder comes
 * from an environment variable.
 */
#include "cloud/account/allcoursesclickernimbosettings.h"
#include "cloud/account/coursedetails.h"
#include "cloud/account/createinstructoraccount.h"
#include "cloud/account/disablenimbopolling.h"
#include "cloud/account/editinstructoraccount.h"
#include "cloud/account/forgotpassword.h"
#include "cloud/account/loginnimbopollingaccount.h"
#include "cloud/account/nimbocoursesettingdetails.h"
#include "cloud/account/nimbopollingpage.h"
#include "cloud/account/tallyonimbosettings.h"
#include "cloud/account/validatepassword.h"

#include "cloudaccountfixture.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace cloudaccounttest;

// Renders every window of the cloud account for a person to look at; run with
// --gtest_also_run_disabled_tests and TALLYO_SCREENSHOTS=<folder>.
TEST_F(CloudAccountFixture, DISABLED_Screenshots)
{
    // With the variable unset, the images go to /tmp.
    const QString folder = qEnvironmentVariable("TALLYO_SCREENSHOTS", QStringLiteral("/tmp"));
    // The layout is activated and the widget resized to its size hint, and pending events are
    // processed so the grab sees the final layout; hiding afterwards keeps each window out of the
    // next shot.
    auto save = [&](QWidget *widget, const QString &name) {
        widget->show();
        if (widget->layout())
            widget->layout()->activate();
        widget->adjustSize();
        QCoreApplication::processEvents();
        widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        widget->hide();
    };
    storeAccount();
    base.m_disciplines = QJsonArray{"Physics", "Chemistry"};
    base.m_replies.insert(QStringLiteral("getInstructorProfile"),
                          QStringLiteral("{\"institutionId\":\"11111111-1111-1111-1111-111111111111\","
                                         "\"institutionName\":\"State University\",\"discipline\":\"Physics\"}"));
    // The page is read once before enableCourse to capture the not-enabled state, then read again
    // after a course with dates, meeting times, term and id is offered.
    NimboPollingPage page(&settings, &manager, nullptr);
    page.retrieveSettings();
    save(&page, QStringLiteral("page-not-enabled"));
    enableCourse();
    WebServerCourse course = cloudCourse();
    course.m_startDate = QDateTime(QDate(2026, 9, 1), QTime(8, 0)).toMSecsSinceEpoch();
    course.m_endDate = QDateTime(QDate(2026, 12, 18), QTime(8, 0)).toMSecsSinceEpoch();
    // Seven meeting-time entries, two of them non-zero, so the page has meetings to display.
    course.m_meetingTimes = {QDateTime(QDate(2009, 1, 5), QTime(9, 0)).toMSecsSinceEpoch(), 0,
                             QDateTime(QDate(2009, 1, 7), QTime(9, 0)).toMSecsSinceEpoch(), 0, 0, 0, 0};
    course.m_term = QStringLiteral("Fall 2026");
    course.m_courseId = QStringLiteral("PHY-101");
    base.m_courses = {course};
    page.retrieveSettings();
    save(&page, QStringLiteral("page-enabled"));

    LoginNimboPollingAccount login(controller.get(), &settings, &manager);
    save(&login, QStringLiteral("login"));
    login.findChild<QLineEdit *>(QStringLiteral("txtEmail"))->setText(QStringLiteral("ada@example.edu"));
    // The inline error is shown over a filled-in address, so the shot has both the error and typed
    // text.
    login.showErrorMessage(Controller::NIMBO_CredentialsInvalidInlineMessage);
    save(&login, QStringLiteral("login-error"));
    DisableNimboPolling disable(controller.get());
    disable.showErrorMessage(Controller::NIMBO_CouldNotConnectToNimboInlineMessage);
    save(&disable, QStringLiteral("disable"));
    ValidatePassword validate(&manager);
    save(&validate, QStringLiteral("validate-password"));
    ForgotPassword forgot(&manager);
    save(&forgot, QStringLiteral("forgot-password"));
    NimboCourseSettingDetails create(&settings, &manager, NimboCourseSettingDetails::eCreate);
    save(&create, QStringLiteral("course-create"));
    NimboCourseSettingDetails edit(&settings, &manager, NimboCourseSettingDetails::eUpdate);
    save(&edit, QStringLiteral("course-edit"));
    CreateInstructorAccount account(&manager, controller.get());
    // A typed password, so the account form is captured with its password field filled.
    account.findChild<QLineEdit *>(QStringLiteral("passwordLineEdit"))->setText(QStringLiteral("Abcdefgh"));
    save(&account, QStringLiteral("create-account"));
    EditInstructorAccount editAccount(&settings, &manager);
    save(&editAccount, QStringLiteral("edit-account"));

    // The older course registration and its list of other courses.
    TallyoNimboSettings registration(&manager, &settings, controller.get(), nullptr);
    // A filled ZIP, so the older registration is captured with content.
    registration.form()->zipCode->setText(QStringLiteral("12345"));
    save(&registration, QStringLiteral("older-registration"));
    WebServerCourse other;
    other.m_name = QStringLiteral("Chemistry 210");
    // The current course and one other, so the list of other courses has an entry to show beside
    // the current one.
    base.m_courses = {cloudCourse(), other};
    AllCoursesClickerNimboSettings courses(&settings, &manager, &registration);
    save(&courses, QStringLiteral("older-course-list"));
}
