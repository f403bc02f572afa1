// Edits of scoring rules, response points, correct answers and question marks.
#include "clssession.h"

#include "gradebook/model/sessiontext.h"
#include "gradebook/model/xslttemplates.h"
#include "platform/xmlsafetext.h"
#include "votemodel/sessionfilenames.h"

namespace Names = SessionFileNames;

namespace {

// Response attributes are named with this prefix followed by the response text. Removing the
// prefix from a name gives the response key.
const QString kResponsePrefix = Names::responseAttributePrefix;
// Separates a response's count from its points in stored values, which are written as
// count||points.
const QString kDelimiter = QStringLiteral("||");

// Searches every depth below parent, so it finds rows nested inside a list element. childElements
// below looks at direct children only.
QList<QDomElement> descendants(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> found;
    const QDomNodeList list = parent.elementsByTagName(name);
    for (int i = 0; i < list.size(); ++i)
        found.append(list.at(i).toElement());
    return found;
}

QList<QDomElement> childElements(const QDomElement &parent, const QString &name)
{
    QList<QDomElement> found;
    for (QDomElement child = parent.firstChildElement(name); !child.isNull(); child = child.nextSiblingElement(name))
        found.append(child);
    return found;
}

// The count piece of a count||points value: the first item splitResponseValue returns, or an empty
// string when it returns none.
QString countText(const QString &value)
{
    return SessionText::splitResponseValue(value).value(0);
}

int countOf(const QString &value)
{
    return SessionText::toInteger(countText(value));
}

// Correct answers are matched without regard to case, so a stored "a" matches the correct answer
// "A".
bool containsIgnoringCase(const QStringList &list, const QString &text)
{
    for (const QString &entry : list) {
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Matches the lower-string attribute exactly, so callers pass a key that is already trimmed or
// lowercased. A null element means no such row exists.
QDomElement firstRow(const QDomElement &question, const QString &lowerKey)
{
    for (const QDomElement &row : descendants(question, Names::qResponseRow_TAG)) {
        if (row.attribute(Names::qResponseLowerString_TAG) == lowerKey)
            return row;
    }
    return QDomElement();
}

} // namespace

// Reads a fresh copy of the file, writes the session-wide settings to the root, rewrites every
// question's response points from the new rates, then saves. A negative cap or participation value
// leaves that root attribute as it was.
bool clsSession::setSessionScoring(double correctAnswerPts, double respondingPts, QString requirement,
                                   double participationPts, double cap)
{
    processScoringInfo();
    if (!readXmlFile())
        return false;
    const QLocale &us = SessionText::us();
    rootElement.setAttribute(Names::qMinRep_TG, QString::number(getPartRequirementValue(requirement)));
    if (cap >= 0)
        rootElement.setAttribute(Names::qPerf_TG, SessionText::twoDecimals(cap));
    if (participationPts >= 0)
        rootElement.setAttribute(Names::qPart_TG, SessionText::twoDecimals(participationPts));
    rootElement.setAttribute(Names::qRoot_MinParticipationRequiredSetting_TG, XmlSafeText::clean(requirement));

    // Each response earns respondingPts, plus correctAnswerPts when it is a correct answer. With 2
    // and 1, a correct "A" answered 5 times becomes 5||3.00, and a wrong "B" answered twice
    // becomes 2||1.00.
    for (QDomElement p : descendants(rootElement, Names::qPoll_TG)) {
        p.setAttribute(Names::qAnyResponsePoints, SessionText::twoDecimals(respondingPts));
        const QString type = p.attribute(Names::qType_TG).trimmed().toUpper();
        const QStringList correct = p.attribute(Names::qCorrectAnswer_TG).trimmed().split(QLatin1Char('|'));
        QHash<QString, double> points;
        QHash<QString, int> counts;
        // Non-typed questions keep their responses as prefixed attributes on the question element
        // itself. Typed questions keep them as response rows.
        if (!SessionText::isTypedType(type)) {
            const QDomNamedNodeMap attributes = p.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomAttr attribute = attributes.item(i).toAttr();
                if (!attribute.name().startsWith(Names::qResponsePfx_TG))
                    continue;
                QString key = attribute.name();
                key.remove(kResponsePrefix);
                if (key.trimmed().isEmpty())
                    continue;
                if (!points.contains(key))
                    points.insert(key, respondingPts);
                if (containsIgnoringCase(correct, key))
                    points.insert(key, correctAnswerPts + respondingPts);
                counts.insert(key, countOf(attribute.value()));
            }
            // Every response keeps its count and gets its new points.
            for (auto it = points.cbegin(); it != points.cend(); ++it) {
                p.setAttribute(kResponsePrefix + it.key(), us.toString(counts.value(it.key())) + kDelimiter
                                                               + SessionText::twoDecimals(it.value()));
            }
        } else {
            QStringList order;
            // A negative or unreadable figure setting becomes zero.
            const unsigned int sig = unsigned(qMax(0, SessionText::toInteger(p.attribute(Names::qSigChar_TG))));
            // Rows are deduplicated by lower key. order keeps first-seen order for the rebuilt
            // list, while a later duplicate's count replaces the earlier one.
            for (const QDomElement &row : descendants(p, Names::qResponseRow_TAG)) {
                const QString key = row.attribute(Names::qResponseLowerString_TAG);
                if (key.trimmed().isEmpty())
                    continue;
                if (!points.contains(key)) {
                    // Numeric answers are cut to the question's significant figures before
                    // comparing, so a response with extra digits can still match the stored
                    // correct answer.
                    const QString compared = type == NumericQuestionType ? doSigChanges(SessionText::toNumber(key), sig)
                                                                         : key;
                    const bool isCorrect = containsIgnoringCase(correct, compared);
                    points.insert(key, isCorrect ? correctAnswerPts + respondingPts : respondingPts);
                    order.append(key);
                }
                counts.insert(key, countOf(row.attribute(Names::qResponseCountPoint_TAG)));
            }
            // Every existing list is dropped and a single one is rebuilt, which merges rows spread
            // over several lists. A question with no usable rows ends up with no list.
            for (QDomElement list : childElements(p, Names::qResponseList_TAG))
                p.removeChild(list);
            if (!points.isEmpty()) {
                QDomElement list = domDocument.createElement(Names::qResponseList_TAG);
                for (const QString &key : qAsConst(order)) {
                    QDomElement row = domDocument.createElement(Names::qResponseRow_TAG);
                    row.setAttribute(Names::qResponseLowerString_TAG, key);
                    row.setAttribute(Names::qResponseExactString_TAG, key.toUpper());
                    row.setAttribute(Names::qResponseCountPoint_TAG, us.toString(counts.value(key)) + kDelimiter
                                                                   + SessionText::twoDecimals(points.value(key)));
                    list.appendChild(row);
                }
                p.appendChild(list);
            }
        }
        p.setAttribute(Names::qCorrectAnswerPoints_TG, SessionText::twoDecimals(correctAnswerPts));
    }
    return saveAndRefresh();
}

// Changes one response's points for the first question whose index matches, keeping its count.
// Returns true without saving when the question or response is not found, or when the non-typed
// value is unchanged. Returns false only when the document cannot be obtained or saving fails.
bool clsSession::setResponsePoints(int question, QString response, double points, bool reloadFirst)
{
    if (!(reloadFirst ? readXmlFile() : ensureDocument()))
        return false;
    for (QDomElement p : descendants(rootElement, Names::qPoll_TG)) {
        // A question without an index reads as 9999, so it matches only that number.
        if (SessionText::toPlainInteger(p.attribute(Names::qIdx_TG, QStringLiteral("9999"))) != question)
            continue;
        bool changed = false;
        const QString type = p.attribute(Names::qType_TG).trimmed().toUpper();
        if (!SessionText::isTypedType(type)) {
            const QString name = kResponsePrefix + response.trimmed();
            if (p.hasAttribute(name)) {
                const QString old = p.attribute(name);
                const QString value = countText(old) + kDelimiter + SessionText::twoDecimals(points);
                if (value.trimmed() != old.trimmed()) {
                    p.setAttribute(name, value);
                    changed = true;
                }
            }
        } else {
            QDomElement row = firstRow(p, response.trimmed());
            if (!row.isNull()) {
                const QString count = countText(row.attribute(Names::qResponseCountPoint_TAG));
                row.setAttribute(Names::qResponseCountPoint_TAG, count + kDelimiter + SessionText::twoDecimals(points));
                changed = true;
            }
        }
        return changed ? saveAndRefresh() : true;
    }
    return true;
}

// Full points for a correct answer: the question's correct-answer points plus its any-response
// points. When the question has no any-response points, the session-wide anyResponsePoints is used
// instead; "2.00" and "1.00" give 3.
double clsSession::correctAnswerPointsOf(const QDomElement &question) const
{
    const double anspt =
        SessionText::toNumber(question.attribute(Names::qCorrectAnswerPoints_TG, QStringLiteral("0.00")));
    if (!question.hasAttribute(Names::qAnyResponsePoints))
        return anspt + anyResponsePoints;
    return anspt + SessionText::toNumber(question.attribute(Names::qAnyResponsePoints));
}

// Replaces a question's correct answers and saves the file. Answers that are no longer correct
// drop back to the any-response points, and new ones get the full correct points. An unchanged
// answer set returns true without saving.
bool clsSession::setCorrectAnswer(int question, QMap<QString, double> answers, bool reloadFirst)
{
    if (!(reloadFirst ? readXmlFile() : ensureDocument()))
        return false;
    QString text;
    // QMap iterates in key order, so answers B and A are stored as "A|B" whatever order the caller
    // used.
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        const QString answer = XmlSafeText::clean(it.key().trimmed());
        text = text.trimmed().isEmpty() ? answer : text + QLatin1Char('|') + answer;
    }
    for (QDomElement p : descendants(rootElement, Names::qPoll_TG)) {
        if (SessionText::toPlainInteger(p.attribute(Names::qIdx_TG)) != question)
            continue;
        const double correctPoints = correctAnswerPointsOf(p);
        const QString stored = p.attribute(Names::qCorrectAnswer_TG);
        // The comparison ignores case, so changing only the case of an answer is not saved.
        if (stored.trimmed().toUpper() == text.trimmed().toUpper())
            return true;
        const QString type = p.attribute(Names::qType_TG, QStringLiteral("MC")).trimmed().toUpper();
        const bool typed = SessionText::isTypedType(type);
        const QString anyText = p.attribute(Names::qAnyResponsePoints, QStringLiteral("0.00"));
        const QStringList oldAnswers = stored.split(QLatin1Char('|'));
        for (const QString &old : oldAnswers) {
            // The contains check is exact and untrimmed, so an old answer that differs from a kept
            // one in case or spaces is still reset here.
            if (old.trimmed().isEmpty() || answers.contains(old))
                continue;
            const QString key = old.trimmed().toLower();
            if (typed) {
                QDomElement row = firstRow(p, key);
                const QString value = row.attribute(Names::qResponseCountPoint_TAG);
                if (!row.isNull() && countOf(value) > 0)
                    row.setAttribute(Names::qResponseCountPoint_TAG, countText(value) + kDelimiter + anyText);
                continue;
            }
            const QString name = kResponsePrefix + key;
            if (!p.hasAttribute(name))
                continue;
            const QString value = p.attribute(name);
            // Multiple-choice responses keep their attribute even with no votes. For other
            // non-typed types, an unvoted former answer is removed.
            if (countOf(value) > 0 || type == MultipleChoiceQuestionType)
                p.setAttribute(name, countText(value) + kDelimiter + anyText);
            else
                p.removeAttribute(name);
        }
        // Leaves only the answers that were not correct before, so answers that stay correct keep
        // their existing points.
        for (const QString &old : oldAnswers)
            answers.remove(old);
        if (typed) {
            // Typed questions also carry the answers as an uppercase list of rows, rebuilt here
            // from the joined text.
            for (QDomElement list : childElements(p, Names::qCorrectAnswerList_TG))
                p.removeChild(list);
            const QString upper = text.trimmed().toUpper();
            if (!upper.isEmpty()) {
                QDomElement list = domDocument.createElement(Names::qCorrectAnswerList_TG);
                for (const QString &part : upper.split(QLatin1Char('|'))) {
                    QDomElement row = domDocument.createElement(Names::qCorrectAnswerRow_TG);
                    row.setAttribute(Names::qCorrectAnswer_TG, part);
                    list.appendChild(row);
                }
                p.appendChild(list);
            }
        }
        p.setAttribute(Names::qCorrectAnswer_TG, text.trimmed());
        const QString pointsText = SessionText::twoDecimals(correctPoints);
        for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
            const QString key = it.key().trimmed().toLower();
            if (typed) {
                QDomElement row = firstRow(p, key);
                if (!row.isNull())
                    row.setAttribute(Names::qResponseCountPoint_TAG,
                                     countText(row.attribute(Names::qResponseCountPoint_TAG)) + kDelimiter
                                         + pointsText);
                continue;
            }
            const QString name = kResponsePrefix + key;
            // A new correct answer that nobody gave is still written, with a count of 0.
            const QString count = p.hasAttribute(name) ? countText(p.attribute(name)) : QStringLiteral("0");
            p.setAttribute(name, count + kDelimiter + pointsText);
        }
        return saveAndRefresh();
    }
    return true;
}

