/*
 * Builds a session-log XML document from session rows, with tag names copied from
 * SessionFileNames. formatRootNode writes the root attributes from the scoring text, the source
 * path and the self-paced settings; buildPolls turns each question's six-column group of rows into
 * poll nodes through QuestionElementBuilder, using an answer key from the key source when the root
 * marks a self-paced session with a key path. Because the key lookup reads the root attributes,
 * formatRootNode has to run before the poll builders. formatPollingAndVotes adds the polls to the
 * DOM and writes it, while writePollingAndVotes passes the nodes and raw votes to
 * SessionFileWriter without touching the DOM. The key source defaults to SqliteAnswerKeySource and
 * can be replaced.
 */
#include "clsxml.h"

#include "platform/loghandlers.h"
#include "sessionlog/questionelementbuilder.h"
#include "sessionlog/sessionfilewriter.h"
#include "sessionlog/sqliteanswerkeysource.h"
#include "votemodel/sessionfilenames.h"

#include <QFileInfo>

namespace Names = SessionFileNames;

const QString ClsXml::qSession_TG = Names::qSession_TG;
const QString ClsXml::qSessionName_TG = Names::qSessionName_TG;
const QString ClsXml::qPart_TG = Names::qPart_TG;
const QString ClsXml::qPerf_TG = Names::qPerf_TG;
const QString ClsXml::qMinRep_TG = Names::qMinRep_TG;
const QString ClsXml::qRoot_MinParticipationRequiredSetting_TG = Names::qRoot_MinParticipationRequiredSetting_TG;
const QString ClsXml::qRoot_isSelfPacedSession_TG = Names::qRoot_isSelfPacedSession_TG;
const QString ClsXml::qRoot_sppAnswerKeyFilePath_TG = Names::qRoot_sppAnswerKeyFilePath_TG;
const QString ClsXml::qRoot_MiscInfo = Names::qRoot_MiscInfo;
const QString ClsXml::qRoot_CreatedDateAndTimeSignature_TG = Names::qRoot_CreatedDateAndTimeSignature_TG;
const QString ClsXml::Session_UUID = Names::Session_UUID;
const QString ClsXml::qPoll_TG = Names::qPoll_TG;
const QString ClsXml::qName_TG = Names::qName_TG;
const QString ClsXml::Question_UUID = Names::Question_UUID;
const QString ClsXml::qIdx_TG = Names::qIdx_TG;
const QString ClsXml::qType_TG = Names::qType_TG;
const QString ClsXml::qSigChar_TG = Names::qSigChar_TG;
const QString ClsXml::qIsSpp_TG = Names::qIsSpp_TG;
const QString ClsXml::qIsAnon_TG = Names::qIsAnon_TG;
const QString ClsXml::qIsDeleted_TG = Names::qIsDeleted_TG;
const QString ClsXml::qStartTime_TG = Names::qStartTime_TG;
const QString ClsXml::qStopTime_TG = Names::qStopTime_TG;
const QString ClsXml::qCorrectAnswer_TG = Names::qCorrectAnswer_TG;
const QString ClsXml::qCorrectAnswerPoints_TG = Names::qCorrectAnswerPoints_TG;
const QString ClsXml::qAnyResponsePoints = Names::qAnyResponsePoints;
const QString ClsXml::qResponsePfx_TG = Names::qResponsePfx_TG;
const QString ClsXml::qCorrectAnswerList_TG = Names::qCorrectAnswerList_TG;
const QString ClsXml::qCorrectAnswerRow_TG = Names::qCorrectAnswerRow_TG;
const QString ClsXml::qResponseList_TAG = Names::qResponseList_TAG;
const QString ClsXml::qResponseRow_TAG = Names::qResponseRow_TAG;
const QString ClsXml::qResponseLowerString_TAG = Names::qResponseLowerString_TAG;
const QString ClsXml::qResponseExactString_TAG = Names::qResponseExactString_TAG;
const QString ClsXml::qResponseCountPoint_TAG = Names::qResponseCountPoint_TAG;
const QString ClsXml::qVoting_TG = Names::qVoting_TG;
const QString ClsXml::qClickerId_TG = Names::qClickerId_TG;
const QString ClsXml::qLoanedTo_TG = Names::qLoanedTo_TG;
const QString ClsXml::qtScore_TG = Names::qtScore_TG;
const QString ClsXml::qFinalAnswer_TG = Names::qFinalAnswer_TG;
const QString ClsXml::qFirstResponse_TG = Names::qFirstResponse_TG;
const QString ClsXml::qScore_TG = Names::qScore_TG;
const QString ClsXml::qFinalAnswerTime_TG = Names::qFinalAnswerTime_TG;
const QString ClsXml::qNumberAttempts_TG = Names::qNumberAttempts_TG;
const QString ClsXml::qTime_TG = Names::qTime_TG;
// Value written for a true flag.
const QString ClsXml::qBoolFlagConstant = QStringLiteral("Y");
// Current response values join two fields with "||", default "0||0.00"; the obsolete form used
// ",", as in "0,0.00".
const QString ClsXml::responseTag_Delimiter = QStringLiteral("||");
const QString ClsXml::responseTag_DefaultValue = QStringLiteral("0||0.00");
const QString ClsXml::responseTag_ObsoleteDelimiter = QStringLiteral(",");
const QString ClsXml::responseTag_ObsoleteDefaultValue = QStringLiteral("0,0.00");

