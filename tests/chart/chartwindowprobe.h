#pragma once

#include "chart/chartcontainer.h"
#include "chart/chartwebkit.h"
#include "cloud/client/nimboquestion.h"
#include "support/waitfor.h"

#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

// Watches a results chart window: waits for its page and reads what the page holds.
class ChartWindowProbe
{
public:
    struct Signal {
        QString answer;
        VoteSessionID id;
        bool withRecord;
        bool set;
        QStringList recordAnswers;
    };

    explicit ChartWindowProbe(ChartContainer &window)
        : m_window(window)
    {
        QObject::connect(&window, &ChartContainer::correctAnswerSignal, &window,
                         [this](QString answer, VoteSessionID id, NimboQuestion *question, bool set) {
                             emitted << Signal{answer, id, question != nullptr, set,
                                               question ? question->getCorrectAnswers() : QStringList()};
                         });
    }

    QVariant page(const QString &script) const
    {
        return m_window.chartView()->findChild<QWebView *>()->page()->mainFrame()->evaluateJavaScript(script);
    }
    QString url() const { return m_window.chartView()->findChild<QWebView *>()->url().toString(); }

    // Waits for the next chart page (not the placeholder shown first) and the redraw that follows it.
    bool waitForPage()
    {
        QSignalSpy ready(m_window.chartView(), &ChartWebKit::readySignal);
        do {
            if (!ready.wait(10000))
                return false;
        } while (page("typeof init").toString() != "function");
        settle();
        return true;
    }
    // Waits until the page holds bars (the window's first redraw comes 500 ms after it opened).
    bool waitForBars()
    {
        return waitFor([this] { return !shownKeys().isEmpty(); });
    }
    // Waits until the page has received the votes.
    bool waitForVotes()
    {
        return waitFor([this] { return page("totalVotes").toInt() > 0; });
    }
    // Waits until the page holds this total, that is until the redraw that
    // follows a vote has run.
    bool waitForTotal(int votes)
    {
        return waitFor([this, votes] { return page("totalVotes").toInt() == votes; });
    }
    // Lets queued vote notifications and the coalesced redraw run.
    void settle(int ms = 80) { QTest::qWait(ms); }

    QStringList shownKeys() const
    {
        return page("chartData.map(function (d) { return String(d.key); })").toStringList();
    }

    QStringList answersOfSignals() const
    {
        QStringList result;
        for (const Signal &s : emitted)
            result << QString("%1 %2%3").arg(s.set ? "set" : "unset", s.answer, s.withRecord ? " +record" : "");
        return result;
    }

    QList<Signal> emitted;

private:
    ChartContainer &m_window;
};
