/*
 * Builds the JSON objects that the tests' LMS servers return for the teacher's Biology course: one
 * is a course listing that carries a teacher enrollment and a single section, and the other is an
 * enrollment record whose org unit is an accessible, active course offering.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The course the LMS test servers offer the teacher: Biology, with one lab
// section the teacher teaches.
inline QJsonObject canvasBiologyCourse()
{
    // The course and its only section both carry the TeacherEnrollment role.
    return QJsonObject{{"id", 11},
                       {"course_code", "BIO1"},
                       {"name", "Biology"},
                       {"enrollments", QJsonArray{QJsonObject{{"role", "TeacherEnrollment"}}}},
                       {"sections", QJsonArray{QJsonObject{
                                        {"id", 22}, {"name", "Lab A"}, {"enrollment_role", "TeacherEnrollment"}}}}};
}

inline QJsonObject d2lBiologyEnrollment()
{
    return QJsonObject{
        {"OrgUnit", QJsonObject{{"Id", 6606}, {"Code", "BIO-101"}, {"Name", "Biology"},
                                {"Type", QJsonObject{{"Id", 3}, {"Code", "Course Offering"},
                                                     {"Name", "Course Offering"}}}}},
        {"Access", QJsonObject{{"CanAccess", true}, {"IsActive", true}}}};
}
