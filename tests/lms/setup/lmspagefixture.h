/*
 * Provides the shared setup for tests of the Gradebook registration page: a helper that renders an
 * LMS_Wizard.xml document from a list of connections, and a fixture layered on the cloud account
 * fixture. The constructor installs the fixture's settings and variables as the global ones,
 * creates the default global settings file, loads two institutions into the fake cloud base's
 * search result and gives the recording registration a stored institution. A test writes the
 * wizard file, and roster files if it saves, then calls build, which creates the page and loads
 * its settings. The accessors find the page's widgets by object name. Destruction drops the page
 * before releasing the shared roster manager and clearing the globals.
 */
#pragma once

#include "cloud/account/cloudaccountfixture.h"
#include "lms/setup/lmsregistrationpage.h"
#include "mainwindow/mainwindowfakes.h"
#include "roster/lmsmanagement.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyovariables.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace lmspagetest {

inline const QString kInstitutionId = QStringLiteral("22222222-2222-2222-2222-222222222222");

// One <CMS> element of LMS_Wizard.xml: attribute name to value, in order.
using Connection = QList<QPair<QString, QString>>;

inline QByteArray wizardXml(const QList<Connection> &connections, bool autoLogin = false)
{
    // Only AutoLogin varies in the CmsInfo element, written as "True" or "False"; with no
    // connections the result is just this header and the closing LMSWizard tag.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LMSWizard>\n <CmsInfo AutoLogin=\"%1\" "
                                 "HideShowSavePasswordOption=\"False\"/>\n")
                      .arg(autoLogin ? QStringLiteral("True") : QStringLiteral("False"));
    for (const Connection &connection : connections) {
        xml += QStringLiteral(" <CMS");
        for (const auto &attribute : connection)
            xml += QStringLiteral(" %1=\"%2\"").arg(attribute.first, attribute.second.toHtmlEscaped());
        xml += QStringLiteral("/>\n");
    }
    return (xml + QStringLiteral("</LMSWizard>\n")).toUtf8();
}

// The Gradebook page over a course of the cloud account fixture, with the
// real cloud manager (institution searches answered by the fake cloud base)
// and a test registration that records sends.
class LmsPageFixture : public cloudaccounttest::CloudAccountFixture
{
protected:
    LmsPageFixture()
    {
        // The globals point at fixture members, so the destructor must clear them before those
        // members are destroyed.
        clsGlobalSettingsXml::setTallyoSettings(&settings);
        clsGlobalSettingsXml::setClickerVariables(&variables);
        clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
        // Two institutions answer every search, with kInstitutionId first, so tests can pick it by
        // id.
        base.m_searchResult = QJsonObject{
            {"institutions", QJsonArray{QJsonObject{{"id", kInstitutionId}, {"name", "State University"}},
                                        QJsonObject{{"id", "33333333-3333-3333-3333-333333333333"},
                                                    {"name", "State College"}}}}};
        // The stored institution matches neither search result, so a test can tell whether a
        // chosen institution replaced it.
        registration.storedInstitution = QStringLiteral("Old College");
    }
    ~LmsPageFixture() override
    {
        // The page goes first, so it no longer exists when the shared roster manager is released
        // below.
        page.reset();
        // The roster manager is shared by every page of the process.
        LMSRegistrationPage::releaseRosterManager();
        clsGlobalSettingsXml::setTallyoSettings(nullptr);
        clsGlobalSettingsXml::setClickerVariables(nullptr);
    }

    void writeWizard(const QList<Connection> &connections, bool autoLogin = false)
    {
        m_folder.writeFile(QStringLiteral("Resources/LMS_Wizard.xml"), wizardXml(connections, autoLogin));
    }
    // The roster file of every LMS type, so that no save asks for one.
    void writeRosterFile() const
    {
        // Types 2 through 7 inclusive give six empty files, one per file name
        // LMSManagement::getFileName returns for those types.
        for (unsigned int type = 2; type <= 7; ++type)
            m_folder.writeFile(QStringLiteral("Classes/") + cloudaccounttest::kCourse + QLatin1Char('/')
                                   + LMSManagement::getFileName(type),
                               QByteArray());
    }
    LMSRegistrationPage *build(IInstructorRegistration *reg)
    {
        // The previous page is destroyed before the next is constructed, so two pages never exist
        // together against the same manager and settings.
        page.reset();
        page = std::make_unique<LMSRegistrationPage>(&manager, controller.get(), &settings, &variables, reg, nullptr,
                                                     nullptr);
        // The page reads the settings and wizard file here, so tests write those before calling
        // build.
        page->retrieveSettings();
        return page.get();
    }
    LMSRegistrationPage *build() { return build(&registration); }

    template <typename T = QWidget>
    T *child(const char *name) const
    {
        // Returns null when no child of that name and type exists; page must already be built.
        return page->findChild<T *>(QLatin1String(name));
    }
    QComboBox *rosterSource() const { return child<QComboBox>("LMS"); }
    QComboBox *lmsNames() const { return child<QComboBox>("lmsAdminWizardDescription"); }
    QLabel *courseLabel() const { return child<QLabel>("lblCourseSelected"); }
    QLabel *warning() const { return child<QLabel>("warningLabel"); }
    QString coursePath() const { return settings.getCurrentCoursePath(); }

    TallyoVariables variables;
    FakeInstructorRegistration registration;
    std::unique_ptr<LMSRegistrationPage> page;
};

} // namespace lmspagetest
