/*
 * A test double for LMSIntegrator that logs its calls to an optional journal and lets the test
 * script its answers. Both roster downloads record the course path and return what onRoster gives.
 * Section enrollment returns a fixed two-item list. Each upload call advances position by
 * chunkSize and hands the row it read to onUpload. The other overrides return empty values.
 */
#pragma once

#include "lms/connectors/lmsintegrator.h"

#include <QStringList>

#include <functional>

// A connector that writes down every call it gets and answers as the test
// scripts it: the roster calls run `onRoster` (which may emit the progress
// signals) and return its text; every upload request consumes one student row
// and runs `onUpload` with the row it sent.
class FakeConnector final : public LMSIntegrator
{
    Q_OBJECT
public:
    // The base gets a null window and a default config. The journal is only pointed to here and
    // may be null.
    FakeConnector(QObject *parent, QStringList *journal = nullptr)
        : LMSIntegrator(nullptr, AdminWizardConfig(), 0, parent)
        , m_journal(journal)
    {
    }
    // Logging deletion lets a test check when the connector was destroyed relative to other
    // journal entries.
    ~FakeConnector() override
    {
        note(QStringLiteral("deleted"));
    }

    const QMap<QString, QString> downloadCourseList() override { return {}; }
    const QString verifyCredentials() override { return {}; }
    const QString processResponse(QString) override { return {}; }
    const QMap<QString, QString> processCourseList(QString) override { return {}; }
    const QString downloadCourseRoster(QString coursePath, QString courseId, bool wait) override
    {
        note(QStringLiteral("course %1 %2").arg(courseId, flag(wait)));
        lastPath = coursePath;
        // Without a scripted onRoster, the download returns an empty string.
        return onRoster ? onRoster(this) : QString();
    }
    const QString downloadSectionRoster(QString coursePath, QString id, QVariantList sections, bool wait) override
    {
        note(QStringLiteral("section %1 %2 %3").arg(id).arg(sections.size()).arg(flag(wait)));
        lastPath = coursePath;
        return onRoster ? onRoster(this) : QString();
    }
    const QVariantList downloadSectionEnrollment(QString, QString courseId, QString sectionId, bool wait) override
    {
        note(QStringLiteral("enrollment %1 %2 %3").arg(courseId, sectionId, flag(wait)));
        return {QVariant(1), QVariant(2)};
    }
    const QMap<QString, QString> formatCourseRoster(QString, QMap<QString, QStringList> &) override { return {}; }
    QMap<QString, QString> getRemoteRegistration() override { return {}; }
    const QString uploadGrades(QMap<int, QStringList> scoreTable, QMap<int, QStringList>, QString courseId,
                               int &position, int chunkSize, bool) override
    {
        // The row sent is the one position pointed at before the call. For example, position 0
        // with chunkSize 3 sends row 0 and leaves position at 3, so the next call sends row 3.
        const int row = position;
        position += chunkSize;
        note(QStringLiteral("upload %1 row %2 %3").arg(courseId).arg(row).arg(scoreTable.value(row).join(',')));
        uploadRows << row;
        return onUpload ? onUpload(this, row) : QString();
    }

    // Shared by both roster downloads; it gets this connector so the script can emit its signals.
    std::function<QString(FakeConnector *)> onRoster;
    // Gets the row just sent; its return value becomes the result of uploadGrades.
    std::function<QString(FakeConnector *, int row)> onUpload;
    QList<int> uploadRows;
    QString lastPath;

private:
    static QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }
    void note(const QString &text)
    {
        if (m_journal)
            m_journal->append(text);
    }
    // When null, calls go unrecorded.
    QStringList *m_journal;
};
