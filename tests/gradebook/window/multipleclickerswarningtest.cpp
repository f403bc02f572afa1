// The duplicate-clicker warning over a sitting: the state machine's instance
// and the gradebook's blocking instance are asked at every screen change,
// and each shows the duplicates that stand, every time it is asked.
#include "gradebookwindowfixture.h"

#include "gradebook/window/multipleclickerswarning.h"
#include "support/waitfor.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// Records every showing of the warnings it watches (which one, where) and
// closes each with its Close button, as the instructor would.
class WarningCloser final : public QObject
{
public:
    struct Showing
    {
        MultipleClickersWarning *warning;
        QPoint position;
        QStringList rows; // student and remotes of each row
    };

    void watch(MultipleClickersWarning *warning) { warning->installEventFilter(this); }
    QList<Showing> showings;
    std::function<void(MultipleClickersWarning *)> beforeClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *warning = static_cast<MultipleClickersWarning *>(watched);
        QTimer::singleShot(0, warning, [this, warning] {
            if (beforeClose)
                beforeClose(warning);
            QStringList rows;
            for (int row = 0; row < warning->table()->rowCount(); ++row)
                rows << warning->table()->item(row, 0)->text() + QLatin1Char(' ')
                        + warning->table()->item(row, 1)->text();
            showings.append({warning, warning->geometry().topLeft(), rows});
            warning->closeButtonBox()->button(QDialogButtonBox::Close)->click();
        });
        return false;
    }
};

class MultipleClickersWarningTest : public GradebookWindowFixture
{
protected:
    void SetUp() override
    {
        GradebookWindowFixture::SetUp();
        // Adams voted with both of her remotes in the first session.
        course.writeGeneralRoster({QStringLiteral("Adams, Ann, S1"), QStringLiteral("Baker, Bob, S2")});
        course.writeRemoteIds({{QStringLiteral("1A2B3C4D"), QStringLiteral("s1")},
                               {QStringLiteral("5E6F7A8B"), QStringLiteral("s1")},
                               {QStringLiteral("0A0B0C0D"), QStringLiteral("s2")},
                               {QStringLiteral("2B3C4D5E"), QStringLiteral("s2")}});
        course.writeSession(QStringLiteral("1309231102"), {{QStringLiteral("1A2B3C4D"), QStringLiteral("B")},
                                                           {QStringLiteral("5E6F7A8B"), QStringLiteral("A")},
                                                           {QStringLiteral("0A0B0C0D"), QStringLiteral("A")}});
        course.writeSession(QStringLiteral("1309301102"), {{QStringLiteral("1A2B3C4D"), QStringLiteral("A")},
                                                           {QStringLiteral("0A0B0C0D"), QStringLiteral("B")}});
        makeWindow();
        blocking = std::make_unique<MultipleClickersWarning>(&settings, nullptr, window.get());
        closer.watch(&stateDriven);
        closer.watch(blocking.get());
        for (auto signal : {&MultipleClickersWarning::on_mainWinShown, &MultipleClickersWarning::on_openGradebook,
                            &MultipleClickersWarning::on_closeGradebook})
            QObject::connect(&stateDriven, signal, [this] { ++movedOn; });
    }

    // One screen change: the state machine's instance through its
    // properties (initiators 0 to 2), a blocking caller through warnBefore.
    void screenChange(int initiator)
    {
        const int before = movedOn;
        if (initiator > 2) {
            blocking->warnBefore(initiator);
            return;
        }
        stateDriven.setShowInitiator(initiator);
        stateDriven.setProperty("displayWin", true);
        ASSERT_TRUE(waitFor([&] { return movedOn > before; }, 10000)) << "initiator " << initiator;
        EXPECT_FALSE(stateDriven.isVisible());
    }

    // The gradebook opened and closed, a report, an export, an upload and
    // the end of a class session in which a question was polled.
    void sitting()
    {
        for (int initiator : {1, 2, 4, 3, 5, 1, 2}) {
            screenChange(initiator);
            if (HasFatalFailure())
                return;
        }
        stateDriven.setStartPolling(true);
        screenChange(0);
    }

