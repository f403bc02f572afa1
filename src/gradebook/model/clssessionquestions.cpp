// Per-question tables: stored attributes, counts, figures, responses and image paths.
#include "clssession.h"

#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessiontext.h"
#include "votemodel/sessionfilenames.h"

#include <QDir>
#include <QFileInfo>

namespace Names = SessionFileNames;

namespace {

// The suffix that is cut from the session file name before image names are built from it.
const QString kXml = QStringLiteral(".xml");

// Several correct answers each get the label rule, so none is lost.
QString labelledCorrectAnswer(const QString &cans)
{
    // A single answer goes straight through the label rule and may come back empty. In a list,
    // empty labels are dropped. For example, "1| c |9" becomes "A|c": "c" is already a label and
    // is kept as written, and "9" has none.
    if (!cans.contains(QLatin1Char('|')))
        return clsSession::voteLabel_MC(cans);
    QStringList labels;
    for (const QString &part : cans.split(QLatin1Char('|'))) {
        const QString label = clsSession::voteLabel_MC(part.trimmed());
        if (!label.isEmpty())
            labels.append(label);
    }
    return labels.join(QLatin1Char('|'));
}

QString sixDigits(double value)
{
    // Six significant figures, so 1 of 3 votes gives "33.3333".
    return QString::number(value, 'g', 6);
}

} // namespace

// The file is reread and every table rebuilt on each call, and most getters below call this first.
void clsSession::processQuestionInfo()
{
    SessionFileContent content;
    content.read(sessionFileName);
    buildQuestionInfo(content);
}

void clsSession::buildQuestionInfo(const SessionFileContent &content)
{
    // The tables are cleared first, so questions that have left the file leave no rows behind.
    // pollCount stays 0 until getPollCount counts again.
    questionDetails.clear();
    questionParams.clear();
    pollCount = 0;
    for (const SessionQuestionContent &question : content.questions)
        addQuestionInfo(question, SessionText::us());
}

