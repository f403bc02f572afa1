/*
 * Tests the course details view and the course create and edit dialog against the shared cloud
 * fixture's fake base. Times are built with local() under a time zone the fixture pins, so the
 * millisecond values the dialogs send can be compared exactly. The tests cover how records are
 * shown and packed, how the institution typed is matched to the search result, what is sent and
 * saved on success, and how failures keep the dialog open. They also cover the 50-character limit
 * on the course texts.
 */
#include "cloud/account/coursedetails.h"
#include "cloud/account/nimbocoursesettingdetails.h"

#include "cloudaccountfixture.h"
#include "support/modalscript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTranslator>

#include <cstdlib>

using namespace cloudaccounttest;

namespace {

// Milliseconds since the epoch for a local wall-clock time. The result depends on the process time
// zone, which the fixture pins.
qint64 local(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute)).toMSecsSinceEpoch();
}

class CourseDialogsTest : public CloudAccountFixture
{
protected:
    // TZ is set and tzset called so that local() and the dialogs convert times in one fixed zone
    // on every machine. The destructor restores the previous value.
    CourseDialogsTest()
    {
        m_previousTz = qgetenv("TZ");
        qputenv("TZ", "America/New_York");
        tzset();
        // Two institutions share one name with different ids, which lets the create test see which
        // id is kept.
        base.m_disciplines = QJsonArray{"Physics", "Chemistry"};
        base.m_searchResult = QJsonObject{
            {"institutions", QJsonArray{QJsonObject{{"id", "11111111-1111-1111-1111-111111111111"}, {"name", "State University"}},
                                        QJsonObject{{"id", "22222222-2222-2222-2222-222222222222"}, {"name", "State University"}}}}};
    }
    ~CourseDialogsTest() override
    {
        qputenv("TZ", m_previousTz);
        tzset();
    }

    template <typename T>
    static T *child(QWidget *parent, const char *name)
    {
        return parent->findChild<T *>(QLatin1String(name));
    }
    static QPushButton *okButton(QWidget *dialog)
    {
        return child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
    }
    // Fills the three required fields. The institution goes through textEdited as typing would,
    // and the course name keeps its outer spaces so a test can see whether they are kept.
    void fillRequired(QWidget *dialog, const QString &institution)
    {
        auto *edit = child<QLineEdit>(dialog, "InstitutionLineEdit");
        edit->setText(institution);
        emit edit->textEdited(institution);
        child<QComboBox>(dialog, "disciplineComboBox")->setCurrentText(QStringLiteral("Physics"));
        child<QLineEdit>(dialog, "courseLineEdit")->setText(QStringLiteral(" Physics 101 "));
    }

    QByteArray m_previousTz;
};

} // namespace

