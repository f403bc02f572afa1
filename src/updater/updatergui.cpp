/*
 * Drives the software update dialog through its states: checking, update found or up to date,
 * downloading, installing. The constructor registers the dialog as the view of both the updater
 * and the download manager, which then call back into it: setReadyForInfo with the descriptor
 * reply, updateProgressBar during the download, and setReadyForInstall before installing. initGUI
 * returns every widget to the checking state, and each cancel path calls it. The only state kept
 * between calls is detailsShown, which cancelling resets to false, along with the descriptor
 * bytes.
 */
#include "updater/updatergui.h"

#include "platform/loghandlers.h"
#include "settings/tallyovariables.h"
#include "ui_updatergui.h"
#include "updater/iupdater.h"
#include "updater/updatedownloadmanager.h"
#include "updater/updatenotesdocument.h"
#include "updater/updatexmlparser.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QXmlQuery>

namespace {
const char *const NotesStylesheet = ":/resources/Update/xsl-stylesheets/toChangelogFortallyoHtml.xsl";
} // namespace

UpdaterGUI::UpdaterGUI(IUpdater *updater, UpdateDownloadManager *downloader, TallyoVariables *variables,
                       QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_UpdaterGUI)
    , updater(updater)
    , updateAction(new QAction(tr("Update %1").arg(variables->applicationDisplayName), this))
    , cancelAction(new QAction(tr("Cancel update"), this))
    , downloader(downloader)
    , variables(variables)
    , mbText(tr("MB", "MegaByte abbreviation"))
    , checkingText(tr("Checking for available updates ..."))
    , upToDateText(tr("Your %1 software is up to date.").arg(variables->updateProductName))
    , newVersionText(tr("A new version of %1 is available. \nWould you like to download it now?")
                         .arg(variables->applicationDisplayName))
    , dataSafeText(tr("Your class data and settings will not be overwritten and your current version will be "
                      "archived to allow you to easily revert back if needed."))
    , currentVersionText(tr("%1 v%2 \nThis version of the software is the most current version at this time."))
    , dataSafeFoundText(dataSafeText)
{
    ui->setupUi(this);
    setWindowTitle(tr("%1 Software Update").arg(variables->updateProductName));
    ui->icon->setPixmap(QPixmap(QStringLiteral(":/resources/images/WebUpdateIcon.png")));
    // The notes document is parented to the text view, so it is destroyed with the view and not by
    // this class.
    auto *notes = new UpdateNotesDocument(ui->rssText);
    notes->setDefaultFont(ui->rssText->document()->defaultFont());
    ui->rssText->setDocument(notes);
    ui->rssText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setupTable();
    // From here on the updater and the downloader hold a pointer to this dialog and can call its
    // state methods.
    updater->setView(this);
    downloader->setViewReference(this);
    for (QAction *action : {updateAction, cancelAction}) {
        action->setAutoRepeat(false);
        action->setCheckable(false);
    }
    initGUI();
    connect(ui->updateButton, &QPushButton::clicked, this, &UpdaterGUI::updateClicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &UpdaterGUI::cancelClicked);
    connect(ui->details, &QPushButton::clicked, this, &UpdaterGUI::showHideDetails);
}

UpdaterGUI::~UpdaterGUI()
{
    // Only the form struct is deleted here; the widgets and actions it refers to are children of
    // the dialog and go with it.
    delete ui;
}

void UpdaterGUI::setupTable()
{
    QHeaderView *header = ui->tableVersion->horizontalHeader();
    header->setDefaultSectionSize(220);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The name column sizes itself to its text; the other columns start at 220 px, and the last
    // one stretches.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->tableVersion->verticalHeader()->setDefaultSectionSize(20);
    ui->tableVersion->verticalHeader()->hide();
    // A fixed height of 80 with 20 px rows leaves room for the header and the single row that
    // fillTable writes.
    ui->tableVersion->setFixedHeight(80);
    ui->tableVersion->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tableVersion->setShowGrid(false);
}

QAction *UpdaterGUI::getAction(ActionMenu entry) const
{
    switch (entry) {
    case UpdateEntry: return updateAction;
    case CancelEntry: return cancelAction;
    }
    // Reached only for an entry number outside the enum; the caller then gets nullptr.
    TYO7_DEBUG() << "Should never go here!";
    return nullptr;
}

