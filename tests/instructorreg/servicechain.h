/*
 * Builds the application's own cloud request chain for a test. ServiceChain starts the local cloud
 * test service and writes global settings naming it into a RegistrationFixture folder. It then
 * wires NimboClickerAPI, TallyoNimboBase, Controller and TallyoNimboManager over shared events and
 * protocol objects. ChainRegistration is the InstructorRegistration under test, built with
 * deferred start-up, so a test fills its course lists before calling startUp. The chain's
 * constructor changes process-wide state (timeouts, the connect-loop flag, the server host), and
 * its destructor puts that state back.
 */
#pragma once

#include "registrationfixture.h"

#include "cloud/account/tallyonimbomanager.h"
#include "cloud/base/nimboclickerapi.h"
#include "cloud/base/nimboconnectloop.h"
#include "cloud/base/protocolnimboclicker.h"
#include "cloud/base/tallyonimbobase.h"
#include "cloud/client/cloudtimeouts.h"
#include "cloud/client/serverpath.h"
#include "core/actionlist.h"
#include "core/basemanagementeventsqt.h"
#include "core/controller.h"
#include "core/ipollingtoolbarstyles.h"
#include "core/sessionsparameters.h"
#include "core/tallyosettingscoreview.h"
#include "support/cloudtestservice.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/registrationrequests.h"
#include "votemodel/votesessionstack.h"

#include <QJsonArray>
#include <QLabel>

#include <memory>

// The record over the application's own request chain (cloud feature
// manager, Controller, cloud base, cloud client) to the local cloud test
// service; only the main window's course lists and the platform are stood in.
class ChainRegistration final : public InstructorRegistration
{
public:
    // No parent window is passed, and DeferStartUp keeps anything from running until the test
    // calls the re-exposed startUp after setting the public lists.
    ChainRegistration(TallyoNimboManager *manager, Controller *controller, TallyoSettings *settings,
                      TallyoVariables *variables)
        : InstructorRegistration(manager, controller, settings, variables, nullptr, DeferStartUp{})
    {
        // Pins the clock to one fixed day, so date-dependent registration logic gives the same
        // result on every run.
        setClock([] { return QDate(2026, 12, 14); });
    }
    // Calls waitForSends while the ChainRegistration part of the object still exists, before the
    // base destructor runs.
    ~ChainRegistration() override { waitForSends(); }
    using InstructorRegistration::startUp;

    // Read only through fetchCourseInfo; ServiceChain::make sets courses and leaves lmsTypes and
    // remotes empty.
    QStringList courses, lmsTypes, remotes;

protected:
    // Stands in for the main window's course lists by copying the three public lists over whatever
    // the out-parameters held.
    void fetchCourseInfo(QStringList &c, QStringList &l, QStringList &r) override
    {
        c = courses;
        l = lmsTypes;
        r = remotes;
    }
    // Returns a new FixedOperatingSysInfo on each call instead of querying the platform.
    IOperatingSysInfo *makeOperatingSysInfo() override { return new FixedOperatingSysInfo; }
};

// A working folder whose global settings name the local cloud test service,
// and the application's cloud chain built over it.
// The warning label's text without its leading icon.
inline QString shownWarning(const QLabel *label)
{
    // Keeps what follows the first "> ", the end of the icon markup; with no icon the text is
    // returned whole, e.g. "<img src=x> Expired" gives "Expired".
    const QString text = label->text();
    const int icon = text.indexOf(QLatin1String("> "));
    return icon < 0 ? text : text.mid(icon + 2);
}

class ServiceChain
{
public:
    // Given to CloudTimeouts::set as its first two values, so a request to the service gives up
    // after 1.5 s.
    static constexpr int RequestMs = 1500;

