/*
 * Checks how the instructor registration record is read at start-up, written back to its JSON file
 * and kept when a save fails. Each test builds a fresh RegistrationFixture, may write a record
 * file through it, makes a registration and calls startUp. It then waits with waitForWorkers
 * before reading the service calls and the file's bytes. The tests pin the start-up defaults, the
 * exact bytes of the next save, how bad files are treated, file permissions, an old file surviving
 * a failed save, and an authentication code that is sent but kept out of the log.
 */
#include "registrationfixture.h"

#include "cloud/base/nimboconnectloop.h"
#include "support/logcapture.h"
#include "support/nearlyfullfolder.h"
#include "support/readonlyfolder.h"
#include "support/waitfor.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// Returns the "api" object of saved bytes. Bytes that do not parse, or a missing or non-object
// "api", give an empty object, so a field check then fails by value instead of crashing.
QJsonObject apiOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object().value(QStringLiteral("api")).toObject();
}

// Same as apiOf, for the "local" object that holds sendSuccess, serverTime and localTime.
QJsonObject localOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object().value(QStringLiteral("local")).toObject();
}

// Waits for the sends already queued, then polls, with the limit 5000 given to waitFor, until the
// registration owns no QThread children. This means no worker can still be writing the file when
// the test reads it. False means a worker outlived the wait.
bool waitForWorkers(TestRegistration &reg)
{
    reg.waitForSends();
    return waitFor([&reg] { return reg.findChildren<QThread *>().isEmpty(); }, 5000);
}

} // namespace

// Without a record file, start-up fills the api fields from the fixture's inputs, makes no service
// call and writes no file.
TEST(InstructorRegistrationRecord, NoFileGivesDefaultsSendsAndWritesNothing)
{
    RegistrationFixture f;
    auto first = f.make({"Physics", "Algebra"}, {"Canvas"}, {"AB12"});
    first->startUp();
    const QJsonObject api = first->snapshot().value("api").toObject();
    EXPECT_EQ(api.value("course").toArray(), QJsonArray({"Algebra", "Physics"}));
    EXPECT_EQ(api.value("lms").toArray(), QJsonArray({"Canvas"}));
    EXPECT_EQ(api.value("instructorRemote").toArray(), QJsonArray({"AB12"}));
    EXPECT_EQ(api.value("product").toString(), "TALLYO");
    EXPECT_EQ(api.value("type").toString(), "INSTRUCTOR");
    EXPECT_EQ(api.value("version").toString(), f.version());
    EXPECT_EQ(api.value("platform").toString(), "LINUX");
    EXPECT_EQ(api.value("platformVersion").toString(), "6.1.0");
    EXPECT_EQ(api.value("authentication").toString(), InstructorRegistration::DefaultAuthenticationCode);
    // A UUID string without braces: 32 hex digits and 4 dashes make up the 36 characters.
    const QString appId = api.value("applicationId").toString();
    EXPECT_EQ(appId.size(), 36);
    EXPECT_FALSE(appId.contains('{'));
    EXPECT_TRUE(waitForWorkers(*first));
    EXPECT_TRUE(first->calls().isEmpty());
    EXPECT_FALSE(QFile::exists(InstructorRegistration::InstructorRegistrationFilePath));

    auto second = f.make();
    second->startUp();
    // A second start with no file gets a different applicationId, so the id is made anew at each
    // start that finds no record.
    EXPECT_NE(second->snapshot().value("api").toObject().value("applicationId").toString(), appId);
}

