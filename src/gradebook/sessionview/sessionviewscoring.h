#pragma once

#include <QDialog>
#include <QString>

class QDoubleValidator;
class QPushButton;
class SessionViewWindow;
class TallyoSettings;
class clsLectures;
class clsSession;

// "Session Scoring": participation points and requirement, points for
// responding and for a correct response, and an optional cap on a
// session's performance points. Done writes them all into the session.
class SessionViewScoring final : public QDialog
{
    Q_OBJECT
public:
    SessionViewScoring(QString courseName, TallyoSettings *settings, clsLectures *lectures, int sessionIndex,
                       bool mainWinNeedsUpdate, SessionViewWindow *parent);
    ~SessionViewScoring() override;

    bool needUpdateGradebookMainWin() const { return mainWinNeedsUpdate; }
    void retrieveSettings();
    void retranslate();

    // The requirement texts, in the combo box's order.
    static QStringList requirementTexts();

public slots:
    void showMax(bool checked);
    // False, after the write-failure box, when the session file kept its
    // old scoring.
    bool saveSettings();
    void pointsForRespondingChanged(const QString &text);
    void correctAnswerPointsChanged(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Form;
    double readNumber(const QString &text) const;
    void showTotal();

    Form *ui = nullptr;
    QPushButton *doneButton = nullptr;
    QString courseName;
    TallyoSettings *settings = nullptr;
    clsLectures *lectures = nullptr;
    int sessionIndex = -1;
    clsSession *session = nullptr;
    bool mainWinNeedsUpdate = false;
    QDoubleValidator *pointsValidator = nullptr;
};
