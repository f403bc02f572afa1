// The installation's and the course's settings files as the application
// reads them at start and when a course opens: config.csv,
// global_config.csv, global_config.xml, LMS_Wizard.xml,
// instructor_registration.json and Web_Voting_Config.xml.
#include "fuzzsupport.h"

#include "instructorreg/instructorregistration.h"
#include "roster/lmsconfig.h"
#include "settings/clsglobalsettingsxml.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "webvoting/webconfigmanager.h"

#include <QDir>

namespace {

const QString kCourse = QStringLiteral("Classes/Biology 101");

// The registration page without its service: only its file is read.
class FileOnlyRegistration final : public InstructorRegistration
{
public:
    FileOnlyRegistration(TallyoSettings *settings, TallyoVariables *variables)
        : InstructorRegistration(nullptr, nullptr, settings, variables, nullptr, DeferStartUp{})
    {
    }
};

// Writes the file, then builds fresh settings over the course and runs both CSV exports.
void openCourse(const QByteArray &bytes, const QString &relative)
{
    FuzzSupport::writeFile(relative, bytes);
    // For the global_config.csv choice nothing else creates the course folder, since Classes was
    // removed before the input.
    QDir().mkpath(FuzzSupport::path(kCourse + QStringLiteral("/SessionData")));
    TallyoVariables variables;
    TallyoSettings settings(&variables);
    settings.setCurrentCoursePath(FuzzSupport::path(kCourse));
    (void)settings.exportCSVconfigFile();
    (void)settings.exportCSVGlobalConfigFile();
}

void readGlobalXml(const QByteArray &bytes)
{
    FuzzSupport::writeFile(QStringLiteral("Resources/global_config.xml"), bytes);
    // The class-wide flag is cleared each input, so the getters below do not start from the
    // previous input's state.
    clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated = false;
    {
        TallyoVariables variables;
        TallyoSettings settings(&variables);
        (void)clsGlobalSettingsXml::getNimboWsHost();
        (void)clsGlobalSettingsXml::isNimboEnabled();
        (void)clsGlobalSettingsXml::getNodeValueOnly(QStringLiteral("LmsIntegration"),
                                                     QStringLiteral("d2lApplicationKey"));
    }
    // The block's settings and variables are gone here; the class-wide pointers are cleared so no
    // later call reaches them.
    clsGlobalSettingsXml::setTallyoSettings(nullptr);
    clsGlobalSettingsXml::setClickerVariables(nullptr);
}

void readLmsWizard(const QByteArray &bytes)
{
    FuzzSupport::writeFile(QStringLiteral("Resources/LMS_Wizard.xml"), bytes);
    // "./" is the current folder, which initialization made the working folder, so the file
    // written above lies under it.
    LMSConfig config(QStringLiteral("./"));
    (void)config.getLmsType();
    (void)config.getLmsDescriptionList();
}

void readRegistration(const QByteArray &bytes)
{
    FuzzSupport::writeFile(InstructorRegistration::InstructorRegistrationFilePath, bytes);
    // Made once per process and kept for every later input; each input only reloads the file.
    static TallyoVariables variables;
    static TallyoSettings settings(&variables);
    static FileOnlyRegistration *registration = new FileOnlyRegistration(&settings, &variables);
    registration->loadFile();
}

void readWebVotingConfig(const QByteArray &bytes)
{
    FuzzSupport::writeFile(QString::fromLatin1(WebConfigManager::FileName), bytes);
    WebConfigManager manager;
    std::string email, password, host;
    // The email and password are filled from the file and then dropped.
    manager.getUserInfo(email, password);
    (void)manager.getWsHost(host);
    (void)manager.connection();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Six choices: a first byte of 0x0B gives 11 % 6 = 5, the default branch.
    const FuzzSupport::Split input = FuzzSupport::split(data, size, 6);
    // Both trees are removed so every input starts without the previous one's files.
    FuzzSupport::remove(QStringLiteral("Classes"));
    FuzzSupport::remove(QStringLiteral("Resources"));
    switch (input.choice) {
    case 0: openCourse(input.rest, kCourse + QStringLiteral("/SessionData/config.csv")); break;
    case 1: openCourse(input.rest, QStringLiteral("Resources/global_config.csv")); break;
    case 2: readGlobalXml(input.rest); break;
    case 3: readLmsWizard(input.rest); break;
    case 4: readRegistration(input.rest); break;
    default: readWebVotingConfig(input.rest); break;
    }
    return 0;
}