TEST(InstructorRegistrationRecord, StartUpCasesAndTheBytesOfTheNextSave)
{
    struct Case
    {
        const char *name;
        const char *file;
        const char *expected; // the whole file after the start-up send, "%V" the version
        int calls;            // service calls of the start-up send
        QStringList lms;      // the main window's LMS types
    };
    // In the first case the edited authentication gives way to the default code, braces leave the
    // stored applicationId, the unknown keys "extra" and "other" are dropped and lms is sorted.
    // The string "true" becomes a boolean and the stored server time is kept, all with one call.
    // In the second, a numeric applicationId and the numeric lms entry become empty strings and
    // the service's id fills the missing one. Without a local object, the send is followed by a
    // stamp, making two calls.
    const Case cases[] = {
        {"edited authentication, stored id, server time kept",
         R"({"api":{"id":"r-9","applicationId":"{0a1b2c3d-0000-4000-8000-000000000001}","authentication":"EDITED",
             "email":"ana@uni.br","firstName":"Ana","lastName":"Lima","institutionId":"i-1","institutionName":"UFX",
             "instructorRemote":[],"lms":["b","a"],"course":["Physics"],"product":"TALLYO","type":"INSTRUCTOR",
             "version":"%V","platform":"LINUX","platformVersion":"6.1.0","extra":1},
             "local":{"sendSuccess":"true","serverTime":"2026-12-01T10:00:00Z","localTime":"2026-12-01"},"other":2})",
         R"({
    "api": {
        "applicationId": "0a1b2c3d-0000-4000-8000-000000000001",
        "authentication": "%A",
        "course": [
            "Physics"
        ],
        "email": "ana@uni.br",
        "firstName": "Ana",
        "id": "r-9",
        "institutionId": "i-1",
        "institutionName": "UFX",
        "instructorRemote": [
        ],
        "lastName": "Lima",
        "lms": [
            "a",
            "b"
        ],
        "platform": "LINUX",
        "platformVersion": "6.1.0",
        "product": "TALLYO",
        "type": "INSTRUCTOR",
        "version": "%V"
    },
    "local": {
        "localTime": "2026-12-01",
        "sendSuccess": true,
        "serverTime": "2026-12-01T10:00:00Z"
    }
}
)",
         1, {"b", "a"}},
        {"applicationId a number, array with a number, no local",
         R"({"api":{"applicationId":5,"lms":[3,"a"],"course":["Physics"],"instructorRemote":[],
             "email":"","firstName":"","lastName":"","institutionId":"","institutionName":"",
             "product":"TALLYO","type":"INSTRUCTOR","version":"%V","platform":"LINUX","platformVersion":"6.1.0"}})",
         R"({
    "api": {
        "applicationId": "",
        "authentication": "%A",
        "course": [
            "Physics"
        ],
        "email": "",
        "firstName": "",
        "id": "rec-1",
        "institutionId": "",
        "institutionName": "",
        "instructorRemote": [
        ],
        "lastName": "",
        "lms": [
            "",
            "a"
        ],
        "platform": "LINUX",
        "platformVersion": "6.1.0",
        "product": "TALLYO",
        "type": "INSTRUCTOR",
        "version": "%V"
    },
    "local": {
        "localTime": "2026-12-14",
        "sendSuccess": true,
        "serverTime": "2026-12-14T10:00:00Z"
    }
}
)",
         2, {"a", ""}},
    };
    for (const Case &c : cases) {
        RegistrationFixture f;
        const QString version = f.version();
        f.writeRecord(QString::fromUtf8(c.file).replace("%V", version).toUtf8());
        auto reg = f.make({"Physics"}, c.lms, {});
        reg->startUp();
        ASSERT_TRUE(waitForWorkers(*reg)) << c.name;
        EXPECT_EQ(reg->calls().size(), c.calls) << c.name;
        // %A stands for the default authentication code, which the saved file carries whatever the
        // stored value was.
        const QString expected = QString::fromUtf8(c.expected)
                                     .replace("%V", version)
                                     .replace("%A", InstructorRegistration::DefaultAuthenticationCode);
        // Compared byte for byte, so the alphabetical key order QJsonObject keeps, the four-space
        // indent and the way an empty array prints are all part of the required output.
        EXPECT_EQ(QString::fromUtf8(f.recordBytes()), expected) << c.name;
    }
}

