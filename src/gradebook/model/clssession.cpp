// The scored session record: construction, loading, release and saving.
#include "clssession.h"

#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/widecharacterreferences.h"
#include "gradebook/model/xmlfilehandler.h"
#include "gradebook/model/xmltextencoding.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

const QString clsSession::student_Score = QStringLiteral("totalScore");
const QString clsSession::student_PartPoints = QStringLiteral("PartPoints");
const QString clsSession::student_ResponseCount = QStringLiteral("responseCount");
const QString clsSession::student_PerfPoints = QStringLiteral("PerfPoints");
const QString clsSession::question_isAnonymous = QStringLiteral("isAnonymous");
const QString clsSession::question_StopTime = QStringLiteral("StopTime");
const QString clsSession::question_Type = QStringLiteral("Type");
const QString clsSession::question_qType = QStringLiteral("qType");
const QString clsSession::question_qUuid = QStringLiteral("quuid");
const QString clsSession::question_isSelfPaced = QStringLiteral("isSelfPaced");
const QString clsSession::question_SigDigits = QStringLiteral("SigDigits");
const QString clsSession::question_Name = QStringLiteral("Name");
const QString clsSession::question_StartTime = QStringLiteral("StartTime");
const QString clsSession::question_isDeleted = QStringLiteral("isDeleted");
const QString clsSession::question_CorrectAnswerPoints = QStringLiteral("CorrectAnswerPoints");
const QString clsSession::question_CorrectAnswer = QStringLiteral("CorrectAnswer");
const QString clsSession::question_chartImage = QStringLiteral("chartImage");
const QString clsSession::question_desktopImage = QStringLiteral("desktopImage");
const QString clsSession::question_responseCount = QStringLiteral("ResponseCount");
const QString clsSession::question_correctResponseCount = QStringLiteral("CorrectResponseCount");
const QString clsSession::question_inCorrectResponseCount = QStringLiteral("InCorrectResponseCount");
const QString clsSession::question_totalParticipants = QStringLiteral("TotalParticipants");
const QString clsSession::question_average = QStringLiteral("Average");
const QString clsSession::question_percentage = QStringLiteral("Percentage");
const QString clsSession::question_pointsPossible = QStringLiteral("PointsPossible");
const QString clsSession::question_notResponded = QStringLiteral("Not Responded");
const QString clsSession::responses_VoteCount = QStringLiteral("VoteCount");
const QString clsSession::responses_Percentage = QStringLiteral("Percentage");
const QString clsSession::responses_Points = QStringLiteral("Points");
const QString clsSession::voting_Vote_Anonymous_DefaultValue = QStringLiteral("%AP%");
const QString clsSession::reports_Anonymous_Response_Mask = QStringLiteral("-NA-");
const QString clsSession::MultipleChoiceQuestionType = QStringLiteral("MC");
const QString clsSession::NumericQuestionType = QStringLiteral("NU");
const QString clsSession::AlphaNumericQuestionType = QStringLiteral("AN");
const QString clsSession::AlphaNumericQuizQuestionType = QStringLiteral("AN_QUIZ");
const QString clsSession::LongAnswerQuestionType = QStringLiteral("LA");

namespace {

// The declaration as the reader read it: an internal subset is what stands
// between its first "[" outside a quoted literal and its last "]".
bool holdsInternalSubset(const QStringRef &declaration)
{
    QChar quote;
    for (int i = 0; i < declaration.size(); ++i) {
        const QChar c = declaration.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            const int close = declaration.lastIndexOf(QLatin1Char(']'));
            return close > i && !declaration.mid(i + 1, close - i - 1).trimmed().isEmpty();
        }
    }
    return false;
}

