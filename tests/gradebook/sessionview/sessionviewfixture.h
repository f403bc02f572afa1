/*
 * Builds a temporary course with two stored session files and gives each session-view test a fresh
 * window over them. SetUp writes the XML, loads it through clsLectures and registers a fake cloud
 * base with the Controller. makeView then builds the SessionViewWindow over those lectures, and
 * the helpers read its list, table, bars and check boxes back. The settings, vote stack, action
 * list and controller are members wired to one another at construction, so their declaration order
 * follows what each one is given.
 */
#pragma once

#include "core/actionlist.h"
#include "core/controller.h"
#include "core/sessionsparameters.h"
#include "core/tallyointerface.h"
#include "core/tallyosettingscoreview.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/sessionview/sessionviewwindow.h"
#include "settings/tallyosettings.h"
#include "support/dialoganswerer.h"
#include "support/fakevotebase.h"
#include "support/nopollingtoolbarstyles.h"
#include "support/tempworkingfolder.h"
#include "votemodel/votesessionstack.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QTableWidget>
#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLocale>

#include <memory>

// A course with two stored sessions: "Week 3" ran on the cloud service and
// holds a multiple-choice question with correct answer B, a numeric, a
// short-answer and a long-answer question and a deleted question; "Week 4"
// never ran on the cloud service. A Controller with a cloud base.
class SessionViewFixture : public ::testing::Test
{
protected:
    // Week 3 carries this suuid; Week 4 carries none, which is what marks it as never run on the
    // cloud service.
    static QString sessionUuid() { return QStringLiteral("{11111111-2222-3333-4444-555555555555}"); }
    // The single %1 follows eleven zeros, so only n from 0 to 9 keeps the last group twelve
    // characters long; the fixture uses 1 to 5.
    static QString questionUuid(int n) { return QStringLiteral("{aaaaaaaa-0000-0000-0000-00000000000%1}").arg(n); }

    void SetUp() override
    {
        // Fixes number and percent formatting so expected texts such as "1.00" and "75%" match on
        // any machine; TearDown puts the same locale back after a test that changed it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Both files must exist before loadSessions runs; a test that adds a file later builds new
        // lectures. The tests find Week 4 at index 0 and Week 3 at index 1.
        folder.writeFile(QStringLiteral("Classes/Biology/SessionData/L1309231102.xml"), cloudSession().toUtf8());
        folder.writeFile(QStringLiteral("Classes/Biology/SessionData/L1309301102.xml"), localSession().toUtf8());
        settings.setCurrentCoursePath(coursePath());
        lectures = std::make_unique<clsLectures>(coursePath(), nullptr);
        lectures->setClassFolderPath(coursePath());
        // A fatal assertion in SetUp stops the test before its body when the two sessions did not
        // load.
        ASSERT_TRUE(lectures->loadSessions(nullptr));
        ASSERT_EQ(lectures->sessions.size(), 2);
        // Gives the controller a cloud base for every window makeView builds later.
        controller.addBaseInterface(&cloud);
    }

    void TearDown() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    QString coursePath() const { return folder.filePath(QStringLiteral("Classes/Biology")); }
    QString file(const QString &name) const { return coursePath() + QStringLiteral("/SessionData/") + name; }

    static QString cloudSession()
    {
        // One vote: id is the remote with a leading # and ans is the answer it gave.
        const QString v = QStringLiteral("<v id=\"#%1\" ans=\"%2\"/>");
        // Each resp_x holds "count||points". A gets votes 1 to 3 and B gets vote 4, so resp_a is
        // 3||1.00 and resp_b is 1||4.00, which the view shows as 75% and 25%.
        return QStringLiteral("<ssn ssnn=\"Week 3\" part=\"2.00\" MinPart_S=\"at least 75% of the questions\" "
                              "minrep=\"3\" suuid=\"%1\">").arg(sessionUuid())
               + QStringLiteral("<p idx=\"1\" qType=\"MC\" qn=\"Capital\" cans=\"B\" anspt=\"3\" anypt=\"1\" "
                                "quuid=\"%1\" resp_a=\"3||1.00\" resp_b=\"1||4.00\" resp_c=\"0||1.00\" "
                                "resp_d=\"0||1.00\" resp_e=\"0||1.00\">").arg(questionUuid(1))
               + v.arg(1).arg("A") + v.arg(2).arg("A") + v.arg(3).arg("A") + v.arg(4).arg("B") + QStringLiteral("</p>")
               + QStringLiteral("<p idx=\"2\" qType=\"NU\" qn=\"Length\" sig=\"3\" anspt=\"3\" anypt=\"1\" quuid=\"%1\">")
                     .arg(questionUuid(2))
               + v.arg(1).arg("12") + v.arg(2).arg("12") + v.arg(3).arg("13")
               + QStringLiteral("<respLs><respR respS=\"12\" respLS=\"12\" respCP=\"2||1.00\"/>"
                                "<respR respS=\"13\" respLS=\"13\" respCP=\"1||1.00\"/></respLs></p>")
               + QStringLiteral("<p idx=\"3\" qType=\"AN\" qn=\"Animal\" sig=\"16\" anspt=\"3\" anypt=\"1\" quuid=\"%1\">")
                     .arg(questionUuid(3))
               + v.arg(1).arg("CAT") + v.arg(2).arg("cat") + v.arg(3).arg("DOG")
               + QStringLiteral("<respLs><respR respS=\"CAT\" respLS=\"cat\" respCP=\"2||1.00\"/>"
                                "<respR respS=\"DOG\" respLS=\"dog\" respCP=\"1||1.00\"/></respLs></p>")
               + QStringLiteral("<p idx=\"4\" qType=\"LA\" qn=\"Essay\" anspt=\"3\" anypt=\"1\" quuid=\"%1\">")
                     .arg(questionUuid(4))
               + v.arg(1).arg("long b") + v.arg(2).arg("long b") + v.arg(3).arg("long a")
               + QStringLiteral("<respLs><respR respS=\"long a\" respLS=\"long a\" respCP=\"1||1.00\"/>"
                                "<respR respS=\"long b\" respLS=\"long b\" respCP=\"2||1.00\"/></respLs></p>")
               + QStringLiteral("<p idx=\"5\" qType=\"MC\" qn=\"Dropped\" isDel=\"Y\" anspt=\"3\" anypt=\"1\" "
                                "quuid=\"%1\" resp_a=\"1||1.00\">").arg(questionUuid(5))
               + v.arg(1).arg("A") + QStringLiteral("</p></ssn>\n");
    }

