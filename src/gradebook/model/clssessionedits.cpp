// Edits of whole votes and files, and the significant-characters edits.
#include "clssession.h"

#include "gradebook/model/sessionfilecontent.h"
#include "gradebook/model/sessiontext.h"
#include "gradebook/model/xmlfilehandler.h"
#include "gradebook/model/xslttemplates.h"
#include "platform/loghandlers.h"
#include "votemodel/sessionfilenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Names = SessionFileNames;

namespace {

// Collects every descendant element with the tag name into a list taken before any change, so
// callers can remove or edit elements while walking it without the live node list shifting under
// them.
QList<QDomElement> elementsNamed(const QDomNode &parent, const QString &name)
{
    QList<QDomElement> found;
    // A document node converts to a null element, so that case searches the whole document; an
    // element searches only below itself.
    const QDomNodeList list = parent.toElement().isNull() ? parent.toDocument().elementsByTagName(name)
                                                          : parent.toElement().elementsByTagName(name);
    found.reserve(list.size());
    for (int i = 0; i < list.size(); ++i)
        found.append(list.at(i).toElement());
    return found;
}

} // namespace

bool clsSession::deleteSession()
{
    const QFileInfo info(sessionFileName);
    // The target is in the same folder with "x" in front of the file name, for example "/c/S1.xml"
    // becomes "/c/xS1.xml".
    const QString target = info.absolutePath() + QStringLiteral("/x") + info.fileName();
    // rename() replaces an older "x" file in one step, so neither copy can
    // be lost half-way.
    if (std::rename(QFile::encodeName(info.absoluteFilePath()).constData(), QFile::encodeName(target).constData())
        != 0) {
        // The system's reason goes to the log, and the session file keeps its own name.
        logWriteFailure(sessionFileName, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

bool clsSession::removeClicker(QString clickerId)
{
    clickerId.remove(QLatin1Char('#'));
    QString first;
    QString second;
    // After the '#' marks are removed, an ID longer than 8 characters is matched only as "#" plus
    // the ID. A shorter one is matched in both its normalized and denormalized forms. Both forms
    // are compared trimmed and upper-cased.
    if (clickerId.size() > 8) {
        first = second = QLatin1Char('#') + clickerId;
    } else {
        first = normalizeClicker(clickerId);
        second = deNormalizeClickerID(clickerId);
    }
    first = first.trimmed().toUpper();
    second = second.trimmed().toUpper();
    // When the file is not read whole, nothing is written. The tables are scored again from the
    // file so they still match it, and the call returns false.
    if (!readXmlFile()) {
        processScoringInfo();
        return false;
    }
    for (const QDomElement &question : elementsNamed(domDocument, Names::qPoll_TG)) {
        for (QDomElement vote : elementsNamed(question, Names::qVoting_TG)) {
            const QString id = vote.attribute(Names::qClickerId_TG).trimmed().toUpper();
            // Every vote of either form goes, in every question, not only the first match.
            if (id == first || id == second)
                vote.parentNode().removeChild(vote);
        }
    }
    return saveAndRefresh();
}

bool clsSession::removeClicker(QString path, QString clickerId, QString secondId)
{
    // This edit works on the file text at path, not on the loaded document. It writes only when
    // the stylesheet output parses to its end, and it does not score the session again.
    QString text;
    if (!readWholeForEdit(path, text))
        return false;
    QString out;
    const XmlFileHandler::Parameters ids{{QStringLiteral("firstId"), clickerId},
                                         {QStringLiteral("secondId"), secondId}};
    if (!applyTemplateForEdit(XsltTemplates::GetXSLT_For22(QStringLiteral("RemoveClickerQuestion.xslt")), text, path,
                              out, ids))
        return false;
    return saveXmlFile(out, path);
}

// Every loan mark of the student goes, not only the first per question; an
// empty student ID matches no vote.
bool clsSession::removeStudentLoanInfo(QString studentId)
{
    return removeStudentLoanInfo(studentId, QString());
}

bool clsSession::removeStudentLoanInfo(QString studentId, QString remoteId)
{
    const QString wanted = studentId.trimmed().toUpper();
    // An empty remote ID means votes of any remote. Otherwise both sides go through
    // normalizeClicker before they are compared.
    const QString remote = remoteId.trimmed().isEmpty() ? QString() : normalizeClicker(remoteId.trimmed().toUpper());
    if (wanted.isEmpty())
        return true;
    if (!readXmlFile()) {
        processScoringInfo();
        return false;
    }
    bool changed = false;
    for (const QDomElement &question : elementsNamed(domDocument, Names::qPoll_TG)) {
        for (QDomElement vote : elementsNamed(question, Names::qVoting_TG)) {
            if (vote.attribute(Names::qLoanedTo_TG).trimmed().toUpper() != wanted)
                continue;
            if (!remote.isEmpty()
                && normalizeClicker(vote.attribute(Names::qClickerId_TG).trimmed().toUpper()) != remote)
                continue;
            vote.setAttribute(Names::qLoanedTo_TG, QString());
            changed = true;
        }
    }
    // When no vote carried the mark, the file is left untouched and the call counts as done.
    if (!changed)
        return true;
    return saveAndRefresh();
}

int clsSession::getSigCharacters(int questionIndex)
{
    // Reads the file afresh rather than using domDocument. With no matching question the result is
    // 16. When several questions share the index, the last one wins.
    SessionFileContent content;
    content.read(sessionFileName);
    int result = 16;
    for (const SessionQuestionContent &question : qAsConst(content.questions)) {
        const SessionAttributes &p = question.attributes;
        // A question with no index counts as 9999, so it matches only that index.
        if (SessionText::toPlainInteger(p.value(Names::qIdx_TG, QStringLiteral("9999"))) != questionIndex)
            continue;
        const QString type = p.value(Names::qType_TG, QStringLiteral("MC")).toUpper();
        if (type == NumericQuestionType)
            result = SessionText::toPlainInteger(p.value(Names::qSigChar_TG, QStringLiteral("8")));
        else if (SessionText::isShortAnswerType(type))
            result = SessionText::toPlainInteger(p.value(Names::qSigChar_TG, QStringLiteral("16")));
    }
    return result;
}

// Handles only the first numeric question with that index. It returns true without writing when
// the stored figures already equal the request.
bool clsSession::setSigCharacters(unsigned int questionIndex, unsigned int figures)
{
    if (!readXmlFile())
        return false;
    for (QDomElement p : elementsNamed(domDocument, Names::qPoll_TG)) {
        if (SessionText::toPlainInteger(p.attribute(Names::qIdx_TG, QStringLiteral("9999"))) != int(questionIndex))
            continue;
        if (p.attribute(Names::qType_TG, QStringLiteral("MC")).toUpper() != NumericQuestionType)
            continue;
        if (p.attribute(Names::qSigChar_TG).trimmed().toUInt() == figures)
            return true;
        // A count outside 1 to 8 leaves the stored figures as they are. The response list is still
        // rebuilt with them.
        if (figures >= 1 && figures <= 8)
            p.setAttribute(Names::qSigChar_TG, QString::number(figures));
        // Old response lists go so that the rows are rebuilt from the votes, cut to the current
        // figures.
        for (QDomElement list : elementsNamed(p, Names::qResponseList_TAG))
            p.removeChild(list);
        const unsigned int sig = p.attribute(Names::qSigChar_TG, QStringLiteral("8")).trimmed().toUInt();
        QMap<QString, int> counts;
        for (const QDomElement &vote : elementsNamed(p, Names::qVoting_TG))
            counts[doSigChanges(SessionText::toNumber(vote.attribute(Names::qFinalAnswer_TG)), sig)] += 1;
        const QStringList correct = p.attribute(Names::qCorrectAnswer_TG).split(QLatin1Char('|'));
        const double anypt = SessionText::toNumber(p.attribute(Names::qAnyResponsePoints));
        const double anspt = SessionText::toNumber(p.attribute(Names::qCorrectAnswerPoints_TG));
        if (!counts.isEmpty()) {
            QDomElement list = domDocument.createElement(Names::qResponseList_TAG);
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                QDomElement row = domDocument.createElement(Names::qResponseRow_TAG);
                // A row earns the any-response points, plus the correct-answer points when its key
                // is among the correct answers. For example, with 1 and 4 points and "3.1"
                // correct, the row stores "2||5".
                const double points = anypt + (correct.contains(it.key()) ? anspt : 0.0);
                row.setAttribute(Names::qResponseLowerString_TAG, it.key());
                row.setAttribute(Names::qResponseExactString_TAG, it.key().toUpper());
                row.setAttribute(Names::qResponseCountPoint_TAG,
                                 QString::number(it.value()) + QStringLiteral("||") + QString::number(points, 'g', 6));
                list.appendChild(row);
            }
            p.appendChild(list);
        }
        const QString cans = p.attribute(Names::qCorrectAnswer_TG);
        if (!cans.trimmed().isEmpty()) {
            QStringList unique;
            // Repeated correct answers are dropped and the first order is kept, so "3.1|3.1|2"
            // becomes "3.1|2".
            for (const QString &entry : cans.split(QLatin1Char('|'))) {
                if (!unique.contains(entry))
                    unique.append(entry);
            }
            const QString joined = unique.join(QLatin1Char('|'));
            if (!joined.isEmpty())
                p.setAttribute(Names::qCorrectAnswer_TG, joined);
        }
        if (counts.isEmpty())
            return true;
        return saveAndRefresh();
    }
    // No numeric question with that index: nothing changes, and the call reports success.
    return true;
}

bool clsSession::setSigCharactersForAN(QString path, unsigned int questionIndex, unsigned int characters)
{
    if (path.trimmed().isEmpty())
        path = sessionFileName;
    // The template's two placeholders are filled with the question index and then the character
    // count.
    const QString xslt = XsltTemplates::GetXSLT_For22(QStringLiteral("XSLT_For_SignificantCharacters"))
                             .arg(QString::number(questionIndex), QString::number(characters));
    const bool saved = helper_ApplyAndSave(xslt, path);
    // The session's own file is scored again even when path named another file or the save failed.
    processScoringInfo();
    return saved;
}