TEST_F(CourseDialogsTest, DetailsShowPlainValuesAndPackTheMeetingTimes)
{
    WebServerCourse shown;
    CourseDetails view(&shown);
    WebServerCourse record = cloudCourse();
    // Padded markup as the name: it is shown trimmed and as plain text.
    record.m_name = QStringLiteral("  <b>Physics</b>  ");
    record.m_startDate = local(2009, 1, 5, 0);
    record.m_endDate = local(2009, 5, 20, 0);
    // Seven weekday slots, of which only two hold times.
    record.m_meetingTimes = {0, 0, 0, local(2009, 1, 5, 8), 0, local(2009, 1, 7, 13, 30), 0};
    record.m_courseId = QStringLiteral("  ");
    record.m_term = QStringLiteral("Spring");
    view.refresh(&record);
    EXPECT_EQ(child<QLabel>(&view, "lblCourseName")->text(), QStringLiteral("<b>Physics</b>"));
    EXPECT_EQ(child<QLabel>(&view, "lblCourseName")->textFormat(), Qt::PlainText);
    EXPECT_EQ(child<QLabel>(&view, "lblStartDate")->text(), QStringLiteral("January 5, 2009"));
    EXPECT_EQ(child<QLabel>(&view, "lblEndDate")->text(), QStringLiteral("May 20, 2009"));
    EXPECT_EQ(view.getLabel(0, true)->text(), QStringLiteral("Meeting Times:"));
    // Filled slots are packed into the first label rows, and only the first row carries the
    // caption.
    EXPECT_EQ(view.getLabel(0, false)->text(), QStringLiteral("Mon 8:00 AM"));
    EXPECT_EQ(view.getLabel(1, false)->text(), QStringLiteral("Wed 1:30 PM"));
    EXPECT_TRUE(view.getLabel(1, true)->text().isEmpty());
    // A blank course ID hides its label, while a set term keeps its label shown.
    EXPECT_TRUE(child<QLabel>(&view, "lblCourseID")->isHidden());
    EXPECT_FALSE(child<QLabel>(&view, "lblTerm")->isHidden());
    // refresh also writes into the course object the view was built with, as the institution name
    // shows.
    EXPECT_EQ(shown.m_institutionName, record.m_institutionName);

    // With every slot zero, all seven rows are cleared. Row 7 is past the end and gives null.
    record.m_meetingTimes.fill(0);
    record.m_courseId = QStringLiteral("PHY-101");
    view.refresh(&record);
    for (int row = 0; row < 7; ++row) {
        EXPECT_TRUE(view.getLabel(row, true)->text().isEmpty());
        EXPECT_TRUE(view.getLabel(row, false)->text().isEmpty());
    }
    EXPECT_EQ(child<QLabel>(&view, "lblCourseID")->text(), QStringLiteral("PHY-101"));
    EXPECT_EQ(view.getLabel(7, false), nullptr);
}

// The view's own caption is translated when it is built; the caption that a
// refresh writes beside the first meeting time is the fixed English one.
TEST_F(CourseDialogsTest, DetailsMeetingCaptionAfterARefreshIsEnglish)
{
    QTranslator portuguese;
    ASSERT_TRUE(portuguese.load(QStringLiteral(":/translations/TallyoLite_pt_BR.qm")));
    QCoreApplication::installTranslator(&portuguese);
    WebServerCourse shown;
    CourseDetails view(&shown);
    // Read while the translator is installed, before any refresh.
    const QString built = view.getLabel(0, true)->text();
    const QString courseName = child<QLabel>(&view, "lblForCourseName")->text();
    WebServerCourse record = cloudCourse();
    record.m_meetingTimes = {0, local(2009, 1, 6, 8), 0, 0, 0, 0, 0};
    view.refresh(&record);
    // Removed after the refresh; the labels keep the texts they were given.
    QCoreApplication::removeTranslator(&portuguese);
    EXPECT_NE(built, QStringLiteral("Meeting Times:"));
    EXPECT_NE(courseName, QStringLiteral("Course Name:"));
    EXPECT_EQ(view.getLabel(0, true)->text(), QStringLiteral("Meeting Times:"));
}

