#pragma once

#include "../client/cloudclientfixture.h"
#include "throwingprotocol.h"

#include "cloud/base/nimboclickerapi.h"
#include "cloud/base/nimboconnectloop.h"
#include "cloud/base/protocolnimboclicker.h"
#include "cloud/base/tallyonimbobase.h"
#include "core/basemanagementeventsqt.h"

#include <memory>

// A real cloud base over the local cloud service, signed in as
// prof@school.edu with the course "Physics 101" created there. The
// background connect loop stays off while a test runs.
class SignedInCloudFixture : public CloudClientFixture
{
protected:
    void SetUp() override
    {
        CloudClientFixture::SetUp();
        bGlobalNimboBaseConnectLoop = false;
    }

    void TearDown() override
    {
        m_base.reset();
        m_api.reset();
        TallyoNimboBase::restoreTimings();
        bGlobalNimboBaseConnectLoop = true;
        CloudClientFixture::TearDown();
    }

    // Creates the account and the base, signs in and creates the course;
    // a failure is fatal to the test.
    void signInWithCourse()
    {
        m_account = m_service.addAccount(QStringLiteral("prof@school.edu"), QStringLiteral("Secret99"));
        m_api = std::make_unique<NimboClickerAPI>(&m_events, &m_manager, &m_protocol);
        m_base = std::make_unique<TallyoNimboBase>(&m_events, m_api.get(), &m_manager, nullptr, nullptr);
        m_base->setBaseIdx(1);
        ErrResp err;
        m_base->login(QStringLiteral("prof@school.edu"), QStringLiteral("Secret99"), err);
        ASSERT_FALSE(err.bErr);
        WebServerCourse course;
        course.m_courseName = QStringLiteral("Physics 101");
        m_base->createWebCourse(course, err);
        m_courseId = course.m_id.toString(QUuid::WithoutBraces);
        ASSERT_FALSE(course.m_id.isNull());
    }

    BaseManagementEventsQt m_events;
    TestNimboManager m_manager;
    ProtocolNimboClicker m_protocol;
    std::unique_ptr<NimboClickerAPI> m_api;
    std::unique_ptr<TallyoNimboBase> m_base;
    CloudTestService::Account m_account;
    QString m_courseId;
};
