#pragma once

#include <QDialog>
#include <QString>
#include <QUuid>

class Controller;
class ErrResp;
class SessionViewWindow;
class TallyoSettings;
class clsLectures;

// "Session Summary": one stored session's figures, its name to edit and
// the Delete Session button. The caller applies an edited name after Done
// through setNewSessionName(); after a deletion the dialog closes and
// needUpdateGradebookMainWin() tells the caller to refresh the gradebook.
class SessionSummary final : public QDialog
{
    Q_OBJECT
public:
    SessionSummary(Controller *controller, QString courseName, TallyoSettings *settings, clsLectures *lectures,
                   int sessionIndex, bool needUpdate, SessionViewWindow *parent);
    ~SessionSummary() override;

    // True when an edited name was stored; false when the name is unchanged
    // or, after the write-failure box, when the file kept the old one.
    bool setNewSessionName();
    bool needUpdateGradebookMainWin() const { return mainWinNeedsUpdate; }
    bool sendDeleteSession(QUuid sessionUuid, ErrResp &errResp);

public slots:
    void deleteButtonClicked();

private:
    struct Form;
    void deleteLocally();
    void showBox(int icon, const QString &text, bool question, bool *accepted);

    Form *ui = nullptr;
    Controller *controller = nullptr;
    QString courseName;
    TallyoSettings *settings = nullptr;
    clsLectures *lectures = nullptr;
    qint32 sessionIndex = -1;
    bool mainWinNeedsUpdate = false;
    QString appliedSessionName;
};