// QDom keeps a document type declaration's name and identifiers but not its
// internal subset: written back from it, a document loses the text of the
// entities declared there and the default and fixed attribute values, which
// every reader gave the elements that leave those attributes out. QDom also
// reads past declarations the streaming reader stops at (a "<" in a system
// literal), where the gradebook and the template edits see no session at
// all. Returns why an edit cannot keep the document; empty when it can.
QString internalSubsetLoss(const QString &text)
{
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty())
                return QStringLiteral("it declares entities an edit cannot keep");
            if (holdsInternalSubset(reader.text()))
                return QStringLiteral("its document type declaration holds declarations an edit cannot keep");
            return QString();
        case QXmlStreamReader::StartElement:
            return QString();
        default:
            break;
        }
    }
    if (reader.hasError())
        return QStringLiteral("what comes before its first element cannot be read (%1)").arg(reader.errorString());
    return QString();
}

} // namespace

clsSession::clsSession(int sessionNumber, QString sessionFileName, QString classFolderPath, QString fileName,
                       QObject *parent)
    : clsSession(sessionNumber, std::move(sessionFileName), std::move(classFolderPath), std::move(fileName),
                 VoteTables::Kept, parent)
{
}

clsSession::clsSession(int sessionNumber, QString sessionFileName, QString classFolderPath, QString fileName,
                       VoteTables voteTables, QObject *parent)
    : QObject(parent)
    , sessionFileName(std::move(sessionFileName))
    , classFolderPath(std::move(classFolderPath))
    , fileName(std::move(fileName))
    , m_sessionNumber(sessionNumber)
    , m_keepVoteTables(voteTables == VoteTables::Kept)
{
    initVariables();
    sessionName = defaultSessionName();
    // The scoring pass reads the file once for the scores and the question
    // tables; the document itself is parsed only when an edit needs it.
    processScoringInfo();
}

clsSession::~clsSession() = default;

void clsSession::initVariables()
{
    studentScores.clear();
    questionParams.clear();
    votesByQuestion.clear();
    questionDetails.clear();
    loanClickers.clear();
    studentLoanClickers.clear();
    sessionClickers.clear();
    responseCountByQuestion.clear();
    studentVotes.clear();
    pointsByQuestion.clear();
    participationPoints = 0.0;
    performancePointsPossible = 0.0;
    correctAnswerPoints = 0.0;
    averageScore = 0.0;
    averagePerformanceScore = 0.0;
    averageParticipationScore = 0.0;
    capSessionPoints = 0.0;
    minimumResponsesRequired = 0;
    totalScoreSum = 0.0;
    performanceScoreSum = 0.0;
    participationScoreSum = 0.0;
    performancePercentage = 0.0;
    participationPercentage = 0.0;
    partPointsSum = 0.0;
    perfPointsSum = 0.0;
    anyResponsePoints = 0.0;
    sessionDateText.clear();
    sessionTimeText.clear();
}

bool clsSession::readXmlFile()
{
    QString text;
    QString why;
    const bool textRead = XmlFileHandler::ReadWholeFileToString(sessionFileName, text, &why);
    if (!textRead)
        logWriteFailure(sessionFileName,
                        QStringLiteral("the file could not be read whole as text (%1), so it is left as it is").arg(why));
    const bool referencesKept = textRead && WideCharacterReferences::decode(text);
    if (textRead && !referencesKept)
        logWriteFailure(sessionFileName,
                        QStringLiteral("it holds a character reference an edit cannot keep, so it is left as it is"));
    const QString subsetLoss = referencesKept ? internalSubsetLoss(text) : QString();
    const bool carried = referencesKept && subsetLoss.isEmpty();
    if (referencesKept && !carried)
        logWriteFailure(sessionFileName, subsetLoss + QStringLiteral(", so it is left as it is"));
    QDomDocument parsed;
    m_readWhole = carried && parsed.setContent(text);
    if (m_readWhole) {
        domDocument = parsed;
    } else {
        // Scoring shows what the streaming reader got; the document stays
        // empty so that no edit can write a cut-short file back.
        domDocument = QDomDocument();
        if (carried)
            TYO7_DEBUG() << "clsSession: the session file does not parse whole:" << sessionFileName;
    }
    rootElement = domDocument.documentElement();
    return m_readWhole;
}

bool clsSession::ensureDocument()
{
    if (!domDocument.isNull() && m_readWhole && !domDocument.documentElement().isNull()) {
        rootElement = domDocument.documentElement();
        return true;
    }
    return readXmlFile();
}