namespace {

QList<QStringList> splitRows(const QStringList &rows)
{
    QList<QStringList> cells;
    cells.reserve(rows.size());
    // Plain comma split that keeps empty parts: "a,b,,c" gives "a", "b", "", "c"; a comma inside a
    // value splits it too.
    for (const QString &row : rows)
        cells.append(row.split(QLatin1Char(',')));
    return cells;
}

// "L1309231102.csv" -> "130923": six characters after the first one, cut at the first ".".
QString dateSignature(const QString &sourcePath)
{
    // Only "/" separates folders; with no "/" the whole text is the name. Example
    // "C:/x/L1309231102.csv": name "L1309231102.csv", dot at 11, mid(1, 10) is "1309231102", first
    // six "130923"; a dot at index 0 gives an empty signature.
    const QString name = sourcePath.mid(sourcePath.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString body = dot < 0 ? name.mid(1) : name.mid(1, qMax(0, dot - 1));
    return body.left(6);
}

QString itemValue(const QString &item)
{
    // Text between the first and second "=", trimmed: "Performance = 2" gives "2"; an item without
    // "=" gives an empty value.
    return item.section(QLatin1Char('='), 1, 1).trimmed();
}

} // namespace

ClsXml::ClsXml(QObject *parent)
    : QObject(parent)
    , m_answerKeys(std::make_shared<SqliteAnswerKeySource>())
{
}

ClsXml::~ClsXml() = default;

void ClsXml::setAnswerKeySource(std::shared_ptr<const IAnswerKeySource> source)
{
    // A null source makes answerKeyFor return no rows.
    m_answerKeys = std::move(source);
}

void ClsXml::addNamingComments(QDomDocument doc)
{
    const QStringList comments = {
        QStringLiteral("**************** Naming Convention **********"),
        qName_TG + QStringLiteral(" : Question Name"),
        Question_UUID + QStringLiteral(" : Question Universally Unique Identifier"),
        qResponsePfx_TG + QStringLiteral(" : Response prefix"),
        qStartTime_TG + QStringLiteral(" : Start Time"),
        qStopTime_TG + QStringLiteral(" : Stop Time"),
        qIsSpp_TG + QStringLiteral(" : is self paced polling"),
        qIsAnon_TG + QStringLiteral(" : is Anonymous polling"),
        qType_TG + QStringLiteral(" : Question Type"),
        qSigChar_TG + QStringLiteral(" : Significiant Characters"),
        qIdx_TG + QStringLiteral(" : Question Index (SrNo)"),
        qCorrectAnswer_TG + QStringLiteral(" : Correct answer"),
        qSession_TG + QStringLiteral(" : Session tag"),
        qVoting_TG + QStringLiteral(" : Voting"),
        qFinalAnswer_TG + QStringLiteral(" : Final Response recorded"),
        qFirstResponse_TG + QStringLiteral(" : first response"),
        qClickerId_TG + QStringLiteral(" : Clicker ID"),
        qScore_TG + QStringLiteral(" : Score"),
        qFinalAnswerTime_TG + QStringLiteral(" : Final answer time"),
        qNumberAttempts_TG + QStringLiteral(" : Number of attempts"),
        qTime_TG + QStringLiteral(" : Time"),
        qLoanedTo_TG + QStringLiteral(" : Loaned clicker to"),
        qPoll_TG + QStringLiteral(" : Polling tag name"),
        qPart_TG + QStringLiteral(" : Participation Points"),
        qPerf_TG + QStringLiteral(" : performance points"),
        qMinRep_TG + QStringLiteral(" : Minimum reply"),
        qSessionName_TG + QStringLiteral(" : Session Name"),
        qCorrectAnswerPoints_TG + QStringLiteral(" : Correct answer points"),
        qtScore_TG + QStringLiteral(" : total score across polling questions for the student"),
        qIsDeleted_TG + QStringLiteral(" : flag to indicate whether the quesiton is deleted"),
        qRoot_MinParticipationRequiredSetting_TG
            + QStringLiteral(" : store the Participation Requirement setting as it was selected in "
                             "Tallyo -> Scoring tab"),
        qRoot_isSelfPacedSession_TG + QStringLiteral(" : store information whether the session was an SPP session"),
        qRoot_sppAnswerKeyFilePath_TG
            + QStringLiteral(" : store information about the answer key file used to run this SPP session"),
        qRoot_MiscInfo + QStringLiteral(" : store extra information required for future internal or external use"),
        qAnyResponsePoints + QStringLiteral(" : this tag will be used to store response any choice points"),
        QStringLiteral("File naming convention : for example if the file name is 'L1309231102.xml'"),
        QStringLiteral("L - Indication that this is a session log file the deleted session files will prefix with x"),
        QStringLiteral("13 - Year"),
        QStringLiteral("09 - Month"),
        QStringLiteral("23 - Day"),
        QStringLiteral("11 - Hour"),
        QStringLiteral("02 - Minute"),
        QStringLiteral("******************************************"),
    };
    // DOM objects share their data, so these top-level comments land in the caller's document even
    // though it is passed by value.
    for (const QString &text : comments)
        doc.appendChild(doc.createComment(text));
}

void ClsXml::formatRootNode(QDomElement root, QString &scoring, QString /*correctPoints*/, QString requirement,
                            QString sourcePath, QString sessionUuid, bool selfPaced, QString answerKeyFile,
                            QString extra)
{
    const QString signature = sourcePath.isEmpty() ? QString() : dateSignature(sourcePath);
    root.setAttribute(qRoot_MinParticipationRequiredSetting_TG, requirement.trimmed());
    root.setAttribute(qRoot_isSelfPacedSession_TG, selfPaced ? QStringLiteral("true") : QStringLiteral("false"));
    // The key path is blanked for a session that is not self-paced, which also turns off key
    // lookup in answerKeyFor.
    root.setAttribute(qRoot_sppAnswerKeyFilePath_TG, selfPaced ? answerKeyFile.trimmed() : QString());
    root.setAttribute(qRoot_MiscInfo, extra.trimmed());

    // Example: "Performance=2","Participation=1" sets the performance attribute to "2" and
    // participation to "1"; "Min Correct" and "Scoring" items are skipped, and quotes are removed
    // before matching.
    const QStringList items = scoring.split(QLatin1Char(','));
    for (QString item : items) {
        item = item.remove(QLatin1Char('"')).trimmed();
        if (item.isEmpty())
            continue;
        // Session name, signature and UUID are written only inside the loop, so a scoring text
        // with no non-empty item leaves them off the root.
        root.setAttribute(qSessionName_TG, QString());
        root.setAttribute(qRoot_CreatedDateAndTimeSignature_TG, signature.trimmed());
        root.setAttribute(Session_UUID, sessionUuid);
        if (item.startsWith(QLatin1String("Performance")))
            root.setAttribute(qPerf_TG, itemValue(item));
        else if (item.startsWith(QLatin1String("Participation")))
            root.setAttribute(qPart_TG, itemValue(item));
        else if (item.startsWith(QLatin1String("Min Reply")))
            root.setAttribute(qMinRep_TG, itemValue(item));
        else if (item.startsWith(QLatin1String("Min Correct")) || item.startsWith(QLatin1String("Scoring")))
            continue;
        else
            root.setAttribute(qSessionName_TG, item);
    }
}

QList<QStringList> ClsXml::answerKeyFor(const QDomElement &root) const
{
    const QString keyFile = root.attribute(qRoot_sppAnswerKeyFilePath_TG).trimmed();
    if (keyFile.isEmpty() || !m_answerKeys)
        return {};
    // A missing attribute counts as "false", and "true" matches in any letter case.
    const QString spp = root.attribute(qRoot_isSelfPacedSession_TG, QStringLiteral("false")).toUpper().trimmed();
    if (spp != QLatin1String("TRUE"))
        return {};
    return m_answerKeys->answerKeyRows(keyFile);
}

bool ClsXml::formatPollingAndVotes(QDomDocument doc, QDomElement root, const QStringList &questionRow,
                                   const QString &correctPoints, const QStringList &startRow,
                                   const QStringList &stopRow, const QStringList &correctRow,
                                   const QStringList &responseRows, const QStringList &voterRows, QString path,
                                   QString copyPath, const QString &anyPoints, const QStringList &uuidRow)
{
    // Splits the response and voter rows into cells and hands everything to the SessionRows
    // overload.
    SessionRows rows;
    rows.questionRow = questionRow;
    rows.startRow = startRow;
    rows.stopRow = stopRow;
    rows.correctRow = correctRow;
    rows.uuidRow = uuidRow;
    rows.responseRows = splitRows(responseRows);
    rows.voterRows = splitRows(voterRows);
    rows.correctPoints = correctPoints;
    rows.anyPoints = anyPoints;
    return formatPollingAndVotes(doc, root, rows, path, copyPath);
}

QVector<XmlNode> ClsXml::buildPolls(const QDomElement &root, const SessionRows &rows) const
{
    TYO7_DEBUG() << "any-answer points" << rows.anyPoints << "responses" << rows.responseRows.size()
                 << "voters" << rows.voterRows.size();
    const QList<QStringList> answerKey = answerKeyFor(root);
    // Same tests as answerKeyFor but without the source check, so with a null source the builder
    // is told keyed with an empty key.
    const bool keyed = root.attribute(qRoot_isSelfPacedSession_TG).toUpper().trimmed() == QLatin1String("TRUE")
                       && !root.attribute(qRoot_sppAnswerKeyFilePath_TG).trimmed().isEmpty();
    const QuestionElementBuilder builder(rows, answerKey, keyed);
    QVector<XmlNode> polls;
    // Each question takes six columns starting at column 3, and c < size - 5 keeps c to c + 5 in
    // range; with 15 columns, c is 3 and 9, giving two polls, and fewer than 9 columns give none.
    for (int c = 3; c < rows.questionRow.size() - 5; c += 6)
        polls.append(builder.build(c));
    return polls;
}

bool ClsXml::formatPollingAndVotes(QDomDocument doc, QDomElement root, const SessionRows &rows,
                                   const QString &path, const QString &copyPath)
{
    for (const XmlNode &poll : buildPolls(root, rows))
        root.appendChild(SessionFileWriter::toElement(doc, poll));
    // With no polls and no earlier children nothing is written and the call still succeeds.
    if (!root.hasChildNodes())
        return true;
    return SessionFileWriter::write(SessionFileWriter::text(doc), path, copyPath);
}

bool ClsXml::writePollingAndVotes(const QDomDocument &doc, const QDomElement &root, const SessionRows &rows,
                                  const QString &path, const QString &copyPath)
{
    // Same as the vote overload with no raw votes.
    return writePollingAndVotes(doc, root, rows, {}, path, copyPath);
}

bool ClsXml::writePollingAndVotes(const QDomDocument &doc, const QDomElement &root, const SessionRows &rows,
                                  const QVector<QByteArray> &votes, const QString &path, const QString &copyPath)
{
    // Nodes are built but not added to the DOM; the writer combines them with the root into the
    // file text.
    const QVector<XmlNode> polls = buildPolls(root, rows);
    if (polls.isEmpty() && !root.hasChildNodes())
        return true;
    return SessionFileWriter::write(SessionFileWriter::text(doc, root, polls, votes), path, copyPath);
}
