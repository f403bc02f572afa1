/*
 * Finds the newest session file in the course's SessionData folder and refills the running session
 * from it: SessionFileContent checks that the file is whole and numbered 1 to N, and clsSession
 * reads its questions, response counts, voters and lent clickers. checkForResumeFromXML drives the
 * work. It sets the two session names, then has parseAllParamsPerQ copy each question in number
 * order, the anonymous counts and then the voters into VoteSessionStackProcess and the
 * IVoteSessionStack tallies. It then adds empty answer maps where a question had no voters, calls
 * updateStack, and only after that rebuilds the summaries of questions that are not anonymous.
 */
#include "resumesessionparser.h"

#include "gradebook/model/clssession.h"
#include "gradebook/model/sessionfilecontent.h"
#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesessionstack.h"
#include "votemodel/sessionfilenames.h"
#include "votemodel/votesessionstackprocess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace Names = SessionFileNames;

namespace {

// Positions of getAllParamsPerQ and of the nine vote fields.
enum Param { StopTime = 5, StartTime = 6, SigDigits = 7, Anonymous = 8, Deleted = 9, Type = 10, Uuid = 11 };
// Indexes into one voter's field list. copyVoters reads Ans as the last answer, Fans as the first
// answer, Id as the stored key, Scr as a flag for the clean tally, Fanst as the last time, Att as
// the attempts and Tm as the first time.
enum Field { Ans = 0, Fans = 1, Id = 2, Scr = 3, Fanst = 4, Att = 5, Tm = 6 };

// Blank or unreadable text gives 0 instead of an error, so a missing time field reads as 0.0.
float toFloat(const QString &text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    return ok ? value : 0.0f;
}

// Same rule for integers: " 3" reads as 3, and "x" or an empty field reads as 0.
int toInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A file whose question numbers are not exactly 1 to N would be rebuilt
// with gaps or lose questions when it is written again.
bool numberedOneToN(const SessionFileContent &content)
{
    QSet<int> seen;
    for (const SessionQuestionContent &question : content.questions) {
        bool ok = false;
        const int idx = question.attributes.value(Names::qIdx_TG).trimmed().toInt(&ok);
        // With every number in 1..N and none repeated, N numbers must be exactly 1..N. For three
        // questions, 1,2,2 fails on the second 2 and 1,2,4 fails on 4.
        if (!ok || idx < 1 || idx > content.questions.size() || seen.contains(idx))
            return false;
        seen.insert(idx);
    }
    return true;
}

} // namespace