    ServiceChain()
    {
        // The result is stored rather than asserted, so each test checks started() itself.
        m_started = service.start();
        // The config must be on disk before ServerPath reads the settings on the next line.
        service.writeGlobalConfig(fixture.folder.path());
        // Built only for its effect from those settings; the destructor's ServerPath reset calls
        // undo it.
        ServerPath endpoints(&fixture.settings);
        CloudTimeouts::set(RequestMs, RequestMs, 100, 3000);
        bGlobalNimboBaseConnectLoop = false;
        // The order follows the dependencies: the API over events, manager and protocol, the base
        // over the API, then the Controller, which gets the base before the manager is given the
        // controller.
        api = std::make_unique<NimboClickerAPI>(&events, &manager, &protocol);
        base = std::make_unique<TallyoNimboBase>(&events, api.get(), &manager, nullptr, nullptr);
        controller = std::make_unique<Controller>(&coreSettings, &stack, new SessionsParameters, nullptr, &manager,
                                                  &actions, &styles);
        controller->addBaseInterface(base.get());
        manager.injectController(controller.get());
        // Two institutions are seeded so a search can tell the chosen one from another; the
        // server-time reply is set as raw JSON.
        service.addInstitution(QJsonObject{{"id", InstitutionUuid}, {"name", "Universidade Federal X"}});
        service.addInstitution(QJsonObject{{"id", OtherUuid}, {"name", "State University"}});
        service.setServerTime(R"({"serverTime":"2026-12-14T09:30:00Z"})");
    }

    ~ServiceChain()
    {
        // Resets in reverse order of construction while the members they point into still exist,
        // then restores the process-wide values the constructor changed.
        controller.reset();
        base.reset();
        api.reset();
        bGlobalNimboBaseConnectLoop = true;
        CloudTimeouts::restoreDefaults();
        ServerPath::ResetToDefaultHost();
        ServerPath::ResetToDefaultHostOnSearch();
    }

    bool started() const { return m_started; }

    // Each call builds a fresh registration over the same chain, still with start-up deferred.
    std::unique_ptr<ChainRegistration> make(const QStringList &courses = {})
    {
        auto reg = std::make_unique<ChainRegistration>(&manager, controller.get(), &fixture.settings,
                                                       &fixture.variables);
        reg->courses = courses;
        return reg;
    }

    // The registration requests the service received, in order: "insert",
    // "update" or "time", with the body of the first two.
    QList<QPair<QString, QJsonObject>> registrationRequests() const
    {
        return registrationRequestsTo(service);
    }
    // Institution searches the service received.
    int searches() const
    {
        int count = 0;
        for (const auto &r : service.received())
            count += r.request.path == QLatin1String("/palvex/v1/search");
        return count;
    }
    QList<CloudTestService::Received> registrationReceived() const
    {
        QList<CloudTestService::Received> found;
        // Keeps the service's received order, filtered on the registration path prefix.
        for (const CloudTestService::Received &r : service.received())
            if (r.request.path.startsWith(QLatin1String("/v1/instructor/registration/")))
                found << r;
        return found;
    }

    // The same fixed ids seed the service and appear in test expectations.
    static inline const QString InstitutionUuid = QStringLiteral("5d1e0c2a-7b3f-4e9a-8c6d-1f2e3a4b5c6d");
    static inline const QString OtherUuid = QStringLiteral("9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d");

    // Members are built in declaration order, so fixture and service exist before the views and
    // manager that take fixture.settings; api, base and controller are made in the constructor
    // body.
    RegistrationFixture fixture;
    CloudTestService service;
    TallyoSettingsCoreView coreSettings{&fixture.settings};
    VoteSessionStack stack{nullptr, &fixture.settings, nullptr, nullptr};
    ActionList actions{QStringLiteral("Tallyo Classic")};
    NoPollingToolbarStyles styles;
    TallyoNimboManager manager{&fixture.settings};
    BaseManagementEventsQt events;
    ProtocolNimboClicker protocol;
    std::unique_ptr<NimboClickerAPI> api;
    std::unique_ptr<TallyoNimboBase> base;
    std::unique_ptr<Controller> controller;

private:
    bool m_started = false;
};