// Sets the deleted mark on the question numbered question in the file at path. It runs
// MarkQuestion.xslt over the file's whole text, then passes the result through the
// XSLT_For_RecalcMinrep template. Any flag other than Y, in any case, marks N. A failed read or
// transform returns false before anything is saved.
bool clsSession::MarkQuestionForDelete(QString path, int question, QString flag)
{
    const QString mark = flag.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                                   : QStringLiteral("N");
    // An XPath to the question under the session element whose index attribute equals question.
    const QString pattern = QStringLiteral("%1/%2[@%3='%4']")
                                .arg(Names::qSession_TG, Names::qPoll_TG, Names::qIdx_TG, QString::number(question));
    const QString marking = XsltTemplates::GetXSLT_For(QStringLiteral("MarkQuestion.xslt")).arg(pattern, mark);
    QString text;
    if (!readWholeForEdit(path, text))
        return false;
    QString marked;
    if (!applyTemplateForEdit(marking, text, path, marked))
        return false;
    return helper_ApplyBufsAndSave(XsltTemplates::GetXSLT_For22(QStringLiteral("XSLT_For_RecalcMinrep")), marked,
                                   path);
}

bool clsSession::deleteQuestion(int question)
{
    // processScoringInfo runs even when the write failed, and the write's result is what is
    // returned.
    const bool written = MarkQuestionForDelete(sessionFileName, question, QStringLiteral("Y"));
    processScoringInfo();
    return written;
}

bool clsSession::undeleteQuestion(int question)
{
    const bool written = MarkQuestionForDelete(sessionFileName, question, QStringLiteral("N"));
    processScoringInfo();
    return written;
}
