/*
 * Supplies the Sakai connector's Flavour, with its "tallyo/rest/" paths, its roster CSV layout and
 * its refusal phrase, to the shared Moodle and Sakai handling. It also turns Sakai's reason texts
 * into messages the user can act on.
 */
#include "sakaiintegrator.h"

#include "platform/loghandlers.h"
#include "roster/rosterfields.h"

const QString SakaiIntegrator::EndPoint_validateCredentials = QStringLiteral("tallyo/rest/authenticate");
const QString SakaiIntegrator::EndPoint_getCourseList = QStringLiteral("tallyo/rest/courses");
// The roster and upload paths end in "/" because the percent-encoded course ID is appended.
const QString SakaiIntegrator::EndPoint_getClassRoster = QStringLiteral("tallyo/rest/students/");
const QString SakaiIntegrator::EndPoint_UploadGrades = QStringLiteral("tallyo/rest/gradebook/");
const QString SakaiIntegrator::RosterFile_Name = QStringLiteral("sakaigradebook.csv");
const QString SakaiIntegrator::RosterFile_Header = QStringLiteral("Student ID,Student Name,Internal ID");
// The last and first names share one quoted cell, separated by a comma, between the student ID and
// the internal ID column.
const QString SakaiIntegrator::RosterFile_LineItem = QStringLiteral(":studentid:,\":last:,:first:\"");

namespace {
QString quotedColumn(const QString &id)
{
    // Produces the third column that matches "Internal ID" in the header, quoted, with a leading
    // comma.
    return QStringLiteral(",\"") + RosterFields::insideQuotes(id) + QLatin1Char('"');
}

MoodleSakaiIntegrator::Flavour sakai()
{
    MoodleSakaiIntegrator::Flavour flavour;
    flavour.validateCredentials = SakaiIntegrator::EndPoint_validateCredentials;
    flavour.courseList = SakaiIntegrator::EndPoint_getCourseList;
    flavour.classRoster = SakaiIntegrator::EndPoint_getClassRoster;
    flavour.uploadGrades = SakaiIntegrator::EndPoint_UploadGrades;
    flavour.rosterFileName = SakaiIntegrator::RosterFile_Name;
    flavour.rosterFileHeader = SakaiIntegrator::RosterFile_Header;
    flavour.rosterFileLineItem = SakaiIntegrator::RosterFile_LineItem;
    // A credential refusal whose reason is exactly "Unauthorized" becomes, for example, "401 :
    // encoded shared key". processResponse then matches that by its "401" prefix.
    flavour.credentialRefusalPhrase = QStringLiteral("Unauthorized");
    flavour.credentialRefusalSuffix = QStringLiteral(" : encoded shared key");
    flavour.internalIdColumn = quotedColumn;
    // The template quotes the name cell; the reader splits it at its last comma.
    flavour.lastNameValue = RosterFields::insideQuotes;
    flavour.firstNameValue = RosterFields::firstNameInNameCell;
    flavour.studentIdValue = RosterFields::csvCell;
    flavour.logRosterUrl = true;
    return flavour;
}
} // namespace

SakaiIntegrator::SakaiIntegrator(GradebookWindow *window, AdminWizardConfig config, unsigned int connectionIndex,
                                 QObject *parent)
    : MoodleSakaiIntegrator(window, std::move(config), connectionIndex, parent, sakai())
{
    m_lmsType = 7;
}

const QString SakaiIntegrator::processResponse(QString text)
{
    // Only the first few markers are looked up in the lowercased text. The markers from ":820" on
    // are matched case-sensitively against the original.
    const QString lower = text.toLower();
    QString result = text;
    // The first match wins, so a text starting with "401" never reaches the later checks. That
    // test trims, while the containsAfterStart tests see the untrimmed text.
    if (text.trimmed().startsWith(QLatin1String("401")))
        result = QStringLiteral(
            "The login credentials you entered were not recognized. Please check your entries and try again.");
    else if (containsAfterStart(lower, QStringLiteral("object not found!")))
        result = QStringLiteral("The Tallyo integrate plug-in is not deployed on this LMS server.");
    else if (containsAfterStart(lower, QStringLiteral("tallyo_service.php:791"))
             || containsAfterStart(lower, QStringLiteral("tallyo_service.php:789")))
        result = QStringLiteral(
            "This LMS server is configured to use single sign-on. Please check your SSO settings and try again.");
    else if (text.trimmed() == QLatin1String("title=\"Site Unavailable\""))
        result = noReplyMessage();
    else if (containsAfterStart(text, QStringLiteral("tallyo_service.php:820"))
             || containsAfterStart(text, QStringLiteral("tallyo_service.php:822")))
        result = QStringLiteral(
            "The key entered does not match the shared key on the LMS. Please check your entry and try again.");
    else if (containsAfterStart(text, QStringLiteral("tallyo_service.php:289")))
        result = QStringLiteral("The login credentials entered are not valid. Please check your entries and try again.");
    else if (containsAfterStart(text, QStringLiteral("SSL_REQUIRED")))
        result = QStringLiteral("The server you have specified requires SSL encryption. Please update the URL to use "
                                "https or specify a different server.");
    // When nothing matches, the text is returned unchanged.
    TYO7_DEBUG() << "processResponse" << text << "->" << result;
    return result;
}