// The three pointers are not owned here. If any of them is null, checkForResumeFromXML returns
// false with reason 1.
ResumeSessionParser::ResumeSessionParser(TallyoSettings *settings, VoteSessionStackProcess *process,
                                         IVoteSessionStack *stack, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_process(process)
    , m_stack(stack)
{
}

QString ResumeSessionParser::retrieveSessionNameFromXML(const QString &path)
{
    // Keeps the last 15 characters and then their first 11, so ".../L1234567890.xml" gives
    // "L1234567890". This relies on the fixed name length that newestFile's pattern admits.
    return path.right(15).left(11);
}

QString ResumeSessionParser::remoteIdOf(const QString &key)
{
    QString id = key;
    // For example, "# 12AB 34" becomes "12AB34", so keys written with and without "#" or spacing
    // meet as one ID.
    id.remove(QLatin1Char('#'));
    id.remove(QRegularExpression(QStringLiteral("\\s")));
    return id;
}

QString ResumeSessionParser::newestFile(const QString &folder) const
{
    QStringList names = QDir(folder).entryList({QStringLiteral("L[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9].xml")},
                                               QDir::Files);
    TYO7_DEBUG() << "log file found:" << names.size();
    if (names.isEmpty())
        return QString();
    // Every matched name has the same length and only digits after "L", so the text order is the
    // numeric order and the last name carries the highest number.
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names.last();
}

bool ResumeSessionParser::checkForResumeFromXML(QString coursePath, QMap<QString, QString> &loans, int &reason)
{
    // Reason starts at 1 so that every early return reports 1. Only the self-paced branch sets 2,
    // and only full success sets 0.
    reason = 1;
    if (!m_process || !m_stack || !m_settings)
        return false;
    const QString folder = coursePath + QLatin1Char('/') + m_folderName + QLatin1Char('/');
    const QString name = newestFile(folder);
    if (name.isEmpty())
        return false;
    const QString path = folder + name;
    TYO7_DEBUG() << "Opening:" << path;
    SessionFileContent content;
    if (!content.read(path))
        return false;
    // These checks come before anything in the settings, process or stack is touched, so a
    // rejected file leaves them as they were.
    if (!content.complete || !numberedOneToN(content)) {
        TYO7_DEBUG() << "the newest session file is not whole or not numbered 1 to N; nothing to resume";
        return false;
    }
    clsSession session(0, path, coursePath, name, nullptr);
    // This branch also returns before any state is written, so reason 2 leaves everything
    // unchanged.
    if (session.isSelfPacedPollingSession()) {
        reason = 2;
        return false;
    }
    m_settings->setSessionName(retrieveSessionNameFromXML(path));
    // The session name is taken from the file name, while the stored name is the root's
    // session-name attribute; the two are set separately.
    m_process->setStoredSessionName(content.root.value(Names::qSessionName_TG));
    parseAllParamsPerQ(session, loans);
    const int count = m_process->questions().size();
    TYO7_DEBUG() << "counted sessions" << count;
    for (int n = 1; n <= count; ++n) {
        // copyVoters returns early for a question that has no voter entry, so such a question
        // would have no answers map. An empty map is inserted, because SessionRowsBuilder::build
        // stops with Missing::Answers at any number that lacks one.
        if (m_process->answers().value(unsigned(n)).isEmpty()) {
            m_process->answers().insert(unsigned(n), {});
            TYO7_DEBUG() << "session" << n << ", inserted empty object";
        }
    }
    TYO7_DEBUG() << "Going to update ISessionStack";
    m_process->updateStack();
    // The votes are counted again now; summaries follow the counted answers
    // as when the questions were first stored.
    for (int n = 1; n <= count; ++n) {
        // Anonymous questions are skipped: their tallies come from copyAnonymousCounts, because
        // their voter entries carry no real answer.
        if (!m_process->questions().value(unsigned(n)).anonymous)
            m_process->rebuildSummaries(unsigned(n));
    }
    TYO7_DEBUG() << "End Parser";
    reason = 0;
    return true;
}

bool ResumeSessionParser::parseAllParamsPerQ(clsSession &session, QMap<QString, QString> &loans)
{
    // Loans are keyed by the normalised remote ID so that they match the keys copyVoters stores
    // answers under.
    const QHash<QString, QString> lent = session.getLoanClicker();
    for (auto it = lent.cbegin(); it != lent.cend(); ++it)
        loans.insert(remoteIdOf(it.key()), it.value());
    const int count = session.questionParams.size();
    for (int n = 1; n <= count; ++n) {
        // copyQuestion must run first, because the anonymous check on the next line reads the flag
        // it has just stored.
        copyQuestion(session, unsigned(n));
        if (m_process->questions().value(unsigned(n)).anonymous)
            copyAnonymousCounts(session, unsigned(n));
        copyVoters(session, unsigned(n));
    }
    return true;
}

void ResumeSessionParser::copyQuestion(clsSession &session, unsigned int number)
{
    // Starts from any question already stored, so fields not read from the file keep their values;
    // an absent number yields a default Question.
    Question question = m_process->questions().value(number);
    QStringList params;
    QStringList correct;
    session.getAllParamsPerQ(int(number), params, correct);
    question.mode = params.value(Type);
    // Joined with "|", which is the form SessionRowsBuilder splits back into the correct parts.
    question.correctAnswers = correct.join(QLatin1Char('|'));
    question.startTime = params.value(StartTime);
    question.stopTime = params.value(StopTime);
    question.anonymous = params.value(Anonymous).trimmed() == QLatin1String("Y");
    // An unreadable precision field gives 0.
    question.precision = int(params.value(SigDigits).trimmed().toUInt());
    question.questionUuid = QUuid(params.value(Uuid));
    question.deleted = params.value(Deleted) == QLatin1String("Y");
    m_process->questions().insert(number, question);
    TYO7_DEBUG() << "Question start Time:" << question.startTime << "for question " << number;
}

// Anonymous votes carry only "%AP%"; the real counts are the question's response values.
void ResumeSessionParser::copyAnonymousCounts(clsSession &session, unsigned int number)
{
    // For multiple choice the answer keys are upper-cased, so a key read as "b" is stored as "B".
    const bool multipleChoice = m_process->questions().value(number).mode.trimmed().toUpper()
                                == clsSession::MultipleChoiceQuestionType;
    AnswerTally counts;
    const auto responses = session.questionDetails.value(int(number));
    for (auto it = responses.cbegin(); it != responses.cend(); ++it) {
        bool ok = false;
        const int votes = it->value(clsSession::responses_VoteCount).toInt(&ok);
        // Responses with an unreadable, zero or negative count are left out of both the
        // per-question tally and the stack tally.
        if (!ok || votes <= 0)
            continue;
        const QString answer = multipleChoice ? it.key().toUpper() : it.key();
        counts.insert(answer, unsigned(votes));
        // The stack's clean tally adds up over all questions, while counts holds this question
        // alone; both summary maps receive the same per-question tally.
        m_stack->cleanAnswerCounts()[answer] += unsigned(votes);
    }
    m_process->answerSummary().insert(number, counts);
    m_process->cleanVoteResponse().insert(number, counts);
}

void ResumeSessionParser::copyVoters(clsSession &session, unsigned int number)
{
    const auto found = session.votesByQuestion.constFind(int(number));
    if (found == session.votesByQuestion.cend())
        return;
    const Question question = m_process->questions().value(number);
    const bool numeric = question.mode.compare(QLatin1String("NU"), Qt::CaseInsensitive) == 0;
    AnswerTally seen;
    QMap<QString, Answer> answers = m_process->answers().value(number);
    for (auto it = found->cbegin(); it != found->cend(); ++it) {
        const QStringList &fields = it.value();
        const QString stored = fields.value(Id);
        // The stored ID field is preferred and the map key is used only when that field is empty;
        // either one is normalised.
        const QString remote = remoteIdOf(stored.isEmpty() ? it.key() : stored);
        const QString text = fields.value(Ans);
        // Every vote entry counts toward the remote tally, including blank and anonymous answers.
        m_stack->remoteAnswerCounts()[remote] += 1;
        if (!question.anonymous) {
            // seen grows voter by voter and is assigned again each time, so after the loop both
            // summaries hold the question's full tally. Raw counts take every answer, while clean
            // counts take only entries whose Scr field is not empty.
            seen[text] += 1;
            if (!fields.value(Scr).isEmpty())
                m_stack->cleanAnswerCounts()[text] += 1;
            m_stack->rawAnswerCounts()[text] += 1;
            m_process->answerSummary()[number] = seen;
            m_process->cleanVoteResponse()[number] = seen;
        }
        // A blank answer is still counted above, but no Answer is stored for it.
        if (text.isEmpty())
            continue;
        Answer answer;
        answer.clickerId = remote;
        answer.lastAnswer = text;
        answer.lastTime = toFloat(fields.value(Fanst));
        answer.attempts = toInt(fields.value(Att));
        answer.firstAnswer = fields.value(Fans);
        answer.firstTime = toFloat(fields.value(Tm));
        if (question.anonymous) {
            // The file does not keep the answer of an anonymous vote, so a placeholder is stored:
            // "0" for numeric questions and "A" otherwise.
            answer.lastAnswer = numeric ? QStringLiteral("0") : QStringLiteral("A");
            answer.firstAnswer = answer.lastAnswer;
        }
        answers.insert(remote, answer);
    }
    // The map began from any stored answers, so voters absent from the file keep them, and each
    // voter in the file replaces its own entry.
    m_process->answers().insert(number, answers);
}
