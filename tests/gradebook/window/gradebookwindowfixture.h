/*
 * Gives each test a temporary folder, a settings object and a course under Classes/Biology. The
 * locale is fixed to US English and the LMS to 1, so texts and formats do not depend on the
 * machine. makeWindow builds the window, or a subclass of it, with only those settings and the
 * given services. The helpers read texts and colours from its table model, so they work only after
 * makeWindow has been called.
 */
#pragma once

#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/gradebookwindowservices.h"
#include "settings/tallyosettings.h"
#include "support/gradebookcourse.h"
#include "support/tempworkingfolder.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStandardItemModel>

#include <memory>

// A gradebook window over the shared test course, in a temporary working folder.
class GradebookWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        settings.setLMS(1);
    }

    template <typename Window = GradebookWindow>
    Window *makeWindow(const GradebookWindowServices &services = {})
    {
        // Replaces and destroys any earlier window. A 1 ms poll interval keeps waits on loading
        // short.
        auto *made = new Window(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, services);
        made->setLoadPollIntervalMs(1);
        window.reset(made);
        return made;
    }

    QString cell(int row, int column) const { return window->tableModel->index(row, column).data().toString(); }
    QColor colour(int row, int column) const
    {
        return window->tableModel->index(row, column).data(Qt::ForegroundRole).value<QBrush>().color();
    }
    bool coloured(int row, int column) const
    {
        // Tells a cell with no foreground set apart from one coloured the default colour, which
        // colour alone cannot.
        return window->tableModel->index(row, column).data(Qt::ForegroundRole).isValid();
    }
    QStringList rowTexts(int row) const
    {
        QStringList texts;
        for (int column = 0; column < window->tableModel->columnCount(); ++column)
            texts << cell(row, column);
        return texts;
    }

    TempWorkingFolder folder;
    TallyoSettings settings;
    // Members are built in the order they are declared, so the folder and the settings exist
    // before the course that uses them.
    GradebookCourse course{&settings, folder.filePath(QStringLiteral("Classes/Biology"))};
    std::unique_ptr<GradebookWindow> window;
};
