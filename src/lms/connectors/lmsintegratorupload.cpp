/*
 * Builds the XML grade upload in chunks of students from a score table, and turns the plug-in's
 * XML error reply into numbered report rows. Row 0 of the score table holds the column titles;
 * student rows carry IDs in columns 0 and 2, the LMS user in column 3 and scores from column 4 on.
 * `position` carries the next row from one call of formatGradesForUpload to the next and is set to
 * scoreTable.size() once no later row has a cell to send.
 */
#include "lmsintegrator.h"

#include "export/dlexportdata.h"
#include "gradebook/window/gradebookwindow.h"
#include "platform/loghandlers.h"
#include "platform/xmlsafetext.h"

#include <QDomDocument>
#include <QDomElement>

bool LMSIntegrator::isCandidate(const QStringList &row)
{
    // A row needs four columns, columns 0 and 2 not starting with "#", and a non-blank column 3.
    return row.size() >= 4 && !row.at(0).startsWith(QLatin1Char('#')) && !row.at(2).startsWith(QLatin1Char('#'))
           && !row.at(3).trimmed().isEmpty();
}

bool LMSIntegrator::cellPasses(const QString &cell, bool absentAsZero, bool zeroAsZero, bool unavailableAsZero) const
{
    // The no-vote marker passes only when absent or unavailable scores count as zero.
    if (cell == DLExportData::pointOnUIForNoVote)
        return absentAsZero || unavailableAsZero;
    // With all options off, "0" fails and "2.5" passes.
    return zeroAsZero || readScore(cell) > 0 || unavailableAsZero;
}

QString LMSIntegrator::uploadId(const QStringList &row, const QMap<QString, QString> &idMap) const
{
    // Every "#" is removed from the trimmed column-2 ID.
    const QString id = row.value(2).trimmed().remove(QLatin1Char('#'));
    if (idMap.isEmpty())
        return id;
    // The lookup is in lower case, and a miss returns the lower-cased ID rather than the original.
    const QString key = id.toLower();
    const auto found = idMap.constFind(key);
    if (found == idMap.constEnd())
        return key;
    QString value = *found;
    // One leading quote, and a trailing quote if present, are stripped only from values of three
    // or more characters, so "\"u42\"" gives u42.
    if (value.size() >= 3 && value.startsWith(QLatin1Char('"'))) {
        value.remove(0, 1);
        if (value.endsWith(QLatin1Char('"')))
            value.chop(1);
    }
    return value;
}

QString LMSIntegrator::formatGradesForUpload(QMap<int, QStringList> scoreTable, QMap<int, QStringList> sessionTable,
                                             QString courseId, int &position, int chunkSize,
                                             const QMap<QString, QString> &idMap)
{
    QDomDocument document;
    document.setContent(UploadXml_RootElement_Name_Tg);
    QDomElement root = document.documentElement();
    root.setAttribute(UploadXml_RootElement_CourseId_Tg, XmlSafeText::clean(courseId));
    const bool absentAsZero = m_gradebookWindow && m_gradebookWindow->getUploadAbsentAsZero();
    const bool zeroAsZero = m_gradebookWindow && m_gradebookWindow->getUploadZeroAsZero();
    const bool unavailableAsZero = m_adminWizardConfig.uploadUnAvailableScoresAsZero;
    // Rows are read by key from 0 to size-1; a missing key reads as an empty row, which is
    // skipped.
    const int last = scoreTable.size() - 1;
    const QStringList titles = scoreTable.value(0);
    int students = 0;
    bool anyItem = false;

    // A position past the last row or a chunk size of zero or less reads no rows, and the result
    // is a null string.
    if (position <= last && chunkSize > 0) {
        bool more = true;
        while (more) {
            const QStringList row = scoreTable.value(position);
            if (isCandidate(row)) {
                QDomElement user;
                for (int i = 4; i < row.size(); ++i) {
                    const QString &cell = row.at(i);
                    if (!cellPasses(cell, absentAsZero, zeroAsZero, unavailableAsZero))
                        continue;
                    // The user element is made at the first passing cell, so a student with none
                    // adds nothing and does not count toward the chunk.
                    if (user.isNull()) {
                        user = document.createElement(UploadXml_UserElement_Name_Tg);
                        user.setAttribute(UploadXml_UserElement_UserId_Tg, XmlSafeText::clean(uploadId(row, idMap)));
                        user.setAttribute(UploadXml_UserElement_Type_Tg, QStringLiteral("S"));
                    }
                    // The title comes from the same column of row 0 and is the key for the session
                    // name and points possible.
                    const QString title = titles.value(i).trimmed();
                    QDomElement item = document.createElement(UploadXml_UserElement_LineItem_Name_Tg);
                    item.setAttribute(UploadXml_UserElement_LineItem_SessionName_Tg,
                                      XmlSafeText::clean(fetchSessionName(title, sessionTable)));
                    item.setAttribute(UploadXml_UserElement_LineItem_PointsPossible_Tg,
                                      XmlSafeText::clean(fetchSessionPointsPossible(title, sessionTable)));
                    item.setAttribute(UploadXml_UserElement_LineItem_Category_Tg,
                                      UploadXml_UserElement_LineItem_Category_DefaultValue);
                    item.setAttribute(UploadXml_UserElement_LineItem_Score_Tg, writeScore(readScore(cell)));
                    user.appendChild(item);
                    anyItem = true;
                }
                if (!user.isNull()) {
                    root.appendChild(user);
                    ++students;
                }
            }
            // The loop stops after the last row or once the chunk is full, and position ends one
            // past the last row read: with position 1, chunk size 3 and rows 1 to 3 each adding a
            // user, it ends at 4.
            more = position < last && students < chunkSize;
            ++position;
        }
    }
    // Without any line item the result is a null string, not a document with an empty root.
    const QString result = anyItem ? document.toString(1) : QString();

    // When rows remain, they are scanned for any candidate with a passing cell; if there is none,
    // position jumps to the end as well, so no empty chunk follows.
    if (position > last) {
        position = scoreTable.size();
    } else {
        bool passes = false;
        for (int row = position; row <= last && !passes; ++row) {
            const QStringList cells = scoreTable.value(row);
            if (!isCandidate(cells))
                continue;
            for (int i = 4; i < cells.size() && !passes; ++i)
                passes = cellPasses(cells.at(i), absentAsZero, zeroAsZero, unavailableAsZero);
        }
        if (!passes)
            position = scoreTable.size();
    }
    TYO7_DEBUG() << "upload document:" << result << "next row:" << position;
    return result;
}

