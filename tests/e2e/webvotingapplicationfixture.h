#pragma once

#include "applicationfixture.h"
#include "settings/clsglobalsettingsxml.h"
#include "support/basesimulator.h"
#include "support/webvotingtestserver.h"
#include "votemodel/ivotesession.h"
#include "votemodel/totalanswers.h"

// The whole application with web voting: a configuration file names the
// local web-voting service, which lists the course "Physics 101", cloud
// polling is off, and the simulated 2.4 GHz base can be plugged in beside it.
class WebVotingApplicationFixture : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        WebVotingTestServer::Account account;
        account.email = email();
        account.password = password();
        account.firstName = QStringLiteral("Ada");
        account.lastName = QStringLiteral("Lovelace");
        account.courses.append({QStringLiteral("Physics 101"), QStringLiteral("000000"), QStringLiteral("000000"),
                                QStringLiteral("State U"), QStringLiteral("12345")});
        server.addAccount(account);
        prepareFolder();
        writeServiceConfiguration();
        turnCloudPollingOff();
    }

    void TearDown() override { stopApplicationAndBase(); }

    static QString email() { return QStringLiteral("ada@example.edu"); }
    static QString password() { return QStringLiteral("secret"); }

    void writeServiceConfiguration()
    {
        folder.writeFile(QStringLiteral("Resources/Web_Voting_Config.xml"), server.clientConfig(email(), password()));
    }

    // The global settings file as the application writes it, with cloud polling off.
    void turnCloudPollingOff()
    {
        // The file is made as start-up makes it; an earlier test's identity
        // constants are gone, so the built-in build number is used.
        clsGlobalSettingsXml::setClickerVariables(nullptr);
        clsGlobalSettingsXml::createDefaultGlobalSettingsXmlFile();
        QString text = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
        const int group = text.indexOf(QStringLiteral("<NIMBO>"));
        const int at = text.indexOf(QStringLiteral("<enabled>true</enabled>"), group);
        ASSERT_GE(at, 0);
        text.replace(at, 23, QStringLiteral("<enabled>false</enabled>"));
        folder.writeFile(QStringLiteral("Resources/global_config.xml"), text.toUtf8());
    }

    // Physics 101 open and idle with no base station, the devices' answers
    // already given to the service.
    void startPhysicsWithoutABase()
    {
        qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("no-base.tty")).toUtf8());
        startApplication();
        application->settings()->setScanFrequenciesTimeOut(0);
        passLanguageChoice();
        createCourse(QStringLiteral("Physics 101"));
        ASSERT_TRUE(waitFor([this] { return active("Idle"); }, BaseTimeoutMs)) << configuration();
    }

    // Every vote of a question in the session file that carries an answer: voter -> answer.
    static QMap<QString, QString> answersOf(const QDomElement &question)
    {
        QMap<QString, QString> answers;
        for (const QDomElement &vote : children(question, QStringLiteral("v")))
            if (!vote.attribute(QStringLiteral("ans")).isEmpty())
                answers.insert(vote.attribute(QStringLiteral("id")), vote.attribute(QStringLiteral("ans")));
        return answers;
    }

    static int toolbarCount(IVoteSession *session)
    {
        return session && session->ptrTotalAnswers() ? int(session->ptrTotalAnswers()->getTotalNumberOfVotes()) : 0;
    }

    static QString remoteId(int number)
    {
        uint8_t id[3];
        BaseSimulator::remoteIdBytes(number, id);
        return QString::fromStdString(BaseSimulator::remoteIdText(id));
    }

    // Remote number presses keys, one after the other.
    void press(int number, const QString &keys)
    {
        uint8_t id[3];
        BaseSimulator::remoteIdBytes(number, id);
        for (const QChar key : keys)
            simulator.pressKey(id, key.toLatin1());
    }

    WebVotingTestServer server;
};
