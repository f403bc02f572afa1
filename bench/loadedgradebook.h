#pragma once

// The semester course open in a gradebook window with its table loaded, and
// the progress window the report makers report to: what the Reports menu
// starts from.
#include "semestercourse.h"

#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/progress.h"
#include "settings/tallyosettings.h"

#include <memory>

namespace semesterbench {

struct LoadedGradebook
{
    LoadedGradebook()
    {
        Semester &s = semester();
        settings.setCurrentCoursePath(s.course);
        settings.setLMS(1);
        writeRoster(s.course, false);
        window = std::make_unique<GradebookWindow>(nullptr, nullptr, &settings, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, GradebookWindowServices{});
        window->setLoadPollIntervalMs(5);
        window->loadTableData(true);
        progress = std::make_unique<Progress>(&settings, nullptr, window.get());
    }
    TallyoSettings settings;
    std::unique_ptr<GradebookWindow> window;
    std::unique_ptr<Progress> progress;
};

} // namespace semesterbench