// Builds one params table per question, keyed by its index, and a response table when there are
// responses. A later question with the same index replaces the earlier one.
void clsSession::addQuestionInfo(const SessionQuestionContent &question, const QLocale &)
{
    const SessionAttributes &p = question.attributes;
    const QString type = p.value(Names::qType_TG).trimmed().toUpper();
    const bool typed = SessionText::isTypedType(type);
    QHash<QString, QStringList> params;
    params.insert(question_isAnonymous, {p.value(Names::qIsAnon_TG).trimmed()});
    params.insert(question_StopTime, {p.value(Names::qStopTime_TG).trimmed()});
    params.insert(question_Type, {p.value(Names::qType_TG).trimmed()});
    params.insert(question_qUuid, {p.value(Names::Question_UUID).trimmed()});
    params.insert(question_isSelfPaced, {p.value(Names::qIsSpp_TG).trimmed()});
    params.insert(question_SigDigits, {p.value(Names::qSigChar_TG).trimmed()});
    params.insert(question_Name, {p.value(Names::qName_TG).trimmed()});
    params.insert(question_StartTime, {p.value(Names::qStartTime_TG).trimmed()});
    // A missing flag means not deleted. Upper-casing lets "y" count as deleted in
    // isQuestionDeleted and getPollCount.
    params.insert(question_isDeleted, {p.value(Names::qIsDeleted_TG, QStringLiteral("N")).trimmed().toUpper()});
    params.insert(question_CorrectAnswerPoints,
                  {p.value(Names::qCorrectAnswerPoints_TG, QStringLiteral("0")).trimmed()});
    const QString cans = p.value(Names::qCorrectAnswer_TG).trimmed();
    // Only multiple-choice answers are relabelled; other types keep the stored text.
    const QString correct = type == MultipleChoiceQuestionType ? labelledCorrectAnswer(cans) : cans;
    params.insert(question_CorrectAnswer, {correct});

    // Only the file's own folder name and its ".xml" ending change, so a
    // course path that holds "SessionData" elsewhere keeps its other parts.
    const QFileInfo info(sessionFileName);
    QString name = info.fileName();
    if (name.endsWith(kXml))
        name.chop(kXml.size());
    QString folder = info.absolutePath();
    // For a file in a folder named SessionData, the images sit in a sibling Images folder. For
    // example, ".../course/SessionData/s1.xml" with index "3" gives ".../course/Images/s1_C3.jpg"
    // and ".../course/Images/s1_Q3.jpg". Any other folder holds its images next to the file.
    if (QFileInfo(folder).fileName() == QLatin1String("SessionData"))
        folder = folder.left(folder.size() - int(qstrlen("SessionData"))) + QStringLiteral("Images");
    const QString n = p.value(Names::qIdx_TG).trimmed();
    params.insert(question_chartImage, {folder + QLatin1Char('/') + name + QStringLiteral("_C") + n + QStringLiteral(".jpg")});
    params.insert(question_desktopImage,
                  {folder + QLatin1Char('/') + name + QStringLiteral("_Q") + n + QStringLiteral(".jpg")});

    QVector<QPair<QString, QString>> responses;
    // Typed questions list their responses as rows keyed by the exact string. Other types keep
    // them as attributes carrying the response prefix, and the key is shortened when it starts
    // with responseAttributePrefix.
    if (typed) {
        for (const SessionAttributes &row : question.responseRows)
            responses.append({row.value(Names::qResponseExactString_TAG), row.value(Names::qResponseCountPoint_TAG)});
    } else {
        for (const auto &attribute : p.items()) {
            if (!attribute.first.startsWith(Names::qResponsePfx_TG))
                continue;
            QString key = attribute.first;
            if (key.startsWith(Names::responseAttributePrefix))
                key.remove(0, 5);
            responses.append({key, attribute.second});
        }
    }
    // The total must be known before any row, so the counts are summed in a pass of their own. For
    // example, counts 3 and 1 give 75 and 25.
    double total = 0.0;
    for (const auto &response : qAsConst(responses))
        total += SessionText::toNumber(SessionText::splitResponseValue(response.second).value(0));
    QHash<QString, QHash<QString, QString>> details;
    for (const auto &response : qAsConst(responses)) {
        const QStringList parts = SessionText::splitResponseValue(response.second);
        const double count = SessionText::toNumber(parts.value(0));
        QHash<QString, QString> row;
        row.insert(responses_VoteCount, parts.value(0).trimmed());
        // A zero count or total is written as "0.00", not in the six-figure form.
        row.insert(responses_Percentage, count > 0 && total > 0 ? sixDigits(count / total * 100.0)
                                                                : QStringLiteral("0.00"));
        // A value without a second part is worth no points.
        row.insert(responses_Points, parts.size() > 1 ? parts.at(1).trimmed() : QStringLiteral("0"));
        // Two responses with the same key leave only the later row.
        details.insert(response.first, row);
    }

    // Votes with an empty answer are skipped. With no correct answer set, every other vote counts
    // as a response. Otherwise each vote is sorted into correct or incorrect, and responseCount
    // stays 0.
    int responseCount = 0;
    int correctCount = 0;
    int incorrectCount = 0;
    const QString c = correct.trimmed();
    const QStringList correctParts = type == MultipleChoiceQuestionType ? c.split(QLatin1Char('|')) : QStringList{c};
    const QString sig = p.value(Names::qSigChar_TG);
    for (const QStringList &vote : question.votes) {
        const QString answer = vote.at(SessionVoteFields::Ans).trimmed();
        if (answer.isEmpty())
            continue;
        if (c.isEmpty())
            ++responseCount;
        else if (correctParts.contains(SessionText::comparableAnswer(answer, type, sig))
                 || (SessionText::isShortAnswerType(type) && answer == c))
            ++correctCount;
        else
            ++incorrectCount;
    }
    params.insert(question_responseCount, {QString::number(responseCount)});
    params.insert(question_correctResponseCount, {QString::number(correctCount)});
    params.insert(question_inCorrectResponseCount, {QString::number(incorrectCount)});
    // This counts every vote, empty answers included.
    params.insert(question_totalParticipants, {QString::number(question.votes.size())});

    const int key = SessionText::toPlainInteger(n);
    const int students = studentScores.size();
    // pointsByQuestion, studentScores and pointsPossible come from the scoring pass, which calls
    // buildQuestionInfo after scoreContent. Called on its own, this uses whatever that pass last
    // left. For example, 12 points over 4 students gives an average of 3.00, and with 6 points
    // possible that is 50.00 percent. pointsPossible is the session total, not the question's own.
    const double average = students > 0 ? pointsByQuestion.value(key) / students : 0.0;
    const double percentage = pointsPossible > 0 ? average / pointsPossible * 100.0 : 0.0;
    const double anypt = SessionText::toNumber(p.value(Names::qAnyResponsePoints));
    // Points for a correct answer are added to any-response points only when the question has a
    // correct answer.
    const double possible = p.value(Names::qCorrectAnswer_TG).isEmpty()
                                ? anypt
                                : SessionText::toNumber(params.value(question_CorrectAnswerPoints).value(0)) + anypt;
    params.insert(question_average, {SessionText::twoDecimals(average)});
    params.insert(question_percentage, {SessionText::twoDecimals(percentage)});
    params.insert(question_pointsPossible, {SessionText::twoDecimals(possible)});

    questionParams.insert(key, params);
    // A question without responses gets no details, so getResponses returns nothing for it.
    if (!details.isEmpty())
        questionDetails.insert(key, details);
}

