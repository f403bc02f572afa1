// Edits of scoring rules, response points, correct answers and question marks.
#include "clssession.h"

#include "gradebook/model/sessiontext.h"
#include "gradebook/model/xmlfilehandler.h"
#include "gradebook/model/xslttemplates.h"
#include "platform/xmlsafetext.h"

namespace {

const QString kResponsePrefix = QStringLiteral("resp_");
const QString kDelimiter = QStringLiteral("||");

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

QString countText(const QString &value)
{
    return SessionText::splitResponseValue(value).value(0);
}

int countOf(const QString &value)
{
    return SessionText::toInteger(countText(value));
}

bool containsIgnoringCase(const QStringList &list, const QString &text)
{
    for (const QString &entry : list) {
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QDomElement firstRow(const QDomElement &question, const QString &lowerKey)
{
    for (const QDomElement &row : descendants(question, QStringLiteral("respR"))) {
        if (row.attribute(QStringLiteral("respLS")) == lowerKey)
            return row;
    }
    return QDomElement();
}

} // namespace

bool clsSession::setSessionScoring(double correctAnswerPts, double respondingPts, QString requirement,
                                   double participationPts, double cap)
{
    processScoringInfo();
    if (!readXmlFile())
        return false;
    const QLocale &us = SessionText::us();
    rootElement.setAttribute(QStringLiteral("minrep"), QString::number(getPartRequirementValue(requirement)));
    if (cap >= 0)
        rootElement.setAttribute(QStringLiteral("perf"), SessionText::twoDecimals(cap));
    if (participationPts >= 0)
        rootElement.setAttribute(QStringLiteral("part"), SessionText::twoDecimals(participationPts));
    rootElement.setAttribute(QStringLiteral("MinPart_S"), XmlSafeText::clean(requirement));

    for (QDomElement p : descendants(rootElement, QStringLiteral("p"))) {
        p.setAttribute(QStringLiteral("anypt"), SessionText::twoDecimals(respondingPts));
        const QString type = p.attribute(QStringLiteral("qType")).trimmed().toUpper();
        const QStringList correct = p.attribute(QStringLiteral("cans")).trimmed().split(QLatin1Char('|'));
        QHash<QString, double> points;
        QHash<QString, int> counts;
        if (!SessionText::isTypedType(type)) {
            const QDomNamedNodeMap attributes = p.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomAttr attribute = attributes.item(i).toAttr();
                if (!attribute.name().startsWith(QLatin1String("resp")))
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
            for (auto it = points.cbegin(); it != points.cend(); ++it) {
                p.setAttribute(kResponsePrefix + it.key(), us.toString(counts.value(it.key())) + kDelimiter
                                                               + SessionText::twoDecimals(it.value()));
            }
        } else {
            QStringList order;
            const unsigned int sig = unsigned(qMax(0, SessionText::toInteger(p.attribute(QStringLiteral("sig")))));
            for (const QDomElement &row : descendants(p, QStringLiteral("respR"))) {
                const QString key = row.attribute(QStringLiteral("respLS"));
                if (key.trimmed().isEmpty())
                    continue;
                if (!points.contains(key)) {
                    const QString compared = type == NumericQuestionType ? doSigChanges(SessionText::toNumber(key), sig)
                                                                         : key;
                    const bool isCorrect = containsIgnoringCase(correct, compared);
                    points.insert(key, isCorrect ? correctAnswerPts + respondingPts : respondingPts);
                    order.append(key);
                }
                counts.insert(key, countOf(row.attribute(QStringLiteral("respCP"))));
            }
            for (QDomElement list : childElements(p, QStringLiteral("respLs")))
                p.removeChild(list);
            if (!points.isEmpty()) {
                QDomElement list = domDocument.createElement(QStringLiteral("respLs"));
                for (const QString &key : qAsConst(order)) {
                    QDomElement row = domDocument.createElement(QStringLiteral("respR"));
                    row.setAttribute(QStringLiteral("respLS"), key);
                    row.setAttribute(QStringLiteral("respS"), key.toUpper());
                    row.setAttribute(QStringLiteral("respCP"), us.toString(counts.value(key)) + kDelimiter
                                                                   + SessionText::twoDecimals(points.value(key)));
                    list.appendChild(row);
                }
                p.appendChild(list);
            }
        }
        p.setAttribute(QStringLiteral("anspt"), SessionText::twoDecimals(correctAnswerPts));
    }
    return saveAndRefresh();
}

bool clsSession::setResponsePoints(int question, QString response, double points, bool reloadFirst)
{
    if (!(reloadFirst ? readXmlFile() : ensureDocument()))
        return false;
    for (QDomElement p : descendants(rootElement, QStringLiteral("p"))) {
        if (SessionText::toPlainInteger(p.attribute(QStringLiteral("idx"), QStringLiteral("9999"))) != question)
            continue;
        bool changed = false;
        const QString type = p.attribute(QStringLiteral("qType")).trimmed().toUpper();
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
                row.setAttribute(QStringLiteral("respCP"), countText(row.attribute(QStringLiteral("respCP"))) + kDelimiter
                                                               + SessionText::twoDecimals(points));
                changed = true;
            }
        }
        return changed ? saveAndRefresh() : true;
    }
    return true;
}