// Empty text, non-JSON text, a top-level array, and "api" and "local" of the wrong types all count
// as no usable record, so the defaults are taken. With no id and no stored server time, the
// start-up send is a create followed by a time call whose reply lands in local.serverTime. Unlike
// the no-file case, any file is enough for this send.
TEST(InstructorRegistrationRecord, BadFilesTakeDefaultsAndAskForAStampedSend)
{
    const char *files[] = {"", "not json", "[1,2]", R"({"api":5,"local":"x"})"};
    for (const char *file : files) {
        RegistrationFixture f;
        f.writeRecord(file);
        auto reg = f.make({"Physics"});
        reg->startUp();
        ASSERT_TRUE(waitForWorkers(*reg)) << file;
        const QList<ServiceCall> calls = reg->calls();
        ASSERT_EQ(calls.size(), 2) << file;
        EXPECT_EQ(calls[0].kind, "create") << file;
        EXPECT_EQ(calls[1].kind, "time") << file;
        const QJsonObject api = apiOf(f.recordBytes());
        EXPECT_EQ(api.value("applicationId").toString().size(), 36) << file;
        EXPECT_EQ(api.value("course").toArray(), QJsonArray({"Physics"})) << file;
        EXPECT_EQ(localOf(f.recordBytes()).value("serverTime").toString(), "2026-12-14T10:00:00Z") << file;
    }
}

// A record with an id and a stored server time is sent as a single update with no time call. The
// stored times stay as they were, and sendSuccess turns from false to true.
TEST(InstructorRegistrationRecord, StoredServerTimeAsksForNoStamp)
{
    RegistrationFixture f;
    f.writeRecord(R"({"api":{"id":"r-1"},"local":{"sendSuccess":false,"serverTime":"S","localTime":"2026-01-02"}})");
    auto reg = f.make();
    reg->startUp();
    ASSERT_TRUE(waitForWorkers(*reg));
    const QList<ServiceCall> calls = reg->calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].kind, "update");
    const QJsonObject local = localOf(f.recordBytes());
    EXPECT_EQ(local.value("serverTime").toString(), "S");
    EXPECT_EQ(local.value("localTime").toString(), "2026-01-02");
    EXPECT_TRUE(local.value("sendSuccess").toBool());
}