void UpdaterGUI::initGUI()
{
    for (QWidget *widget : {static_cast<QWidget *>(ui->rssText), static_cast<QWidget *>(ui->tableVersion),
                            static_cast<QWidget *>(ui->archive)})
        widget->setVisible(detailsShown);
    ui->quitScorvel->setChecked(false);
    ui->tableVersion->clearContents();
    ui->progressBar->hide();
    ui->progressBarLabel->hide();
    // A 0..0 range makes the bar a busy indicator until setReadyForInfo gives it a maximum of 100.
    ui->progressBar->setRange(0, 0);
    // Placeholder label until updateProgressBar receives real byte counts.
    ui->progressBarLabel->setText(QStringLiteral("[-- %1 / -- %1]").arg(mbText));
    ui->updateButton->show();
    ui->details->show();
    ui->title->setText(checkingText);
    ui->message->setText(dataSafeText);
    ui->rssText->setEnabled(true);
    ui->updateButton->setText(tr("Update"));
    ui->cancelButton->setText(tr("Not Now"));
    ui->details->setText(detailsShown ? tr("Hide Details") : tr("Show Details"));
    for (QWidget *widget : {static_cast<QWidget *>(ui->details), static_cast<QWidget *>(ui->archive),
                            static_cast<QWidget *>(ui->quitScorvel), static_cast<QWidget *>(ui->cancelButton)})
        widget->setEnabled(true);
    ui->archive->setEnabled(true);
    cancelAction->setEnabled(true);
    // Update stays disabled until a parsed descriptor reports an update and enough disk space.
    ui->updateButton->setEnabled(false);
    // adjustSize first shrinks the dialog to the newly shown or hidden widgets; fitToTexts then
    // adds height if the wrapped texts need more.
    adjustSize();
    fitToTexts();
}

// Keeps the width and grows the height when the wrapped title and message
// need more lines than the dialog gives them (longer translations).
void UpdaterGUI::fitToTexts()
{
    // Activating the layout makes the height query reflect the texts that were just set; the
    // result is capped by maximumHeight.
    layout()->activate();
    const int needed = qMin(layout()->totalHeightForWidth(width()), maximumHeight());
    if (needed > height())
        resize(width(), needed);
}

bool UpdaterGUI::hasSpaceFor(int sizeKb, int packageSizeKb) const
{
    // Adds 5 % to the sum. For example, 40000 and 10000 give 52500, which passes when
    // freeDiskSpace is 52500 or more (equal passes).
    const double needed = (double(sizeKb) + double(packageSizeKb)) * 1.05;
    return !(needed > double(variables->freeDiskSpace));
}

void UpdaterGUI::setReadyForInfo(const QByteArray &reply)
{
    // The raw reply is stored before parsing, so it is kept even when parsing fails.
    descriptorData = reply;
    UpdateXmlParser parser(descriptorData, variables);
    if (!parser.isParseOk()) {
        ui->updateButton->setEnabled(false);
        QMessageBox::warning(nullptr, tr("Software update error"),
                             tr("An error occurred when trying to contact the update server.\n\nUpdate canceled."),
                             QMessageBox::Ok);
        // The parse-failure path repeats cancelClicked: it aborts, triggers cancel, collapses the
        // details and resets to the checking state.
        downloader->abortDownload();
        cancelAction->trigger();
        detailsShown = false;
        initGUI();
        return;
    }
    ui->progressBar->setMaximum(100);
    if (!parser.isUpdateFound()) {
        setNoUpdatesAvailable();
        return;
    }
    ui->title->setText(newVersionText);
    ui->message->setText(dataSafeFoundText);
    ui->rssText->setEnabled(true);
    // If the stylesheet step fails, evaluateText returns an empty string and the notes view ends
    // up empty.
    ui->rssText->setHtml(evaluateText(parser.getFullChangeNotes()));
    downloader->setTarget(parser.getUrl());
    updater->setPackageName(parser.getPackageName());
    TYO7_DEBUG() << "size" << parser.getSizeKb() << "package size" << parser.getPackageSizeKb() << "available Space"
                 << variables->freeDiskSpace;
    // When space is short, the dialog stays in the found state with Update disabled, so the user
    // can only cancel.
    if (!hasSpaceFor(parser.getSizeKb(), parser.getPackageSizeKb())) {
        QMessageBox::information(nullptr, tr("Warning: not enough space on disk"),
                                 tr("More space is required to perform the update."), QMessageBox::Ok);
        ui->updateButton->setEnabled(false);
    } else {
        ui->updateButton->setEnabled(true);
    }
    // Fills the single table row, for example "<name> v<version>", the date and "<size> MB".
    fillTable(QStringLiteral("%1 v%2").arg(variables->applicationDisplayName, parser.getVersion()), parser.getDate(),
              QStringLiteral("%1 %2").arg(parser.getSize(), mbText));
    fitToTexts();
}