QString clsSession::getTypeOfQuestion(int question)
{
    processQuestionInfo();
    const auto it = questionParams.constFind(question);
    // An unknown question reports the multiple-choice type.
    return it == questionParams.cend() ? MultipleChoiceQuestionType : it->value(question_Type).value(0);
}

QUuid clsSession::getQuestionUuid(int question)
{
    processQuestionInfo();
    // A missing or malformed UUID text gives a null QUuid.
    return QUuid(questionParams.value(question).value(question_qUuid).value(0));
}

bool clsSession::isQuestionDeleted(int question)
{
    processQuestionInfo();
    return questionParams.value(question).value(question_isDeleted).value(0) == QLatin1String("Y");
}

// No reread happens here: the tables must already be built. A known question with no correct
// answer gives a list holding one empty string.
QStringList clsSession::getCorrectAnswer(int question) const
{
    const auto it = questionParams.constFind(question);
    if (it == questionParams.cend())
        return {};
    return it->value(question_CorrectAnswer).value(0).trimmed().split(QLatin1Char('|'));
}

// Positions: 0 self-paced, 1 correct-answer points, 3 name, 5 stop time,
// 6 start time, 7 significant digits, 8 anonymous, 9 deleted, 10 type,
// 11 question UUID; 2, 4 and 12 are always empty.
bool clsSession::getAllParamsPerQ(int question, QStringList &params, QStringList &correctAnswers)
{
    // The result is always true. An unknown question gets the default values shown below.
    processQuestionInfo();
    params.clear();
    correctAnswers.clear();
    const auto it = questionParams.constFind(question);
    const bool known = it != questionParams.cend();
    const auto entry = [&](const QString &key, const QString &fallback) {
        return known ? it->value(key).value(0) : fallback;
    };
    params << entry(question_isSelfPaced, QStringLiteral("N")) << entry(question_CorrectAnswerPoints, QString())
           << QString() << entry(question_Name, QString()) << QString() << entry(question_StopTime, QString())
           << entry(question_StartTime, QString()) << entry(question_SigDigits, QString())
           << entry(question_isAnonymous, QStringLiteral("N")) << entry(question_isDeleted, QStringLiteral("N"))
           << entry(question_Type, MultipleChoiceQuestionType) << entry(question_qUuid, QString()) << QString();
    if (known)
        correctAnswers = it->value(question_CorrectAnswer);
    return true;
}

QString clsSession::getChartImage(int question)
{
    processQuestionInfo();
    return questionParams.value(question).value(question_chartImage).value(0);
}

QString clsSession::getDesktopImage(int question)
{
    processQuestionInfo();
    return questionParams.value(question).value(question_desktopImage).value(0);
}

// Returns each response's percentage, count and points as numbers. byVotes is appended to, not
// cleared. It lists keys from most votes down, with ties in alphabetical order.
QMap<QString, QMap<QString, double>> clsSession::getResponses(int question, QStringList *byVotes)
{
    processQuestionInfo();
    QMap<QString, QMap<QString, double>> result;
    const auto it = questionDetails.constFind(question);
    if (it == questionDetails.cend())
        return result;
    QMap<double, QStringList> byCount;
    for (auto row = it->cbegin(); row != it->cend(); ++row) {
        QMap<QString, double> figures;
        for (const QString &key : {responses_Percentage, responses_VoteCount, responses_Points})
            figures.insert(key, SessionText::toNumber(row->value(key)));
        result.insert(row.key(), figures);
        byCount[figures.value(responses_VoteCount)].append(row.key());
    }
    if (byVotes) {
        // QMap sorts counts in ascending order, so the walk runs from the end backwards. For
        // example, A 3, B 5 and C 3 give B, A, C.
        for (auto group = byCount.end(); group != byCount.begin();) {
            --group;
            QStringList keys = group.value();
            keys.sort();
            byVotes->append(keys);
        }
    }
    return result;
}