void clsSession::releaseSessionDataMemoryResource()
{
    domDocument = QDomDocument();
    rootElement = QDomElement();
}

void clsSession::setSessionFileName(QString classFolder)
{
    sessionFileName = classFolder + QStringLiteral("/SessionData/") + fileName;
}

QString clsSession::rootAttribute(QLatin1String name, const QString &fallback) const
{
    return SessionFileContent::readRootAttributes(sessionFileName).value(name, fallback);
}

void clsSession::logWriteFailure(const QString &path, const QString &why) const
{
    errorMessageHandler(QtWarningMsg, QMessageLogContext(),
                        QStringLiteral("clsSession: the session file %1 could not be written: %2").arg(path, why));
}

bool clsSession::saveXmlFile(QString text, QString path)
{
    QByteArray bytes;
    QString why;
    if (!XmlTextEncoding::encode(text, bytes, &why)) {
        logWriteFailure(path, why + QStringLiteral(", so it is left as it is"));
        return false;
    }
    const AtomicFileWriter::Result written = AtomicFileWriter::write(path, bytes);
    if (!written)
        logWriteFailure(path, written.errorString);
    return written.ok;
}

bool clsSession::saveXmlFile(QString path)
{
    if (domDocument.isNull() || !m_readWhole) {
        logWriteFailure(path, QStringLiteral("the file was not read whole, so it is left as it is"));
        return false;
    }
    return saveXmlFile(domDocument.toString(1), path);
}

bool clsSession::readWholeForEdit(const QString &path, QString &text) const
{
    QString why;
    if (XmlFileHandler::ReadWholeFileToString(path, text, &why))
        return true;
    logWriteFailure(path, QStringLiteral("the file could not be read whole as text (%1), so it is left as it is").arg(why));
    return false;
}

// The engine would read a damaged file itself and decode it with replacement
// characters; it gets only text that was read whole.
bool clsSession::helper_ApplyAndSave(QString xslt, QString path)
{
    QString text;
    if (!readWholeForEdit(path, text))
        return false;
    return helper_ApplyBufsAndSave(xslt, text, path);
}

bool clsSession::helper_ApplyBufsAndSave(QString xslt, QString xml, QString path)
{
    QString out;
    if (!applyTemplateForEdit(xslt, xml, path, out))
        return false;
    return saveXmlFile(out, path);
}

// The engine writes what it cannot encode (half of a character, say) as a
// "?" wherever its buffer ends, in markup too. Written as it is, the
// gradebook would read the session only up to there and refuse every later
// edit of it, the one that would undo this one included.
bool clsSession::applyTemplateForEdit(const QString &xslt, const QString &xml, const QString &path, QString &out,
                                      const QMap<QString, QString> &parameters) const
{
    if (XmlFileHandler::applyTemplate_xsl_xml_FromStrings(xslt, xml, out, parameters) != 0)
        return false;
    QXmlStreamReader reader(out);
    bool rootRead = false;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            rootRead = true;
    }
    if (rootRead && !reader.hasError())
        return true;
    const QString why = reader.hasError()
                            ? QStringLiteral("%1 at line %2, column %3")
                                  .arg(reader.errorString())
                                  .arg(reader.lineNumber())
                                  .arg(reader.columnNumber())
                            : QStringLiteral("it holds no element");
    logWriteFailure(path, QStringLiteral("the edit's output cannot be read (%1), so it is left as it is").arg(why));
    return false;
}

bool clsSession::saveAndRefresh()
{
    const bool saved = saveXmlFile(sessionFileName);
    // An edit that did not reach the file must not ride along with the next
    // one: the document is read again from the file when it is next needed.
    if (!saved)
        releaseSessionDataMemoryResource();
    processScoringInfo();
    return saved;
}

void clsSession::refresh()
{
    processScoringInfo();
}

void clsSession::writeToLogFile(QString text)
{
    myMessageHandler(QtDebugMsg, QMessageLogContext(), QStringLiteral("clsSession: ") + text.trimmed());
}