double clsSession::correctAnswerPointsOf(const QDomElement &question) const
{
    const double anspt = SessionText::toNumber(question.attribute(QStringLiteral("anspt"), QStringLiteral("0.00")));
    if (!question.hasAttribute(QStringLiteral("anypt")))
        return anspt + anyResponsePoints;
    return anspt + SessionText::toNumber(question.attribute(QStringLiteral("anypt")));
}

bool clsSession::setCorrectAnswer(int question, QMap<QString, double> answers, bool reloadFirst)
{
    if (!(reloadFirst ? readXmlFile() : ensureDocument()))
        return false;
    QString text;
    for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
        const QString answer = XmlSafeText::clean(it.key().trimmed());
        text = text.trimmed().isEmpty() ? answer : text + QLatin1Char('|') + answer;
    }
    for (QDomElement p : descendants(rootElement, QStringLiteral("p"))) {
        if (SessionText::toPlainInteger(p.attribute(QStringLiteral("idx"))) != question)
            continue;
        const double correctPoints = correctAnswerPointsOf(p);
        const QString stored = p.attribute(QStringLiteral("cans"));
        if (stored.trimmed().toUpper() == text.trimmed().toUpper())
            return true;
        const QString type = p.attribute(QStringLiteral("qType"), QStringLiteral("MC")).trimmed().toUpper();
        const bool typed = SessionText::isTypedType(type);
        const QString anyText = p.attribute(QStringLiteral("anypt"), QStringLiteral("0.00"));
        const QStringList oldAnswers = stored.split(QLatin1Char('|'));
        for (const QString &old : oldAnswers) {
            if (old.trimmed().isEmpty() || answers.contains(old))
                continue;
            const QString key = old.trimmed().toLower();
            if (typed) {
                QDomElement row = firstRow(p, key);
                const QString value = row.attribute(QStringLiteral("respCP"));
                if (!row.isNull() && countOf(value) > 0)
                    row.setAttribute(QStringLiteral("respCP"), countText(value) + kDelimiter + anyText);
                continue;
            }
            const QString name = kResponsePrefix + key;
            if (!p.hasAttribute(name))
                continue;
            const QString value = p.attribute(name);
            if (countOf(value) > 0 || type == MultipleChoiceQuestionType)
                p.setAttribute(name, countText(value) + kDelimiter + anyText);
            else
                p.removeAttribute(name);
        }
        for (const QString &old : oldAnswers)
            answers.remove(old);
        if (typed) {
            for (QDomElement list : childElements(p, QStringLiteral("cansLs")))
                p.removeChild(list);
            const QString upper = text.trimmed().toUpper();
            if (!upper.isEmpty()) {
                QDomElement list = domDocument.createElement(QStringLiteral("cansLs"));
                for (const QString &part : upper.split(QLatin1Char('|'))) {
                    QDomElement row = domDocument.createElement(QStringLiteral("cansR"));
                    row.setAttribute(QStringLiteral("cans"), part);
                    list.appendChild(row);
                }
                p.appendChild(list);
            }
        }
        p.setAttribute(QStringLiteral("cans"), text.trimmed());
        const QString pointsText = SessionText::twoDecimals(correctPoints);
        for (auto it = answers.cbegin(); it != answers.cend(); ++it) {
            const QString key = it.key().trimmed().toLower();
            if (typed) {
                QDomElement row = firstRow(p, key);
                if (!row.isNull())
                    row.setAttribute(QStringLiteral("respCP"),
                                     countText(row.attribute(QStringLiteral("respCP"))) + kDelimiter + pointsText);
                continue;
            }
            const QString name = kResponsePrefix + key;
            const QString count = p.hasAttribute(name) ? countText(p.attribute(name)) : QStringLiteral("0");
            p.setAttribute(name, count + kDelimiter + pointsText);
        }
        return saveAndRefresh();
    }
    return true;
}

bool clsSession::MarkQuestionForDelete(QString path, int question, QString flag)
{
    const QString mark = flag.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                                   : QStringLiteral("N");
    const QString pattern = QStringLiteral("ssn/p[@idx='%1']").arg(question);
    const QString marking = XsltTemplates::GetXSLT_For(QStringLiteral("MarkQuestion.xslt")).arg(pattern, mark);
    QString text;
    if (!readWholeForEdit(path, text))
        return false;
    QString marked;
    if (XmlFileHandler::applyTemplate_xsl_xml_FromStrings(marking, text, marked) != 0)
        return false;
    return helper_ApplyBufsAndSave(XsltTemplates::GetXSLT_For22(QStringLiteral("XSLT_For_RecalcMinrep")), marked,
                                   path);
}

bool clsSession::deleteQuestion(int question)
{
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