void UpdaterGUI::fillTable(const QString &name, const QString &date, const QString &size)
{
    const QStringList cells{name, date, size};
    for (int column = 0; column < cells.size(); ++column) {
        auto *item = new QTableWidgetItem(cells.at(column));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        ui->tableVersion->setItem(0, column, item);
    }
    // Selects the first cell so that the whole row is highlighted (rows are selected whole).
    ui->tableVersion->setCurrentCell(0, 0);
}

void UpdaterGUI::setNoUpdatesAvailable()
{
    ui->title->setText(upToDateText);
    ui->message->setText(currentVersionText.arg(variables->applicationDisplayName, variables->displayVersion));
    ui->rssText->setEnabled(false);
    ui->updateButton->setEnabled(false);
    ui->details->setEnabled(false);
    // The cancel button stays enabled and becomes Close, so closing and Escape still go through
    // cancelClicked.
    ui->cancelButton->setText(tr("Close"));
    for (QWidget *widget :
         {static_cast<QWidget *>(ui->rssText), static_cast<QWidget *>(ui->archive),
          static_cast<QWidget *>(ui->quitScorvel), static_cast<QWidget *>(ui->progressBar),
          static_cast<QWidget *>(ui->progressBarLabel), static_cast<QWidget *>(ui->updateButton),
          static_cast<QWidget *>(ui->details)})
        widget->hide();
    fitToTexts();
}

QString UpdaterGUI::evaluateText(const QString &text) const
{
    QFile stylesheet(QString::fromLatin1(NotesStylesheet));
    const bool exists = stylesheet.open(QIODevice::ReadOnly);
    TYO7_DEBUG() << "XSLT StyleSheet file exists ? " << (exists ? "true" : "false");
    if (!exists)
        return QString();
    // The stylesheet is read as Latin-1, so non-ASCII characters in it would not survive as UTF-8.
    const QString xsl = QString::fromLatin1(stylesheet.readAll());
    QXmlQuery query(QXmlQuery::XSLT20);
    // The descriptor text itself is the XML document the XSLT runs over; each failed step returns
    // an empty string.
    if (!query.setFocus(text))
        return QString();
    query.setQuery(xsl);
    if (!query.isValid())
        return QString();
    QString html;
    if (!query.evaluateTo(&html))
        return QString();
    return html;
}

void UpdaterGUI::setReadyForDownload()
{
    ui->updateButton->setEnabled(false);
    ui->updateButton->setText(tr("Downloading ..."));
    ui->cancelButton->setText(tr("Cancel Update"));
    ui->cancelButton->setEnabled(true);
    cancelAction->setEnabled(true);
}

void UpdaterGUI::updateProgressBar(qint64 received, qint64 total)
{
    // The bar and label appear on the first callback, even one whose counts are then rejected
    // below.
    if (!ui->progressBar->isVisible())
        ui->progressBar->show();
    if (!ui->progressBarLabel->isVisible())
        ui->progressBarLabel->show();
    // Skips zero, unknown (negative) or inconsistent counts, so the percentage never divides by
    // zero or goes past 100.
    if (received < 1 || total < 1 || total < received)
        return;
    ui->progressBar->setMaximum(100);
    // For example, 2500000 of 10000000 bytes gives 25, and the label reads "[2.5 MB/ 10.0 MB]";
    // megabytes are decimal, 10^6 bytes.
    ui->progressBar->setValue(int(received * 100 / total));
    const auto megabytes = [](qint64 bytes) { return QString::number(double(bytes) / 1000000.0, 'f', 1); };
    ui->progressBarLabel->setText(QStringLiteral("[") + megabytes(received) + QLatin1Char(' ') + mbText
                                  + QStringLiteral("/ ") + megabytes(total) + QLatin1Char(' ') + mbText
                                  + QStringLiteral("]"));
}