    static QString localSession()
    {
        // No cans anywhere, so the bars of this session take row colours instead of right and
        // wrong colours.
        return QStringLiteral("<ssn ssnn=\"Week 4\" part=\"0.00\" MinPart_S=\"100% of questions\" minrep=\"2\">"
                              "<p idx=\"1\" qType=\"MC\" qn=\"First\" anspt=\"2\" anypt=\"1\" resp_a=\"1||1.00\" "
                              "resp_b=\"1||1.00\"><v id=\"#1\" ans=\"A\"/><v id=\"#2\" ans=\"B\"/></p>"
                              "<p idx=\"2\" qType=\"MC\" qn=\"Second\" anspt=\"2\" anypt=\"1\" resp_a=\"2||1.00\">"
                              "<v id=\"#1\" ans=\"A\"/><v id=\"#2\" ans=\"A\"/></p></ssn>\n");
    }

    // The stored question idx of a session file, parsed.
    QDomElement storedQuestion(const QString &name, int idx) const
    {
        // Rereads the file on each call, so it shows what the view last saved. A missing file, bad
        // XML or no matching idx gives a null element.
        QDomDocument doc;
        doc.setContent(folder.readFile(QStringLiteral("Classes/Biology/SessionData/") + name));
        const QDomNodeList list = doc.elementsByTagName(QStringLiteral("p"));
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).toElement().attribute(QStringLiteral("idx")).toInt() == idx)
                return list.at(i).toElement();
        }
        return QDomElement();
    }
    QDomElement storedRoot(const QString &name) const
    {
        QDomDocument doc;
        doc.setContent(folder.readFile(QStringLiteral("Classes/Biology/SessionData/") + name));
        return doc.documentElement();
    }

    SessionViewWindow *makeView(int sessionIndex = 1)
    {
        // Assigning a new window deletes the one an earlier makeView built. The null arguments
        // leave those collaborators out of every window built here.
        view = std::make_unique<SessionViewWindow>(nullptr, nullptr, &controller, &settings, nullptr, &actions,
                                                   nullptr, nullptr);
        view->setSession(QStringLiteral("Biology"), lectures.get(), sessionIndex);
        return view.get();
    }
    template <typename T>
    T *child(const char *name) const
    {
        // Looks up by objectName under the current view, so makeView must run first. An unknown
        // name gives null.
        return view->findChild<T *>(QString::fromLatin1(name));
    }

    QStringList columnTexts(int column) const
    {
        QStringList texts;
        QTableWidget *table = view->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        for (int row = 0; row < table->rowCount(); ++row)
            texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
        return texts;
    }
    QColor barColour(const QString &key) const
    {
        // The key is the response text of a row and must be in getRowBars. The pair's first member
        // gives the bar's colour and the second its width.
        return view->getRowBars().value(key).first->backgroundBrush().color();
    }
    int barWidth(const QString &key) const { return view->getRowBars().value(key).second->width(); }
    bool checked(const QString &key) const
    {
        // Column 0's item carries the check box that marks a response correct. The key must be in
        // getRowItems.
        return view->getRowItems().value(key).value(0)->checkState() == Qt::Checked;
    }

    TempWorkingFolder folder;
    TallyoSettings settings;
    // Members are built in declaration order, so each one must stay below the members it is given.
    // coreSettings and stack need settings, and the controller needs coreSettings, stack, actions
    // and styles.
    TallyoSettingsCoreView coreSettings{&settings};
    VoteSessionStack stack{nullptr, &settings, nullptr, nullptr};
    ActionList actions{QStringLiteral("Tallyo Classic")};
    NoPollingToolbarStyles styles;
    Controller controller{&coreSettings, &stack, new SessionsParameters, nullptr, nullptr, &actions, &styles};
    FakeVoteBase cloud{TallyoInterface::NimboBase};
    std::unique_ptr<clsLectures> lectures;
    // view is declared after lectures, so the view, which keeps a pointer to them, is destroyed
    // first.
    std::unique_ptr<SessionViewWindow> view;
    DialogAnswerer answerer;
};
