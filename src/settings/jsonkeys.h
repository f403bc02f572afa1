#pragma once

#include <QObject>
#include <QString>

// JSON key names of the cloud vote reply and the Desire2Learn section and
// enrolment replies.
class JsonKeys : public QObject
{
    Q_OBJECT
public:
    explicit JsonKeys(QObject *parent = nullptr);

    static const QString AnswerDataJsonKey;
    static const QString AnswerDeviceTypeJsonKey;
    static const QString AnswerDateJsonKey;
    static const QString RawAnswerJsonKey;
    static const QString DateAddedJsonKey;
    static const QString QuestionIdJsonKey;
    static const QString QuestionTypeJsonKey;
    static const QString SessionIdJsonKey;
    static const QString UserIdJsonKey;
    static const QString SectionIdJsonKey;
    static const QString SectionNameJsonKey;
    static const QString EnrollmentsJsonKey;
};
