#pragma once

#include "applicationfixture.h"
#include "../cloud/base/throwingprotocol.h"

#include "cloud/base/connectnimbobase.h"
#include "cloud/base/tallyonimbobase.h"
#include "platform/linkstatusprovider.h"
#include "settings/clsglobalsettingsxml.h"
#include "support/cloudtestservice.h"

#include <QDir>
#include <QFile>

// The application's working folder pointed at the local cloud service, on a
// computer whose one wired link is up (the cloud base checks the link before
// it connects).
class CloudApplicationFixture : public ApplicationFixture
{
protected:
    void TearDown() override
    {
        application.reset();
        LinkStatusProvider::setDefaultRoot(QString());
        ConnectNimboBase::restoreTimings();
        TallyoNimboBase::restoreTimings();
    }

    // Call from SetUp before startApplication(); a failure is fatal.
    void prepareCloudFolder()
    {
        prepareFolder();
        ASSERT_TRUE(service.start());
        service.writeGlobalConfig(folder.path());
        // The settings file is completed once per process; this folder's is new.
        clsGlobalSettingsXml::bGlobalConfigXmlFileUpdated = false;
        const QString eth0 = folder.filePath(QStringLiteral("net/eth0"));
        QDir().mkpath(eth0 + QStringLiteral("/device"));
        for (const auto &file : {std::make_pair("carrier", "1"), std::make_pair("operstate", "up"),
                                 std::make_pair("type", "1"), std::make_pair("flags", "0x1003")}) {
            QFile out(eth0 + QLatin1Char('/') + QLatin1String(file.first));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(file.second) + '\n');
        }
        LinkStatusProvider::setDefaultRoot(folder.filePath(QStringLiteral("net")));
        ConnectNimboBase::setTimings(0, 100);
    }

    // The application polls through the real cloud base.
    void useCloudBase()
    {
        manager.enabled = true;
        nimboManager = &manager;
    }

    // Signs prof@school.edu in through the Controller and waits until the
    // cloud base reports itself connected; the service's reply goes to reply.
    void signInToCloud(QString *reply = nullptr)
    {
        ErrResp signIn;
        const QString answer =
            application->controller()->login(QStringLiteral("prof@school.edu"), QStringLiteral("Secret99"), signIn);
        ASSERT_FALSE(signIn.bErr);
        if (reply)
            *reply = answer;
        ASSERT_TRUE(waitFor([this] { return application->controller()->getNimboBaseState() == Controller::Connected; },
                            BaseTimeoutMs))
            << "the cloud base was not reported found and connected";
    }

    CloudTestService service;
    TestNimboManager manager;
};
