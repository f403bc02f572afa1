// The participation requirement and the look-up of one participant's points.
#include "clssession.h"

#include "gradebook/model/sessionfilecontent.h"
#include "votemodel/sessionfilenames.h"

#include <cmath>

namespace Names = SessionFileNames;

int clsSession::getPollCount()
{
    int count = 0;
    for (auto it = questionParams.cbegin(); it != questionParams.cend(); ++it) {
        const QStringList deleted = it->value(question_isDeleted);
        if (deleted.isEmpty() || deleted.first() != QLatin1String("Y"))
            ++count;
    }
    pollCount = count;
    return count;
}

// Maps the requirement text to a number of live questions, and the order of tests matters. A
// leading "100" wins. "75" or "50" count only past the first character, as in "at least 75% of the
// questions". For example, 10 live questions and the 75% text give 10 * 75 / 100 = 7, since
// integer division truncates. Any text that matches nothing, "at least one question" included,
// keeps the 1.
int clsSession::getPartRequirementValue(QString requirement)
{
    const int n = getPollCount();
    int result = 1;
    if (requirement.startsWith(QLatin1String("100")))
        result = n;
    else if (requirement.indexOf(QLatin1String("75"), 1) > 0)
        result = n * 75 / 100;
    else if (requirement.indexOf(QLatin1String("50"), 1) > 0)
        result = n / 2;
    else if (requirement.trimmed().compare(QLatin1String("all but one question"), Qt::CaseInsensitive) == 0)
        result = n - 1;
    // With no live questions, "all but one question" yields -1, which is raised to 0 here.
    return qMax(result, 0);
}

// A setting stored in the file's root attributes wins. Otherwise the text is inferred from
// minimumResponsesRequired as a share of all stored questions, deleted ones included.
QString clsSession::getParticipationRequirementSetting()
{
    const SessionAttributes root = SessionFileContent::readRootAttributes(sessionFileName);
    if (root.contains(Names::qRoot_MinParticipationRequiredSetting_TG))
        return root.value(Names::qRoot_MinParticipationRequiredSetting_TG);
    const double x = double(minimumResponsesRequired) / double(questionParams.size()) * 100.0;
    // With no questions the division gives infinity or NaN, which maps to no setting.
    if (!std::isfinite(x))
        return QString();
    // The ranges leave gaps: exactly 89, 95 or 39, and anything up to 1, match nothing. For
    // example, 3 of 4 gives 75, which maps to the 75% text.
    if (x > 69 && x < 89)
        return QStringLiteral("at least 75% of the questions");
    if (x > 89 && x < 95)
        return QStringLiteral("all but one question");
    if (x > 1 && x < 39)
        return QStringLiteral("at least one question");
    if (x > 39 && x <= 50)
        return QStringLiteral("at least 50% of the questions");
    if (x > 95 && x <= 100)
        return QStringLiteral("100% of questions");
    return QString();
}

// sessionClickers holds normalised IDs, so each given ID is normalised before the test. found
// keeps the IDs as passed in, and true means at least two of them voted.
bool clsSession::isMultipleClickersInSession(const QStringList &clickerIds, QStringList &found) const
{
    found.clear();
    for (const QString &id : clickerIds) {
        if (sessionClickers.contains(normalizeClicker(id)))
            found.append(id);
    }
    return found.size() > 1;
}

namespace {

double participantValue(const QHash<QString, QHash<QString, double>> &scores, const QString &id,
                        const QString &key, bool *notFound)
{
    auto it = scores.constFind(clsSession::normalizeClicker(id));
    // The short form is wanted only for an ID stored without its zeros.
    if (it == scores.cend())
        it = scores.constFind(clsSession::deNormalizeClickerID(id));
    // An ID found under neither form reports 0 and sets *notFound. Callers must initialise the
    // flag, because a hit leaves it untouched.
    if (it == scores.cend()) {
        if (notFound)
            *notFound = true;
        return 0.0;
    }
    // A record without the asked key still counts as found and gives 0.
    return it->value(key, 0.0);
}

} // namespace

double clsSession::getParticipant_Score(QString clickerId, bool *notFound) const
{
    return participantValue(studentScores, clickerId, student_Score, notFound);
}

double clsSession::getParticipant_PerfPoints(QString clickerId) const
{
    return participantValue(studentScores, clickerId, student_PerfPoints, nullptr);
}

double clsSession::getParticipant_PartPoints(QString clickerId) const
{
    return participantValue(studentScores, clickerId, student_PartPoints, nullptr);
}
