/*
 * Lays out a read-only grid of labels for one course record: gray captions in columns 0 and 3,
 * values in columns 1 and 4, narrow spacer labels in column 2. The constructor creates every label
 * through addLabel. refresh assigns a record into the held course and fills the labels from it,
 * hiding the course ID and term rows when blank and listing meeting times from the top. getLabel
 * exposes the seven meeting-time rows.
 */
#include "cloud/account/coursedetails.h"

#include "core/webservercourse.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>

namespace {
// Formats an epoch-milliseconds value in local time with the given pattern.
QString localText(qint64 msecs, const QString &pattern)
{
    return QDateTime::fromMSecsSinceEpoch(msecs).toString(pattern);
}
} // namespace

CourseDetails::CourseDetails(WebServerCourse *course, QWidget *parent)
    : QWidget(parent)
    , m_course(course)
{
    setObjectName(QStringLiteral("CourseDetails"));
    resize(640, 325);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    addLabel(QStringLiteral("lblForInstitution"), 0, 0, true)->setText(tr("Institution:"));
    m_institution = addLabel(QStringLiteral("lblInstitution"), 0, 1, false);
    addLabel(QStringLiteral("lblForCourseName"), 1, 0, true)->setText(tr("Course Name:"));
    m_courseName = addLabel(QStringLiteral("lblCourseName"), 1, 1, false);
    addLabel(QStringLiteral("lblForCourseDiscipline"), 2, 0, true)->setText(tr("Course Discipline:"));
    m_discipline = addLabel(QStringLiteral("lblCourseDiscipline"), 2, 1, false);
    m_courseIdCaption = addLabel(QStringLiteral("lblForCourseId"), 3, 0, true);
    m_courseIdCaption->setText(tr("Course ID:"));
    m_courseId = addLabel(QStringLiteral("lblCourseID"), 3, 1, false);
    m_termCaption = addLabel(QStringLiteral("lblForTerm"), 4, 0, true);
    m_termCaption->setText(tr("Term:"));
    m_term = addLabel(QStringLiteral("lblTerm"), 4, 1, false);
    // Spacer column: five labels named label, label_2 to label_5, each at least 20 pixels wide.
    for (int row = 0; row < 5; ++row)
        addLabel(row == 0 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(row + 1), row, 2, false)
            ->setMinimumWidth(20);
    addLabel(QStringLiteral("lblForStartDate"), 0, 3, true)->setText(tr("Start Date:"));
    m_startDate = addLabel(QStringLiteral("lblStartDate"), 0, 4, false);
    addLabel(QStringLiteral("lblForEndDate"), 1, 3, true)->setText(tr("End Date:"));
    m_endDate = addLabel(QStringLiteral("lblEndDate"), 1, 4, false);
    // Seven meeting rows in grid rows 2 to 8, under the start and end dates.
    for (int row = 0; row < 7; ++row) {
        m_dayCaptions[row] = addLabel(QStringLiteral("lblForDay%1").arg(row + 1), row + 2, 3, true);
        m_days[row] = addLabel(QStringLiteral("lblDay%1").arg(row + 1), row + 2, 4, false);
    }
    m_dayCaptions[0]->setText(tr("Meeting Times:"));
    // The stretch on row 9 pushes content to the top; columns 1 and 4 take any extra width.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
}

CourseDetails::~CourseDetails() = default;

QLabel *CourseDetails::addLabel(const QString &name, int row, int column, bool caption)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    if (caption)
        label->setStyleSheet(QStringLiteral("color: gray;"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Relies on the constructor having installed the grid layout on this widget before the first
    // call.
    static_cast<QGridLayout *>(layout())->addWidget(label, row, column);
    return label;
}

bool CourseDetails::refresh(WebServerCourse *course)
{
    *m_course = *course;
    const WebServerCourse &shown = *m_course;
    // A whitespace-only ID counts as missing, so both caption and value are hidden.
    const bool hasCourseId = !shown.m_courseId.trimmed().isEmpty();
    m_courseIdCaption->setVisible(hasCourseId);
    m_courseId->setVisible(hasCourseId);
    m_courseId->setText(hasCourseId ? shown.m_courseId : QString());
    m_courseName->setWordWrap(true);
    m_courseName->setText(shown.m_name.trimmed());
    m_discipline->setWordWrap(true);
    m_discipline->setText(shown.m_discipline);
    m_institution->setText(shown.m_institutionName);
    const bool hasTerm = !shown.m_term.trimmed().isEmpty();
    m_termCaption->setVisible(hasTerm);
    m_term->setVisible(hasTerm);
    if (hasTerm)
        m_term->setText(shown.m_term);
    m_startDate->setText(localText(shown.m_startDate, QStringLiteral("MMMM d, yyyy")));
    m_endDate->setText(localText(shown.m_endDate, QStringLiteral("MMMM d, yyyy")));
    // All meeting rows are cleared first so a shorter list leaves no old times behind; this also
    // clears the caption, which is set again only when a meeting is listed.
    for (int row = 0; row < 7; ++row) {
        m_dayCaptions[row]->clear();
        m_days[row]->clear();
    }
    int row = 0;
    for (const qint64 meeting : shown.m_meetingTimes) {
        // Zero entries are skipped without using a row, so listed times stay packed from the top.
        if (meeting == 0)
            continue;
        if (row == 0)
            m_dayCaptions[0]->setText(QStringLiteral("Meeting Times:"));
        // Weekday and time only, for example "Mon 9:30 AM".
        m_days[row]->setText(localText(meeting, QStringLiteral("ddd h:mm AP")));
        ++row;
    }
    // Returns true in every case.
    return true;
}

QLabel *CourseDetails::getLabel(int row, bool caption) const
{
    // Only meeting rows 0 to 6 exist; any other row gives null.
    if (row < 0 || row > 6)
        return nullptr;
    return caption ? m_dayCaptions[row] : m_days[row];
}
