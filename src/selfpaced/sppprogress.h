#pragma once

#include "selfpaced/correctpoints.h"
#include "selfpaced/isppprogresswindow.h"

#include <QDialog>
#include <QMap>
#include <QMutex>
#include <QString>

class ActionList;
class Controller;
class IVoteSession;
class IVoteSessionStack;
class QCheckBox;
class QMessageBox;
class QStandardItemModel;
class RemoteIDFileHandler;
class TallyoLite;
class TallyoSettings;
class VoteEventsQt;
namespace Ui {
class SppProgress;
}

// The results display of a self-paced poll: one row per student who has
// started the quiz (ID, name, score, completion) with the class averages.
// It also holds the running poll's answer key, which the answer totals read
// on vote threads; those readers get copies taken under the window's lock.
// Before it shows student data it warns, unless the instructor turned the
// warning off. Created once, without parent, and only shown and hidden.
class SppProgress final : public QDialog, public ISppProgressWindow
{
    Q_OBJECT
    // Set by the polling state while its stop prompt is open.
    Q_PROPERTY(bool stopConfirmationOpen READ stopConfirmationOpen WRITE setStopConfirmationOpen)
public:
    static const char *const PriorToOpeningSppProgressMsg;
    static const char *const PriorToOpeningSppProgressCheckboxText;

    SppProgress(TallyoLite *toolbar, Controller *controller, IVoteSessionStack *voteSessionStack,
                VoteEventsQt *voteEvents, ActionList *actionList, TallyoSettings *settings,
                QWidget *parent = nullptr);
    ~SppProgress() override;

    QMap<int, QStringList> answerKeyCorrectAnswers() const override;
    QString averageCompleteText() const override;
    void hideProgressWindow() override;
    bool isProgressWindowVisible() const override;
    QObject *qObject() override { return this; }

    // Empties the table and reloads the registrations, the roster names and
    // the pending start's answer key.
    Q_INVOKABLE void clear();
    Q_INVOKABLE void closeWarning();
    Q_INVOKABLE bool getSelfPacedProgressAlertShow() const;
    void loadRosterAndRegistration();
    void initializeModel();

    QMap<int, CorrectPoints> answerKey() const;
    bool hasAnswerKey() const { return m_hasAnswerKey; }
    bool stopConfirmationOpen() const { return m_stopPromptOpen; }
    void setStopConfirmationOpen(bool open) { m_stopPromptOpen = open; }
    QStandardItemModel *model() const { return m_model; }
    QMessageBox *warningBox() const { return m_warningBox; }
    QCheckBox *warningCheckBox() const { return m_warningCheckBox; }

    // Whole percent, a half rounded away from zero; "NA" for a value that is no number.
    static QString percentText(double value);

signals:
    void windowClosed();
    void on_closePriorToOpeningSppProgressWarning();

public slots:
    void displayProgressWindow() override;
    void updateGUI(QString clickerID, bool isSppPolling, int question);
    void msgBoxResponded();
    void closeButtonClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateTexts();
    void setModelColumns();
    void refreshAverages();
    bool isPolling() const;
    QString pendingAnswerKeyFile() const;

    Ui::SppProgress *m_ui;
    TallyoLite *m_toolbar;
    Controller *m_controller;
    IVoteSessionStack *m_voteSessionStack;
    VoteEventsQt *m_voteEvents;
    ActionList *m_actionList;
    TallyoSettings *m_settings;
    IVoteSession *m_currentVoteSession = nullptr;
    QStandardItemModel *m_model;
    QMap<QString, int> m_rowOfRemote;
    QMap<int, double> m_scoreOfRow;
    QMap<int, double> m_completionOfRow;
    QMessageBox *m_warningBox;
    QCheckBox *m_warningCheckBox;
    bool m_stopPromptOpen = false;
    RemoteIDFileHandler *m_remoteIdHandler;
    QMap<QString, QString> m_studentOfRemote;
    QMap<QString, QString> m_nameOfStudent;
    bool m_hasAnswerKey = false;
    QStringList m_headerTexts;
    // Guards what vote threads read: the answer key and the average text.
    mutable QMutex m_sharedLock;
    QMap<int, CorrectPoints> m_answerKey;
    QString m_averageCompleteText;
};