    int showingsOf(MultipleClickersWarning *warning) const
    {
        return static_cast<int>(std::count_if(closer.showings.begin(), closer.showings.end(),
                                              [warning](const WarningCloser::Showing &s) { return s.warning == warning; }));
    }

    MultipleClickersWarning stateDriven{&settings, nullptr, nullptr};
    std::unique_ptr<MultipleClickersWarning> blocking;
    WarningCloser closer;
    int movedOn = 0;
};

} // namespace

TEST_F(MultipleClickersWarningTest, EveryScreenWarnsWhileTheDuplicateStands)
{
    sitting();
    // The end of the class session looks at the newest session only, where
    // Adams used one remote.
    const QList<MultipleClickersWarning *> expected = {&stateDriven, &stateDriven, blocking.get(), blocking.get(),
                                                       blocking.get(), &stateDriven, &stateDriven};
    ASSERT_EQ(closer.showings.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(closer.showings.at(i).warning, expected.at(i)) << "showing " << i;
        EXPECT_EQ(closer.showings.at(i).rows, QStringList{"s1 1A2B3C4D,5E6F7A8B"}) << "showing " << i;
    }
    EXPECT_EQ(stateDriven.table()->item(0, 0), nullptr); // released on Close
    EXPECT_EQ(blocking->table()->item(0, 0), nullptr);

    // A new session in which Baker votes with both remotes: the end of the
    // class session shows him, every other screen both students.
    course.writeSession(QStringLiteral("1310021102"), {{QStringLiteral("0A0B0C0D"), QStringLiteral("A")},
                                                       {QStringLiteral("2B3C4D5E"), QStringLiteral("B")}});
    closer.showings.clear();
    sitting();
    ASSERT_EQ(closer.showings.size(), 8);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(closer.showings.at(i).rows, (QStringList{"s1 1A2B3C4D,5E6F7A8B", "s2 0A0B0C0D,2B3C4D5E"}))
            << "showing " << i;
    EXPECT_EQ(closer.showings.last().warning, &stateDriven);
    EXPECT_EQ(closer.showings.last().rows, QStringList{"s2 0A0B0C0D,2B3C4D5E"});
}

TEST_F(MultipleClickersWarningTest, AResolvedDuplicateThatComesBackIsShownAgain)
{
    screenChange(1);
    ASSERT_EQ(closer.showings.size(), 1);
    // The wrong remote is taken from Adams: nothing to show.
    course.writeRemoteIds({{QStringLiteral("1A2B3C4D"), QStringLiteral("s1")},
                           {QStringLiteral("0A0B0C0D"), QStringLiteral("s2")}});
    screenChange(2);
    EXPECT_EQ(closer.showings.size(), 1);
    // Registered to her again by mistake: the instructor hears of it again.
    course.writeRemoteIds({{QStringLiteral("1A2B3C4D"), QStringLiteral("s1")},
                           {QStringLiteral("5E6F7A8B"), QStringLiteral("s1")}});
    screenChange(3);
    EXPECT_EQ(closer.showings.size(), 2);
}

TEST_F(MultipleClickersWarningTest, EachInstanceComesBackToTheSamePlace)
{
    // The first time, the instructor drags each warning aside (the window
    // system moves it); later showings keep to that place.
    closer.beforeClose = [this](MultipleClickersWarning *warning) {
        if (showingsOf(warning) > 0)
            return;
        const QPoint aside = warning->geometry().topLeft() + QPoint(40, 30);
        warning->windowHandle()->setPosition(aside);
        ASSERT_TRUE(waitFor([warning, aside] { return warning->geometry().topLeft() == aside; }, 10000));
    };
    for (int round = 0; round < 3; ++round) {
        screenChange(1);
        screenChange(4);
    }
    ASSERT_EQ(showingsOf(&stateDriven), 3);
    ASSERT_EQ(showingsOf(blocking.get()), 3);
    for (const WarningCloser::Showing &showing : qAsConst(closer.showings)) {
        const WarningCloser::Showing &first = showing.warning == &stateDriven ? closer.showings.at(0)
                                                                              : closer.showings.at(1);
        EXPECT_EQ(showing.position, first.position);
    }
}
