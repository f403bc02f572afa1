#include "sessionfilecontent.h"

#include "gradebook/model/sessionfilescanner.h"
#include "gradebook/model/sessionvoteidscanner.h"
#include "votemodel/sessionfilenames.h"

#include <QFile>
#include <QXmlStreamReader>

namespace Names = SessionFileNames;

namespace {

// The names the root, question and response-row elements are written with,
// so that each element's names are shared rather than copied.
QString sharedName(const QStringRef &name)
{
    for (const QString &each : SessionFileContent::sharedNames()) {
        if (each.size() == name.size() && name == each)
            return each;
    }
    return name.toString();
}

// The reader's attributes are taken as a const copy: iterating a non-const
// one would detach it from the reader's and copy every attribute.
SessionAttributes attributesOf(const QXmlStreamReader &reader)
{
    const QXmlStreamAttributes all = reader.attributes();
    SessionAttributes attributes;
    attributes.reserve(all.size());
    for (const QXmlStreamAttribute &attribute : all)
        attributes.append(sharedName(attribute.qualifiedName()), attribute.value().toString());
    return attributes;
}

// Votes are most of a file: only their nine fields are kept, under shared
// names. Answers, scores, attempts and totals repeat from vote to vote, so a
// few recent texts per field are shared instead of copied, which keeps a
// loaded course small.
class VoteReader
{
public:
    QStringList read(const QXmlStreamReader &reader)
    {
        const QStringList &names = SessionVoteFields::names();
        QStringList fields;
        fields.reserve(SessionVoteFields::Count);
        for (int i = 0; i < SessionVoteFields::Count; ++i)
            fields.append(QString());
        const QXmlStreamAttributes attributes = reader.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringRef name = attribute.qualifiedName();
            for (int i = 0; i < SessionVoteFields::Count; ++i) {
                if (name == names.at(i)) {
                    fields[i] = text(i, attribute.value());
                    break;
                }
            }
        }
        return fields;
    }

private:
    static constexpr int kRecent = 12;

    QString text(int field, const QStringRef &value)
    {
        if (field == SessionVoteFields::Id || field == SessionVoteFields::Fanst || field == SessionVoteFields::Tm)
            return value.toString();
        QVector<QString> &recent = m_recent[field];
        for (const QString &known : qAsConst(recent)) {
            if (value == known)
                return known;
        }
        const QString copy = value.toString();
        if (recent.size() < kRecent)
            recent.append(copy);
        else
            recent[m_next[field]++ % kRecent] = copy;
        return copy;
    }

    QVector<QString> m_recent[SessionVoteFields::Count];
    int m_next[SessionVoteFields::Count] = {};
};

// The one walk over a session file: the root element, each question (a "p"
// not inside another question) and every element below a question, each
// while the reader stands on its start tag. A file that stops parsing ends
// the walk there. True when the root element was seen.
template <typename Root, typename Question, typename Inside>
bool walkQuestions(QXmlStreamReader &reader, Root onRoot, Question onQuestion, Inside onInside)
{
    int depth = 0;
    int questionDepth = -1;
    bool seenRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == questionDepth)
                questionDepth = -1;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (!seenRoot) {
            seenRoot = true;
            onRoot();
            continue;
        }
        const QStringRef name = reader.name();
        if (questionDepth >= 0) {
            onInside(name);
        } else if (name == Names::qPoll_TG) {
            questionDepth = depth;
            onQuestion();
        }
    }
    return seenRoot;
}

} // namespace

const QVector<QString> &SessionFileContent::sharedNames()
{
    static const QVector<QString> known = {
        Names::qSessionName_TG, Names::qPart_TG, Names::qPerf_TG, Names::qMinRep_TG,
        Names::qRoot_MinParticipationRequiredSetting_TG, Names::qRoot_isSelfPacedSession_TG,
        Names::qRoot_sppAnswerKeyFilePath_TG, Names::qRoot_MiscInfo, Names::qRoot_CreatedDateAndTimeSignature_TG,
        Names::Session_UUID, Names::qName_TG, Names::Question_UUID, Names::qIdx_TG, Names::qType_TG,
        Names::qSigChar_TG, Names::qIsSpp_TG, Names::qIsAnon_TG, Names::qIsDeleted_TG, Names::qStartTime_TG,
        Names::qStopTime_TG, Names::qCorrectAnswer_TG, Names::qCorrectAnswerPoints_TG, Names::qAnyResponsePoints,
        Names::qResponseLowerString_TAG, Names::qResponseExactString_TAG, Names::qResponseCountPoint_TAG};
    return known;
}

