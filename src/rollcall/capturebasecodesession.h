/*
 * Declares the vote session used while remote IDs are captured. Every IVoteSession member except
 * addVote is satisfied with a no-op or a fixed answer, so this session keeps no totals, correct
 * answers or precision.
 */
#pragma once

#include "votemodel/ivotesession.h"

class IVoteEvents;
class CaptureBaseCodeModel;

// The current vote session while the loan dialog waits for a remote to send
// its ID: hands each log-in message to the capture model.
class CaptureBaseCodeSession final : public IVoteSession
{
public:
    CaptureBaseCodeSession(CaptureBaseCodeModel *model, IVoteEvents *events);
    ~CaptureBaseCodeSession() override = default;

    static const QString voteFQstr;
    static const QString voteForLogin;

    void addVote(IVoteElement *vote) override;
    void registerUsage() override {}
    void unregisterUsage() override {}
    // No answer totals exist for this session, so callers get nullptr.
    TotalAnswers *ptrTotalAnswers() override { return nullptr; }
    void setCorrectAnswer(const QVoteAnswer &) override {}
    void unsetCorrectAnswer(const QVoteAnswer &) override {}
    QList<QString> getCorrectAnswers() const override { return {}; }
    // Any answer counts as correct, because setCorrectAnswer stores nothing.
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
    CaptureBaseCodeModel *m_model;
};
