/*
 * Lets the user pick a roster file exported from the LMS set in settings, checks it with that
 * LMS's parser and copies it into the current course folder. Browse builds the parser from the LMS
 * type, asks the chooser for a file and runs verifySourceFile. verifySourceFile records its
 * verdict in lastCheckPassed and, on a pass, Browse puts the file name in the read-only path
 * field. Import relies on that state: it refuses unless the last check passed and the field holds
 * a name, then writes the file under the LMS's roster name.
 */
#include "gradebook/window/rosterimport.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "roster/iroster.h"
#include "roster/lmsmanagement.h"
#include "settings/tallyosettings.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

RosterImport::RosterImport(TallyoSettings *settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("RosterImport"));
    resize(410, 175);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(20, 20, 20, 20);
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("grpLocateFile"));
    m_group->setMinimumHeight(86);
    QFont normal = m_group->font();
    normal.setBold(false);
    m_group->setFont(normal);
    auto *row = new QHBoxLayout(m_group);
    m_browse = new QPushButton(m_group);
    m_browse->setObjectName(QStringLiteral("cmdBrowse"));
    m_path = new QLineEdit(m_group);
    m_path->setObjectName(QStringLiteral("txtPath"));
    row->addWidget(m_browse);
    row->addWidget(m_path);
    layout->addWidget(m_group);
    layout->addStretch();
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    retranslateUi();
    connect(m_buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &RosterImport::cancelButtonClicked);
    connect(m_buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &RosterImport::okButtonClicked);
    connect(m_browse, &QPushButton::clicked, this, &RosterImport::browseButtonClicked);
    // The field is filled only after a passing check, so its text tells Import that a verified
    // file is chosen.
    m_path->setReadOnly(true);
    // Enter opens Browse until a passing file makes Import the default button.
    m_browse->setDefault(true);
    // Default chooser: a sheet-style, window-modal open dialog for one existing file. It returns
    // the first selected path, or an empty string when the dialog is cancelled or nothing is
    // selected.
    m_chooser = [](QWidget *parent, const QString &filter) {
        QFileDialog dialog(parent, parent->windowTitle());
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setOption(QFileDialog::ReadOnly, true);
        dialog.setNameFilter(filter);
        dialog.setWindowFlags(dialog.windowFlags() | Qt::Sheet);
        dialog.setWindowModality(Qt::WindowModal);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
}

RosterImport::~RosterImport() = default;

void RosterImport::retranslateUi()
{
    setWindowTitle(tr("Import LMS Roster"));
    m_group->setTitle(tr("Select a LMS Roster file to import"));
    m_browse->setText(tr("Browse"));
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Import"));
}

void RosterImport::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void RosterImport::inform(const QString &title, const QString &text)
{
    // The title serves both as the window title and as the main text; the message goes under it as
    // informative text.
    QMessageBox box(this);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(title);
    box.setText(title);
    box.setInformativeText(text);
    box.exec();
}

void RosterImport::browseButtonClicked()
{
    // Without settings the type falls back to 1, which gets no parser, so every check then fails.
    const unsigned type = m_settings ? m_settings->getLMSType() : 1;
    // Only the six LMS layouts have a roster to import.
    m_parser.reset(type >= 2 && type <= 7 ? LMSManagement::createParser(type) : nullptr);
    // Type 6 offers .txt files, every other type .csv.
    const QString filter = type == 6 ? tr("Text Files (*.txt)") : tr("Comma Seperated Files (*.csv)");
    // Cleared first, so a cancelled or failed choice leaves the field empty and Import then
    // refuses, whatever lastCheckPassed still holds.
    m_path->clear();
    const QString chosen = m_chooser ? m_chooser(this, filter) : QString();
    if (chosen.isEmpty())
        return;
    m_chosen = QFileInfo(chosen);
    if (verifySourceFile(m_chosen.filePath().trimmed())) {
        m_path->setText(m_chosen.fileName().trimmed());
        m_buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
        m_buttonBox->button(QDialogButtonBox::Ok)->setFocus();
        return;
    }
    inform(tr("Incorrect Roster File Format"),
           tr("The roster file format chosen does not match the LMS selected in settings. Please check your file "
              "and try again."));
}

bool RosterImport::verifySourceFile(const QString &path)
{
    // Reset up front so every early return leaves the check failed.
    lastCheckPassed = false;
    if (!m_parser)
        return false;
    QFile file(path);
    if (!file.exists()) {
        TYO7_DEBUG() << "roster file not present";
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        TYO7_DEBUG() << "error opening roster file";
        return false;
    }
    QByteArray bytes = file.readAll();
    // Bytes from the first NUL on are dropped before UTF-8 decoding, so only the text before it is
    // checked.
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    const QString text = QString::fromUtf8(bytes.constData(), bytes.size());
    int counted = 0;
    // Each CR and each LF splits, so a CRLF line end also yields an empty piece. One piece that
    // the parser splits into three or more fields passes the file; the loop only stops early once
    // a second such piece is found.
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        if (m_parser->parseLine(piece).size() < 3)
            continue;
        lastCheckPassed = true;
        if (++counted == 2)
            break;
    }
    return lastCheckPassed;
}

void RosterImport::okButtonClicked()
{
    if (!lastCheckPassed || m_path->text().trimmed().isEmpty()) {
        inform(tr("No file selected"), tr("Please select a valid roster file and try again."));
        return;
    }
    const unsigned type = m_settings ? m_settings->getLMSType() : 1;
    const QString source = m_chosen.absolutePath() + QLatin1Char('/') + m_chosen.fileName();
    const QString course = m_settings ? m_settings->getCurrentCoursePath() : QString();
    const QString destination = course + QLatin1Char('/') + LMSManagement::getFileName(type);
    TYO7_DEBUG() << "RosterImport" << source << destination;
    // Choosing the course's own roster file needs no copy, and the dialog is accepted as it is.
    if (source.trimmed() == destination.trimmed()) {
        done(QDialog::Accepted);
        return;
    }
    // The old roster stays until the new one is whole in its place.
    QFile file(source);
    bool copied = false;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The file counts as copied only if the whole source was read without error and the writer
        // reported success.
        copied = file.error() == QFileDevice::NoError && AtomicFileWriter::write(destination, bytes).ok;
    }
    if (copied) {
        done(QDialog::Accepted);
        return;
    }
    // On failure the dialog stays open, so the user can choose again or cancel.
    inform(tr("Error"), tr("Error copying file."));
}

void RosterImport::cancelButtonClicked()
{
    // Hiding a dialog ends its running exec(), which then returns the Rejected result set here.
    setResult(QDialog::Rejected);
    hide();
}
