#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class IUpdater;
class QAction;
class TallyoVariables;
class Ui_UpdaterGUI;
class UpdateDownloadManager;

// The software update dialog: shows whether a newer version exists, its
// notes, date and size, starts the package download and follows the
// download and the install. Built once at start-up; the state machine shows
// and hides it.
class UpdaterGUI : public QDialog
{
    Q_OBJECT
public:
    // Fixed underlying type: an entry number from outside the list is a
    // valid value that getAction refuses, not undefined behaviour.
    enum ActionMenu : int { UpdateEntry = 0, CancelEntry = 1 };

    UpdaterGUI(IUpdater *updater, UpdateDownloadManager *downloader, TallyoVariables *variables,
               QWidget *parent = nullptr);
    ~UpdaterGUI() override;

    // The descriptor reply's whole body, whatever the reply's status.
    void setReadyForInfo(const QByteArray &reply);
    QAction *getAction(ActionMenu entry) const;

    void setReadyForDownload();
    void updateProgressBar(qint64 received, qint64 total);
    void setReadyForInstall();
    void reStartUpdateProcess();
    void exitFromInstallation();
    // Asks whether the gradebook application may be closed.
    bool askScorvel();

    // The notes in the descriptor text as HTML; empty when the stylesheet fails.
    QString evaluateText(const QString &text) const;
    Ui_UpdaterGUI *form() const { return ui; }
    bool isDetailsShown() const { return detailsShown; }

public slots:
    void updateClicked();
    void cancelClicked();
    void showHideDetails();
    void retranslate();
    // Escape closes the dialog as its cancel button does, never during the install.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void initGUI();
    void fitToTexts();
    void setNoUpdatesAvailable();
    void setupTable();
    void fillTable(const QString &name, const QString &date, const QString &size);
    bool hasSpaceFor(int sizeKb, int packageSizeKb) const;

    Ui_UpdaterGUI *ui;
    IUpdater *updater;
    QAction *updateAction;
    QAction *cancelAction;
    UpdateDownloadManager *downloader;
    TallyoVariables *variables;
    QByteArray descriptorData;
    bool detailsShown = false;
    QString mbText;
    QString checkingText;
    QString upToDateText;
    QString newVersionText;
    QString dataSafeText;
    QString currentVersionText;
    QString dataSafeFoundText;
};
