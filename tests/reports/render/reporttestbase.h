#pragma once

#include "gradebook/window/progress.h"
#include "reportfixtures.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <memory>

// A working folder with "Resources", a course with its "Images" folder and a
// destination folder, and a progress window that counts steps.
class ReportTestBase : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString imagesFolder() const { return m_folder.filePath(QStringLiteral("Classes/Physics/Images")); }
    QString destination() const { return m_folder.filePath(QStringLiteral("Classes/Physics/Reports")); }
    QString dataFile(const QString &name) const { return destination() + QLatin1Char('/') + name; }
    QString excelFolder() const { return m_folder.filePath(QStringLiteral("Resources/Excel")); }

    // Writes the session summary data with the pictures in the course.
    QString sessionData(SessionFixture fixture = SessionFixture());

    TempWorkingFolder m_folder;
    std::unique_ptr<Progress> m_progress;
};

// Runs python3 with the workbook check script; returns its exit code and
// puts its output into *output.
int runWorkbookCheck(const QStringList &arguments, QString *output);
