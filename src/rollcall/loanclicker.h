#pragma once

#include "rollcall/iloanregister.h"
#include "roster/lmsentry.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

class CaptureBaseCodeModel;
class Controller;
class IDesignStyle;
class RemoteIDFileHandler;
class TallyoSettings;
class VoteEventsQt;

namespace Ui {
class LoanClicker;
}

// Lends a remote to a roster student: for the term (a registration in the
// course's RemoteID.csv) or for the current class session (a loan the
// session writer records at that remote's votes). While a class session
// runs the dialog takes the remote's ID straight from the remote.
class LoanClicker final : public QDialog, public ILoanRegister
{
    Q_OBJECT
public:
    struct StudentInfo {
        QString student;
        QString firstName;
        QString surname;
        QString studentID;
    };

    // The toolbar is disabled while the dialog is open; its visibility
    // picks between a floating window and a modal run.
    LoanClicker(TallyoSettings *settings, Controller *controller, CaptureBaseCodeModel *captureModel,
                VoteEventsQt *voteEvents, IDesignStyle *designStyle, QWidget *toolbar, QWidget *parent = nullptr);
    ~LoanClicker() override;

    void setToolBarShownState(bool shown) { m_toolBarShownState = shown; }

    bool getRemoteIDTemporaryRegistered(const QString &remoteId, QString &student) override;
    // At every class-session start: forgets the loans unless the start resumes a session.
    void clearRemoteIDTemporaryRegistrationIfNewSession();
    void setResumeSessionFlag(bool resumed, const QMap<QString, QString> &loans);

    // Splits a list entry "Surname, First (ID)" into its three parts.
    void updateStudentInfo(QString entry);
    QString firstName() const { return m_firstName; }
    QString surname() const { return m_surname; }
    QString studentID() const { return m_studentID; }
    bool isCaptureActive() const { return m_captureActive; }
    QMap<QString, StudentInfo> temporaryLoans() const { return m_temporaryRemoteIDMap; }

    // The list entry of one roster student.
    static QString listEntry(const LMSEntry &entry);

public slots:
    void displayLoanClicker();
    void saveClicked();
    void reject() override;
    bool validateRemoteID(QString text);
    void captureRemoteIDSlot(const QString &code, const QString &clickerID);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum Outcome { KeepOpen = 0, CloseUnchanged = 1, Add = 2, Replace = 3 };

    bool loadData();
    void showLoanClickerUI();
    void setTransmitActive(bool active);
    bool validateDataEntry();
    int validateAgainstRemoteIDCsvFile();
    int validateAgainstTemporaryRegistrationMap();
    void updateTemporaryRemoteID();
    int confirmStudentRemotes(int assigned);
    QString durationPhrase() const;
    // A warning box titled "Loan Clicker"; true when the instructor chose Assign.
    bool showMessage(const QString &text, const QString &holder, const QString &explanation, bool offerAssign);
    static QString holderLine(const QString &firstName, const QString &surname, const QString &remote);
    void keepOpen();
    void reportWriteFailure();

    Ui::LoanClicker *m_ui;
    TallyoSettings *m_settings;
    Controller *m_controller;
    CaptureBaseCodeModel *m_captureModel;
    VoteEventsQt *m_voteEvents;
    IDesignStyle *m_designStyle;
    QWidget *m_toolbar;
    RemoteIDFileHandler *m_registry;
    QString m_title;
    QString m_transmitHint;
    bool m_toolBarShownState = false;
    bool m_captureActive = false;
    QString m_remoteID;
    QString m_firstName;
    QString m_surname;
    QString m_studentID;
    QString m_student;
    QString m_fullName;
    QMap<QString, StudentInfo> m_temporaryRemoteIDMap;
    QMap<QString, QString> m_resumedLoanMap;
    bool m_resumeSessionFlag = false;
    // The roster records behind the list entries, in list order.
    QList<LMSEntry> m_entries;
    bool m_modalRunning = false;
};