QString LMSIntegrator::translatedStudent(const QString &id, const QMap<QString, QString> &internalToOfficial)
{
    if (id.isEmpty())
        return id;
    auto found = internalToOfficial.constFind(id);
    if (found != internalToOfficial.constEnd())
        return *found;
    found = internalToOfficial.constFind(QLatin1Char('"') + id + QLatin1Char('"'));
    if (found != internalToOfficial.constEnd())
        return *found;
    return id;
}

QList<QStringList> LMSIntegrator::processResponseForUploadScores(QString reply)
{
    const QMap<QString, QString> internalToOfficial = GradebookWindow::studentInternalIDToOfficialIDMap;
    QDomDocument document;
    // A reply that does not parse gives a null root with no children and so an empty report.
    document.setContent(reply);
    const QDomElement root = document.documentElement();
    QList<QStringList> report;
    const QDomNodeList categories = root.childNodes();
    for (int c = 0; c < categories.size(); ++c) {
        const QDomElement category = categories.at(c).toElement();
        // Category tags are compared trimmed and in upper case; both points-possible categories
        // report with ErrorReporting_PointsPossible.
        const QString name = category.tagName().trimmed().toUpper();
        enum { None, NotEnrolled, Generic, Score, Points } kind = None;
        if (name == QLatin1String("USERDOESNOTEXISTERRORS"))
            kind = NotEnrolled;
        else if (name == QLatin1String("GENERICERRORS"))
            kind = Generic;
        else if (name == QLatin1String("SCOREUPDATEERRORS"))
            kind = Score;
        else if (name == QLatin1String("POINTSPOSSIBLEUPDATEERRORS") || name == QLatin1String("POINTSPOSSIBLEPOSTERRORS"))
            kind = Points;
        // Unknown and empty categories add no rows.
        if (kind == None || !category.hasChildNodes())
            continue;
        const QDomNodeList children = category.childNodes();
        for (int i = 0; i < children.size(); ++i) {
            const QDomElement child = children.at(i).toElement();
            const QDomElement first = child.firstChild().toElement();
            // Rows are numbered from 1 across all categories together.
            const QString number = QString::number(report.size() + 1);
            // The child's "id" is looked up as is and then in quotes; an unknown or empty ID is
            // reported unchanged.
            const QString student = translatedStudent(child.attribute(QStringLiteral("id")), internalToOfficial);
            switch (kind) {
            case NotEnrolled:
                // The columns are number, message, a blank, session name, student and value;
                // generic errors carry only the number and message.
                report << QStringList{number, ErrorReporting_StudentNotEnrolled, QString(), QString(), student, QString()};
                break;
            case Generic:
                report << QStringList{number, ErrorReporting_GenericError, QString(), QString(), QString(), QString()};
                break;
            case Score:
                // Name and score come from the child's first child element, with a missing score
                // read as "0".
                report << QStringList{number, ErrorReporting_ScoreLessThanExistingScore, QString(),
                                      first.attribute(QStringLiteral("name")), student,
                                      first.attribute(QStringLiteral("score"), QStringLiteral("0"))};
                break;
            case Points:
                report << QStringList{number, ErrorReporting_PointsPossible, QString(),
                                      first.attribute(QStringLiteral("name")), student,
                                      first.attribute(QStringLiteral("pointspossible"), QStringLiteral("0"))};
                break;
            case None:
                break;
            }
        }
    }
    return report;
}

bool LMSIntegrator::isUploadAnswer(const QString &body)
{
    // A blank body counts as an answer; otherwise it must parse as XML with a root element.
    if (body.trimmed().isEmpty())
        return true;
    QDomDocument document;
    return document.setContent(body) && !document.documentElement().isNull();
}

QList<QStringList> LMSIntegrator::genericErrorReport()
{
    // A single row numbered "1" holding only the generic error message.
    return {QStringList{QStringLiteral("1"), ErrorReporting_GenericError, QString(), QString(), QString(), QString()}};
}