TEST_F(CourseDialogsTest, CreateFillsTheRecordSavesTheIdAndTheCourseSettings)
{
    base.m_replies.insert(QStringLiteral("getInstructorProfile"),
                          QStringLiteral("{\"institutionId\":\"11111111-1111-1111-1111-111111111111\","
                                         "\"institutionName\":\"State University\",\"discipline\":\"Chemistry\"}"));
    base.m_createdCourseId = QUuid(kCourseId);
    NimboCourseSettingDetails dialog(&settings, &manager, NimboCourseSettingDetails::eCreate);
    EXPECT_EQ(okButton(&dialog)->text(), QStringLiteral("Create"));
    EXPECT_EQ(child<QLineEdit>(&dialog, "InstitutionLineEdit")->text(), QStringLiteral("State University"));
    EXPECT_EQ(child<QComboBox>(&dialog, "disciplineComboBox")->currentText(), QStringLiteral("Chemistry"));
    // Prefilled from the profile, but OK stays disabled until the required fields are filled.
    EXPECT_FALSE(okButton(&dialog)->isEnabled());
    // A day's time edit stays hidden until its day is ticked.
    for (const char *name : {"monTimeEdit", "sunTimeEdit"})
        EXPECT_TRUE(child<QTimeEdit>(&dialog, name)->isHidden());
    // Lower-case institution text is matched to the listed name.
    fillRequired(&dialog, QStringLiteral("state university"));
    EXPECT_TRUE(okButton(&dialog)->isEnabled());
    child<QDateEdit>(&dialog, "startDateEdit")->setDate(QDate(2026, 9, 1));
    // An end date earlier than the start date.
    child<QDateEdit>(&dialog, "endDateEdit")->setDate(QDate(2026, 8, 1));
    child<QCheckBox>(&dialog, "tueCheckBox")->click();
    child<QCheckBox>(&dialog, "friCheckBox")->click();
    EXPECT_FALSE(child<QTimeEdit>(&dialog, "tueTimeEdit")->isHidden());
    child<QRadioButton>(&dialog, "showScreenPollingEndRadioButton")->setChecked(true);
    okButton(&dialog)->click();

    ASSERT_TRUE(dialog.m_courseSaved);
    const WebServerCourse &sent = base.m_lastCourse;
    EXPECT_EQ(sent.m_institutionName, QStringLiteral("State University"));
    // Of the two institutions sharing the name, the second one's id is sent, not the profile's.
    EXPECT_EQ(sent.m_institutionId, QUuid("22222222-2222-2222-2222-222222222222"));
    // The course name is sent with its spaces kept.
    EXPECT_EQ(sent.m_courseName, QStringLiteral(" Physics 101 "));
    // The start date is sent at 8:00 local time, and the earlier end date is replaced by the
    // start.
    EXPECT_EQ(sent.m_startDate, local(2026, 9, 1, 8));
    EXPECT_EQ(sent.m_endDate, sent.m_startDate);
    // Tuesday and Friday fill slots 1 and 4 with 8:00 in a fixed reference week, not in the course
    // dates. Unticked slot 0 stays zero.
    EXPECT_EQ(sent.m_meetingTimes[0], 0);
    EXPECT_EQ(sent.m_meetingTimes[1], local(2009, 1, 6, 8));
    EXPECT_EQ(sent.m_meetingTimes[4], local(2009, 1, 9, 8));
    EXPECT_EQ(sent.m_screenshotVisibility, QStringLiteral("SHOW_ON_QUESTION_END"));
    EXPECT_FALSE(sent.m_sendScreenCapture);
    // A created course is sent without an id. The id the fake returns is then stored in the
    // settings and written to the config file.
    EXPECT_TRUE(sent.m_id.isNull());
    EXPECT_EQ(settings.getCourseId(), kCourseId);
    EXPECT_TRUE(configCsv().contains(kCourseId));
}

TEST_F(CourseDialogsTest, AnUnknownInstitutionIsRefusedWithoutSending)
{
    NimboCourseSettingDetails dialog(&settings, &manager, NimboCourseSettingDetails::eCreate);
    fillRequired(&dialog, QStringLiteral("Nowhere College"));
    // Presses OK on the message box the click opens and keeps the text it saw.
    ModalScript script;
    script.pressButton(QDialogButtonBox::Ok);
    okButton(&dialog)->click();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.seenTexts().value(0).contains(QStringLiteral("New institutions are not supported")));
    EXPECT_EQ(base.count(QStringLiteral("createWebCourse")), 0);
    EXPECT_FALSE(dialog.m_courseSaved);
}

