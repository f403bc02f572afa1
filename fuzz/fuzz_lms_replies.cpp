// Replies of the LMS services as each connector reads them: course lists,
// rosters and grade-upload answers of Blackboard, Moodle, Sakai, Canvas and
// Desire2Learn, and the Desire2Learn log-in callback line.
#include "fuzzsupport.h"

#include "lms/connectors/bbintegrator.h"
#include "lms/connectors/canvasintegrator.h"
#include "lms/connectors/d2lintegrator.h"
#include "lms/connectors/moodleintegrator.h"
#include "lms/connectors/sakaiintegrator.h"

#include <memory>

namespace {

AdminWizardConfig config()
{
    AdminWizardConfig wizard;
    wizard.lmsURL = QStringLiteral("https://127.0.0.1:9/");
    return wizard;
}

// Canvas's and Desire2Learn's rosters go on to a registration search over
// the network, so only their pure readers are fed.
void feed(LMSIntegrator &connector, const QString &text, bool rosterIsLocal)
{
    (void)connector.processResponse(text);
    (void)connector.processResponseForUploadScores(text);
    (void)connector.processCourseList(text);
    if (rosterIsLocal) {
        QMap<QString, QStringList> ids;
        (void)connector.formatCourseRoster(text, ids);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzSupport::Split input = FuzzSupport::split(data, size, 6);
    const QString text = QString::fromUtf8(input.rest);
    switch (input.choice) {
    case 0: { BBIntegrator c(nullptr, config(), 0); feed(c, text, true); break; }
    case 1: { MoodleIntegrator c(nullptr, config(), 0); feed(c, text, true); break; }
    case 2: { SakaiIntegrator c(nullptr, config(), 0); feed(c, text, true); break; }
    case 3: { CanvasIntegrator c(nullptr, config(), 0); feed(c, text, false); break; }
    case 4: { D2LIntegrator c(nullptr, config(), 0); feed(c, text, false); break; }
    default: {
        QString userId, userKey;
        (void)D2LIntegrator::parseCallbackLine(input.rest, userId, userKey);
        break;
    }
    }
    return 0;
}
