// Report data files through the XSLT runner, with every stylesheet the
// reports ship: the data file is what a session file or a student's answers
// become, so it carries outside text.
#include "fuzzsupport.h"

#include "gradebook/window/progress.h"
#include "reports/render/myxslt.h"

#include <QDirIterator>
#include <QStringList>

namespace {

// The shipped report stylesheets, in a stable order.
const QStringList &stylesheets()
{
    static const QStringList list = [] {
        QStringList found;
        QDirIterator it(QStringLiteral(TALLYO_SOURCE_DIR "/resources/reports"), {QStringLiteral("*.xsl")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        return found;
    }();
    return list;
}

// The report run's progress window, never shown (its delay outlasts any run).
Progress *progress()
{
    static Progress *window = [] {
        auto *made = new Progress(nullptr, nullptr, nullptr);
        made->setShowDelayMs(24 * 3600 * 1000);
        made->displayProgressWindow(1 << 30);
        return made;
    }();
    return window;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (stylesheets().isEmpty())
        qFatal("no report stylesheets under %s", TALLYO_SOURCE_DIR "/resources/reports");
    const FuzzSupport::Split input = FuzzSupport::split(data, size, stylesheets().size());
    FuzzSupport::remove(QStringLiteral("report"));
    const QString dataPath = FuzzSupport::writeFile(QStringLiteral("report/data.xml"), input.rest);
    my_xslt_main(stylesheets().at(input.choice), QString(), dataPath, FuzzSupport::path(QStringLiteral("report/out")),
                 progress(), true);
    return 0;
}
