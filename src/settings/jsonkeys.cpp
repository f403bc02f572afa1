/*
 * Defines each JSON key string declared in the header, built once at static initialisation. JSON
 * keys are case-sensitive, so each string must match the reply exactly: the section and enrolment
 * keys start with a capital letter, while the vote-reply keys do not.
 */
#include "jsonkeys.h"

const QString JsonKeys::AnswerDataJsonKey = QStringLiteral("answerData");
const QString JsonKeys::AnswerDeviceTypeJsonKey = QStringLiteral("answerDeviceType");
const QString JsonKeys::AnswerDateJsonKey = QStringLiteral("answerDate");
const QString JsonKeys::RawAnswerJsonKey = QStringLiteral("rawAnswer");
const QString JsonKeys::DateAddedJsonKey = QStringLiteral("dateAdded");
const QString JsonKeys::QuestionIdJsonKey = QStringLiteral("questionId");
const QString JsonKeys::QuestionTypeJsonKey = QStringLiteral("questionType");
const QString JsonKeys::SessionIdJsonKey = QStringLiteral("sessionId");
const QString JsonKeys::UserIdJsonKey = QStringLiteral("userId");
const QString JsonKeys::SectionIdJsonKey = QStringLiteral("SectionId");
const QString JsonKeys::SectionNameJsonKey = QStringLiteral("Name");
const QString JsonKeys::EnrollmentsJsonKey = QStringLiteral("Enrollments");

JsonKeys::JsonKeys(QObject *parent)
    : QObject(parent)
{
}
