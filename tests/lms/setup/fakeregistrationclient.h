#pragma once

#include "gradebook/clickerids/clsregistrationdownload.h"

#include <QMap>
#include <QStringList>

// A registration lookup that answers from a table: per remote ID (as asked)
// the records to hand back, or a failure. Answers come at once, inside the
// call, or are held until the test releases them.
class FakeRegistrationClient final : public ClsRegistrationDownload
{
    Q_OBJECT
public:
    struct Record {
        QString remote;
        QString student;
        QString lastName;
        QString firstName;
    };

    FakeRegistrationClient()
        : ClsRegistrationDownload(nullptr, nullptr, nullptr, nullptr, false)
    {
    }

    void downloadRegistration(QString id) override
    {
        asked << id;
        if (holdAnswers) {
            held = id;
            return;
        }
        answer(id);
    }
    // Answers the held question.
    void release() { answer(held); }
    void abortDownload() override { ++aborts; }
    QStringList getClickerIDList() const override { return pick(&Record::remote); }
    QStringList getStudentIDList() const override { return pick(&Record::student); }
    QStringList getStudentLastNameList() const override { return pick(&Record::lastName); }
    QStringList getStudentFirstNameList() const override { return pick(&Record::firstName); }
    QStringList getQueryClickerIdList() const override
    {
        QStringList ids;
        for (int i = 0; i < m_current.size(); ++i)
            ids << held;
        return ids;
    }

    QMap<QString, QList<Record>> records;
    QStringList failing;
    QStringList asked;
    bool holdAnswers = false;
    QString held;
    int aborts = 0;

private:
    void answer(const QString &id)
    {
        m_current = records.value(id);
        emit downloadRegistrationDone(failing.contains(id) ? -1 : 0);
    }
    QStringList pick(QString Record::*field) const
    {
        QStringList values;
        for (const Record &record : m_current)
            values << record.*field;
        return values;
    }
    QList<Record> m_current;
};