void UpdaterGUI::setReadyForInstall()
{
    // The checkbox choices are handed to the updater at this point, just before the checkboxes are
    // locked.
    updater->setArchive(ui->archive->isChecked());
    updater->setForceScorvel(ui->quitScorvel->isChecked());
    ui->archive->setEnabled(false);
    ui->quitScorvel->setEnabled(false);
    ui->updateButton->setText(tr("Installing ..."));
    ui->updateButton->setEnabled(false);
    // With cancel disabled, closeEvent and reject both refuse to close the dialog during the
    // install.
    ui->cancelButton->setEnabled(false);
    cancelAction->setEnabled(false);
}

void UpdaterGUI::updateClicked()
{
    downloader->startDownloadUpdate();
}

void UpdaterGUI::cancelClicked()
{
    downloader->abortDownload();
    cancelAction->trigger();
    detailsShown = false;
    initGUI();
}

void UpdaterGUI::closeEvent(QCloseEvent *event)
{
    // The cancel button is disabled only by setReadyForInstall, so this refuses closing only
    // during the install.
    if (!ui->cancelButton->isEnabled()) {
        event->ignore();
        return;
    }
    cancelClicked();
    event->accept();
}

void UpdaterGUI::reject()
{
    // A bare hide would leave the application in its updater state, where the
    // main window's update, gradebook and session commands lead nowhere; so
    // Escape cancels as closing does, and is refused while closing is.
    if (!ui->cancelButton->isEnabled())
        return;
    cancelClicked();
    QDialog::reject();
}

void UpdaterGUI::showEvent(QShowEvent *event)
{
    // Runs on every show, after initGUI, so the gradebook checkbox stays hidden and disabled
    // whatever initGUI left; its checked state is still read by setReadyForInstall.
    ui->quitScorvel->setEnabled(false);
    ui->quitScorvel->hide();
    QDialog::showEvent(event);
}

void UpdaterGUI::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void UpdaterGUI::showHideDetails()
{
    // The label is chosen from the state before the toggle: the button offers the opposite of what
    // will be shown.
    const QString label = detailsShown ? tr("Show Details") : tr("Hide Details");
    for (QWidget *widget : {static_cast<QWidget *>(ui->tableVersion), static_cast<QWidget *>(ui->rssText),
                            static_cast<QWidget *>(ui->archive)})
        widget->setVisible(!detailsShown);
    ui->details->setText(label);
    detailsShown = !detailsShown;
    adjustSize();
    fitToTexts();
}

void UpdaterGUI::exitFromInstallation()
{
    // setReadyForInstall disabled the cancel action; re-enabling it before triggering lets the
    // cancel path run again.
    cancelAction->setEnabled(true);
    cancelAction->trigger();
    initGUI();
}

void UpdaterGUI::reStartUpdateProcess()
{
    cancelAction->setEnabled(true);
    initGUI();
    // Unlike updateClicked, this first resets the form to the checking state, then restarts the
    // download directly.
    downloader->startDownloadUpdate();
}

bool UpdaterGUI::askScorvel()
{
    QMessageBox box(this);
    box.setWindowTitle(tr("%1 Software Update").arg(variables->updateProductName));
    box.setText(tr("The %1 application must be closed before the update can be downloaded.")
                    .arg(variables->gradebookAppName));
    box.setInformativeText(tr("%1 will be closed if you choose to continue with installation process.")
                               .arg(variables->gradebookAppName));
    QPushButton *cancel = box.addButton(tr("Cancel Update"), QMessageBox::RejectRole);
    box.addButton(tr("Close %1 and Update").arg(variables->gradebookAppName), QMessageBox::AcceptRole);
    // Escape maps to Cancel, so pressing it makes this return false.
    box.setEscapeButton(cancel);
    box.exec();
    // Returns true only when the accept button was clicked.
    return box.clickedButton() != cancel;
}

void UpdaterGUI::retranslate()
{
}