TEST(InstructorRegistrationRecord, FileIsOwnerOnly)
{
    RegistrationFixture f;
    auto reg = f.make();
    reg->startUp();
    // Even with every flag false and no server time the file is written; only the group and other
    // read and write bits are checked.
    ASSERT_TRUE(reg->saveToFile(false, false, false, false, QString()));
    const QFileInfo info(InstructorRegistration::InstructorRegistrationFilePath);
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

// A save into a read-only Resources folder must fail without touching the file or the local
// members it was asked to change. The new e-mail stays in memory and is written by the next save
// once the folder is writable. The test is skipped where the folder cannot be made read-only.
TEST(InstructorRegistrationRecord, FailedSaveKeepsTheOldFileAndTheLocalMembers)
{
    RegistrationFixture f;
    f.writeRecord(R"({"api":{"id":"r-1"},"local":{"sendSuccess":false,"serverTime":"S","localTime":"2026-01-02"}})");
    auto reg = f.make();
    reg->startUp();
    ASSERT_TRUE(waitForWorkers(*reg));
    const QByteArray before = f.recordBytes();
    ReadOnlyFolder readOnly(f.folder.filePath("Resources"));
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "no read-only folder here";
    reg->setEmail("new@uni.br");
    // Although this save is given the server time T2, the failure must leave serverTime at S.
    EXPECT_FALSE(reg->saveToFile(true, true, true, false, "T2"));
    EXPECT_EQ(f.recordBytes(), before);
    EXPECT_TRUE(reg->sendSuccess());
    EXPECT_EQ(reg->serverTime(), "S");
    EXPECT_EQ(reg->localTime(), "2026-01-02");
    EXPECT_EQ(reg->email(), "new@uni.br");
    readOnly.makeWritable();
    EXPECT_TRUE(reg->saveToFile(false, false, false, false, QString()));
    EXPECT_EQ(apiOf(f.recordBytes()).value("email").toString(), "new@uni.br");
}

// A 3000-character e-mail makes the new record larger than the old, and leaveFree(0) leaves no
// room for it. A save that emptied the old file before writing would leave it cut short, so the
// old bytes must survive whole. After release, the next save must succeed.
TEST(InstructorRegistrationRecord, SaveOnANearlyFullDiskKeepsTheOldFileWhole)
{
    RegistrationFixture f;
    NearlyFullFolder disk;
    if (!disk.isValid())
        GTEST_SKIP() << "no nearly full file system here";
    // The record's path is relative to the working folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(disk.path());
    disk.writeFile("Resources/global_config.xml", f.folder.readFile("Resources/global_config.xml"));
    disk.writeFile("Resources/instructor_registration.json",
                   R"({"api":{"id":"r-1","email":"ana@uni.br"},"local":{"sendSuccess":true,"serverTime":"S","localTime":"2026-01-02"}})");
    {
        auto reg = f.make({"Physics"});
        reg->startUp();
        ASSERT_TRUE(waitForWorkers(*reg));
        const QByteArray before = disk.readFile("Resources/instructor_registration.json");
        ASSERT_FALSE(before.isEmpty());
        reg->setEmail(QString(3000, QLatin1Char('x')) + "@uni.br");
        disk.leaveFree(0);
        EXPECT_FALSE(reg->saveToFile(true, true, true, false, "T2"));
        EXPECT_EQ(disk.readFile("Resources/instructor_registration.json"), before);
        EXPECT_EQ(reg->serverTime(), "S");
        disk.release();
        EXPECT_TRUE(reg->saveToFile(false, false, false, false, QString()));
        EXPECT_TRUE(disk.readFile("Resources/instructor_registration.json").contains("@uni.br"));
    }
    QDir::setCurrent(previous);
}

// writeApiJson replaces the object's contents rather than merging, so the stray key goes and
// exactly 16 keys are written. Braces are stripped from both ids: the application id in the JSON,
// the institution id already in its getter.
TEST(InstructorRegistrationRecord, BraceRuleAndWriteApiJson)
{
    RegistrationFixture f;
    auto reg = f.make();
    reg->startUp();
    reg->setApplicationId("{0a1b2c3d-0000-4000-8000-000000000001}");
    reg->setInstitutionId("{0a1b2c3d-0000-4000-8000-000000000002}");
    QJsonObject api{{"stray", 1}};
    reg->writeApiJson(api);
    EXPECT_EQ(api.size(), 16);
    EXPECT_FALSE(api.contains("stray"));
    EXPECT_EQ(api.value("applicationId").toString(), "0a1b2c3d-0000-4000-8000-000000000001");
    EXPECT_EQ(reg->institutionId(), "0a1b2c3d-0000-4000-8000-000000000002");
}

// An authenticationCode element added to the config's instructor registration group overrides the
// stored "OLD" value in the sent record. A foreground send and a remind click then add to the log,
// which must hold the record dump marker but never the code.
TEST(InstructorRegistrationRecord, ConfiguredAuthenticationCodeIsUsedAndNeverLogged)
{
    RegistrationFixture f;
    QString config = QString::fromUtf8(f.folder.readFile("Resources/global_config.xml"));
    const QString group = "<" + clsGlobalSettingsXml::setting_Group_InstructorRegistration + ">";
    ASSERT_TRUE(config.contains(group));
    config.replace(group, group + "<authenticationCode>Zq81SecretCode77</authenticationCode>");
    f.folder.writeFile("Resources/global_config.xml", config.toUtf8());
    LogCapture log;
    f.writeRecord(R"({"api":{"authentication":"OLD"}})");
    auto reg = f.make({"Physics"});
    reg->startUp();
    ASSERT_TRUE(waitForWorkers(*reg));
    ASSERT_FALSE(reg->calls().isEmpty());
    EXPECT_EQ(reg->calls().first().record.value("authentication").toString(), "Zq81SecretCode77");
    bool attempted = false;
    reg->sendAndSave(QUuid::createUuid(), "UFX", "a@b.cc", "A", "B", attempted);
    reg->remindButtonClicked();
    ASSERT_TRUE(waitForWorkers(*reg));
    EXPECT_FALSE(log.messages().isEmpty());
    EXPECT_FALSE(log.contains("Zq81SecretCode77"));
    EXPECT_TRUE(log.contains("m_instructorRegistrationInfoJson="));
}
