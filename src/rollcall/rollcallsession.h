/*
 * Declares a vote session whose only real work is taking in votes. Totals, correct answers,
 * precision, chart type and insertion callbacks are overridden with bodies that do nothing or
 * return fixed values.
 */
#pragma once

#include "votemodel/ivotesession.h"

class IVoteEvents;
class RollCallModel;

// The current vote session while roll call runs: hands the answer keys of
// every remote to the roll-call model and keeps no totals.
class RollCallSession final : public IVoteSession
{
public:
    RollCallSession(RollCallModel *model, IVoteEvents *events);
    ~RollCallSession() override = default;

    // An answer equal to this text is stored by addVote but never passed to the model.
    static const QString voteFQstr;

    void addVote(IVoteElement *vote) override;
    void registerUsage() override {}
    void unregisterUsage() override {}
    // There are no totals, so callers get null and must handle it.
    TotalAnswers *ptrTotalAnswers() override { return nullptr; }
    void setCorrectAnswer(const QVoteAnswer &) override {}
    void unsetCorrectAnswer(const QVoteAnswer &) override {}
    QList<QString> getCorrectAnswers() const override { return {}; }
    // Every answer counts as correct, matching the empty list from getCorrectAnswers.
    bool isACorrectAnswer(const QVoteAnswer &) const override { return true; }
    int getPrecision() const override { return 0; }
    void setPrecision(unsigned int) override {}
    void callbackCompleteInsertion(IVoteElement *, QString) override {}
    void callbackRejectInsertion(IVoteElement *, QString) override {}
    void changePrecision(const int &, int) override {}
    bool isChartTypeNotHisto() const override { return false; }
    void setChartTypeNotHisto(const bool &, int) override {}
    void getQuizFullVoteListByClickerId(QString, QMap<int, QMap<QString, QList<IVoteElement *>>> &) override {}

private:
    // Not owned here and may be null; addVote checks it before each insert.
    RollCallModel *m_model;
};