const QStringList &SessionVoteFields::names()
{
    static const QStringList list = {Names::qFinalAnswer_TG, Names::qFirstResponse_TG,   Names::qClickerId_TG,
                                     Names::qScore_TG,       Names::qFinalAnswerTime_TG, Names::qNumberAttempts_TG,
                                     Names::qTime_TG,        Names::qLoanedTo_TG,        Names::qtScore_TG};
    return list;
}

template <typename Name>
int SessionAttributes::indexOf(const Name &name) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).first == name)
            return i;
    }
    return -1;
}

bool SessionAttributes::contains(QLatin1String name) const
{
    return indexOf(name) >= 0;
}

bool SessionAttributes::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

QString SessionAttributes::value(QLatin1String name, const QString &fallback) const
{
    const int i = indexOf(name);
    return i < 0 ? fallback : m_items.at(i).second;
}

QString SessionAttributes::value(const QString &name, const QString &fallback) const
{
    const int i = indexOf(name);
    return i < 0 ? fallback : m_items.at(i).second;
}

bool SessionFileContent::read(const QString &path)
{
    QFile file(path);
    opened = file.open(QIODevice::ReadOnly);
    if (!opened) {
        complete = false;
        return false;
    }
    load(file.readAll());
    return true;
}

void SessionFileContent::load(const QByteArray &bytes)
{
    // Files as this system writes them need no XML reader.
    if (!SessionFileScanner::scan(bytes, *this))
        parse(bytes);
}

void SessionFileContent::parse(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes);
    parse(reader);
}

void SessionFileContent::parse(QXmlStreamReader &reader)
{
    root = SessionAttributes();
    questions.clear();
    VoteReader votes;
    const bool seenRoot = walkQuestions(
        reader, [this, &reader] { root = attributesOf(reader); },
        [this, &reader] {
            questions.append(SessionQuestionContent());
            questions.last().attributes = attributesOf(reader);
        },
        [this, &reader, &votes](const QStringRef &name) {
            if (name == Names::qVoting_TG)
                questions.last().votes.append(votes.read(reader));
            else if (name == Names::qResponseRow_TAG)
                questions.last().responseRows.append(attributesOf(reader));
        });
    complete = seenRoot && !reader.hasError();
}

QStringList SessionFileContent::voteIds() const
{
    QStringList ids;
    for (const SessionQuestionContent &question : questions) {
        for (const QStringList &fields : question.votes) {
            const QString id = fields.at(SessionVoteFields::Id).trimmed();
            if (!id.isEmpty())
                ids.append(id);
        }
    }
    return ids;
}

QStringList SessionFileContent::readVoteIds(const QString &path)
{
    QStringList ids;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ids;
    const QByteArray bytes = file.readAll();
    // Files as this system writes them need no XML reader; the scanner
    // leaves every other file to the reader's walk below.
    if (SessionVoteIdScanner::scan(bytes, ids, SessionVoteIdScanner::Repeats::Dropped))
        return ids;
    QXmlStreamReader reader(bytes);
    walkQuestions(
        reader, [] {}, [] {},
        [&reader, &ids](const QStringRef &name) {
            if (name != Names::qVoting_TG)
                return;
            const QStringRef value = reader.attributes().value(Names::qClickerId_TG).trimmed();
            if (!value.isEmpty())
                ids.append(value.toString());
        });
    return ids;
}

SessionAttributes SessionFileContent::readRootAttributes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SessionAttributes();
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return attributesOf(reader);
    }
    return SessionAttributes();
}
