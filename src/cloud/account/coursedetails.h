#pragma once

#include <QWidget>

#include <array>

class QLabel;
class WebServerCourse;

// Read-only view of the current course's cloud record. Every value is
// shown as plain text: it comes from the service.
class CourseDetails final : public QWidget
{
    Q_OBJECT
public:
    CourseDetails(WebServerCourse *course, QWidget *parent = nullptr);
    ~CourseDetails() override;

    bool refresh(WebServerCourse *course);
    QLabel *getLabel(int row, bool caption) const;

private:
    QLabel *addLabel(const QString &name, int row, int column, bool caption);

    WebServerCourse *m_course;
    QLabel *m_institution;
    QLabel *m_courseName;
    QLabel *m_discipline;
    QLabel *m_courseIdCaption;
    QLabel *m_courseId;
    QLabel *m_termCaption;
    QLabel *m_term;
    QLabel *m_startDate;
    QLabel *m_endDate;
    std::array<QLabel *, 7> m_dayCaptions{};
    std::array<QLabel *, 7> m_days{};
};