TEST_F(CourseDialogsTest, FailedSavesStayOpenAndKeepTheCourseSettings)
{
    struct Case
    {
        const char *name;
        QString reply;
        bool callFails;
        QUuid createdId;
        QString shown;
    };
    // The error reply shows its escaped description. A failed call with no reply, and a success
    // with no course id, both show the could-not-connect message.
    const QList<Case> cases = {
        {"error reply", QStringLiteral("{\"error\":{\"code\":409,\"desc\":\"Name <taken>\"}}"), true, QUuid(),
         QStringLiteral("Name &lt;taken&gt;")},
        {"no connection", QString(), true, QUuid(), Controller::NIMBO_CouldNotConnectToNimboInlineMessage},
        // Success without a course id cannot link the course.
        {"no course id", QStringLiteral("{}"), false, QUuid(), Controller::NIMBO_CouldNotConnectToNimboInlineMessage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        base.m_replies.insert(QStringLiteral("createWebCourse"), c.reply);
        // Set or removed in each case, because the fake base keeps its errors across iterations.
        if (c.callFails)
            base.m_errors.insert(QStringLiteral("createWebCourse"), failed());
        else
            base.m_errors.remove(QStringLiteral("createWebCourse"));
        base.m_createdCourseId = c.createdId;
        NimboCourseSettingDetails dialog(&settings, &manager, NimboCourseSettingDetails::eCreate);
        fillRequired(&dialog, QStringLiteral("State University"));
        okButton(&dialog)->click();
        // The dialog stays open for another try, and the settings keep no course id.
        EXPECT_FALSE(dialog.m_courseSaved);
        EXPECT_TRUE(okButton(&dialog)->isEnabled());
        auto *warning = child<QLabel>(&dialog, "warningMessage");
        EXPECT_FALSE(warning->isHidden());
        EXPECT_TRUE(warning->text().contains(c.shown)) << warning->text().toStdString();
        EXPECT_TRUE(settings.getCourseId().isEmpty());
    }
}

TEST_F(CourseDialogsTest, EditLoadsTheServiceRecordOrOffersOnlyCancel)
{
    settings.setCourseId(kCourseId);
    WebServerCourse record = cloudCourse();
    // A visibility value that none of the radio buttons stands for.
    record.m_screenshotVisibility = QStringLiteral("SHOW_ON_SESSION_END");
    record.m_meetingTimes = {local(2026, 9, 7, 9, 15), 0, 0, 0, 0, 0, 0};
    record.m_term = QStringLiteral("Fall");
    base.m_courses = {record};
    {
        NimboCourseSettingDetails dialog(&settings, &manager, NimboCourseSettingDetails::eUpdate);
        EXPECT_EQ(okButton(&dialog)->text(), QStringLiteral("Save"));
        EXPECT_EQ(child<QLineEdit>(&dialog, "termLineEdit")->text(), QStringLiteral("Fall"));
        EXPECT_TRUE(child<QCheckBox>(&dialog, "monCheckBox")->isChecked());
        EXPECT_EQ(child<QTimeEdit>(&dialog, "monTimeEdit")->time(), QTime(9, 15));
        // None of the radio buttons is checked for that value, and saving then sends SHOW_NEVER.
        for (const char *name : {"showScreenPollingStartRadioButton", "showScreenPollingEndRadioButton",
                                 "showScreenNotAllowRadioButton"})
            EXPECT_FALSE(child<QRadioButton>(&dialog, name)->isChecked());
        okButton(&dialog)->click();
        EXPECT_TRUE(dialog.m_courseSaved);
        // The save keeps the course id and Monday's stored time.
        EXPECT_EQ(base.m_lastCourse.m_id, QUuid(kCourseId));
        EXPECT_EQ(base.m_lastCourse.m_screenshotVisibility, QStringLiteral("SHOW_NEVER"));
        EXPECT_EQ(base.m_lastCourse.m_meetingTimes[0], local(2026, 9, 7, 9, 15));
    }
    // Without a matching course, the dialog shows its warning and keeps OK disabled even after
    // edits.
    base.m_courses.clear();
    NimboCourseSettingDetails dialog(&settings, &manager, NimboCourseSettingDetails::eUpdate);
    EXPECT_FALSE(okButton(&dialog)->isEnabled());
    EXPECT_FALSE(child<QLabel>(&dialog, "warningMessage")->isHidden());
    child<QLineEdit>(&dialog, "courseLineEdit")->setText(QStringLiteral("x"));
    EXPECT_FALSE(okButton(&dialog)->isEnabled());
}

// The cloud holds the course name, course ID and term to 50 characters, an
// emoji counting as one: a text within that comes back whole, and typing or
// pasting stops at 50 characters without keeping half of one.
TEST_F(CourseDialogsTest, TextsAreLimitedToFiftyWholeCharacters)
{
    // Two characters beyond the 16-bit range, so each takes two QChar units.
    const QString flask = QString::fromUtf8("\xF0\x9F\xA7\xAA");
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    // 20 characters followed by 16 grins make 36 characters.
    QString emoji = QStringLiteral("Chem lab, Fall 2026 ");
    for (int i = 0; i < 16; ++i)
        emoji += grin;
    // First case: 49 characters plus flask make 50, so typing x adds nothing. Second case: 36
    // characters leave room for 14 of the 26 letters.
    const struct
    {
        QString text;
        QString typed;
        QString afterTyping;
    } cases[] = {
        {QStringLiteral("Introduction to Organic Chemistry, Fall 2026 Sec ") + flask, QStringLiteral("x"),
         QStringLiteral("Introduction to Organic Chemistry, Fall 2026 Sec ") + flask},
        {emoji, QStringLiteral("abcdefghijklmnopqrstuvwxyz"), emoji + QStringLiteral("abcdefghijklmn")},
    };
    settings.setCourseId(kCourseId);
    const char *boxes[] = {"courseLineEdit", "courseIdLineEdit", "termLineEdit"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        WebServerCourse record = cloudCourse();
        record.m_courseName = c.text;
        record.m_name = c.text;
        record.m_courseId = c.text;
        record.m_term = c.text;
        base.m_courses = {record};
        NimboCourseSettingDetails dialog(&settings, &manager, NimboCourseSettingDetails::eUpdate);
        // The loaded text shows unchanged in all three boxes and is sent back unchanged.
        for (const char *box : boxes)
            EXPECT_EQ(child<QLineEdit>(&dialog, box)->text(), c.text) << box;
        okButton(&dialog)->click();
        ASSERT_TRUE(dialog.m_courseSaved);
        EXPECT_EQ(base.m_lastCourse.m_name, c.text);
        EXPECT_EQ(base.m_lastCourse.m_courseId, c.text);
        EXPECT_EQ(base.m_lastCourse.m_term, c.text);

        auto *edit = child<QLineEdit>(&dialog, "courseLineEdit");
        // Moves the cursor to the end without selecting, so the typed keys append.
        edit->end(false);
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.afterTyping);
    }
    // An emoji pasted as the fiftieth character is kept whole; what passes
    // the limit is dropped from the end of the paste.
    NimboCourseSettingDetails dialog(&settings, &manager, NimboCourseSettingDetails::eUpdate);
    auto *edit = child<QLineEdit>(&dialog, "termLineEdit");
    // Deleting z leaves 49 characters. Of the pasted grin, flask and b, only grin fits as the
    // fiftieth.
    const QString start = QString(49, QLatin1Char('a'));
    edit->setText(start + QStringLiteral("z"));
    edit->setCursorPosition(49);
    edit->del();
    edit->insert(grin + flask + QStringLiteral("b"));
    EXPECT_EQ(edit->text(), start + grin);
    edit->setText(QStringLiteral("Fall"));
    edit->setCursorPosition(0);
    // Sixty x pasted before Fall: 46 fit beside its 4 characters, and the rest of the paste is
    // dropped.
    edit->insert(QString(60, QLatin1Char('x')));
    EXPECT_EQ(edit->text(), QString(46, QLatin1Char('x')) + QStringLiteral("Fall"));
}

TEST_F(CourseDialogsTest, ShortOrSameInstitutionTextsStartNoSearch)
{
    NimboCourseSettingDetails dialog(&settings, &manager, NimboCourseSettingDetails::eCreate);
    auto *edit = child<QLineEdit>(&dialog, "InstitutionLineEdit");
    for (const QString &text : {QStringLiteral("St"), QStringLiteral(" St "), QStringLiteral("Sta"),
                                QStringLiteral("STA"), QStringLiteral("Stat")}) {
        edit->setText(text);
        emit edit->textEdited(text);
    }
    // Five texts give two searches, Sta and Stat. The two-letter texts and the upper-case repeat
    // of Sta start none.
    EXPECT_EQ(base.count(QStringLiteral("searchInstitutions")), 2);
}
