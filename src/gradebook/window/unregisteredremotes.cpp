/*
 * Lists the course's unregistered remotes and unregistered students in two tabs, and exports
 * either list. displayStudentsWindow refills both lists from the gradebook window and runs the
 * dialog. fillData also keeps m_students, the student cards in the same order as the student list,
 * which the CSV export writes from. Each export asks the replaceable chooser for a path, builds
 * the text and hands it to saveDataToFile, which writes through AtomicFileWriter and warns on
 * failure. fitTabTitles resizes the fixed-size dialog whenever the tab titles change.
 */
#include "gradebook/window/unregisteredremotes.h"

#include "gradebook/window/gradebookwindow.h"
#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "platform/savefilechooser.h"
#include "settings/tallyosettings.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds one tab holding a list with a button beside it, and hands both back through the reference
// arguments.
QWidget *listTab(QWidget *parent, QListWidget *&list, QPushButton *&button, const char *listName,
                 const char *buttonName)
{
    auto *tab = new QWidget(parent);
    auto *row = new QHBoxLayout(tab);
    list = new QListWidget(tab);
    list->setObjectName(QLatin1String(listName));
    list->setAlternatingRowColors(true);
    row->addWidget(list);
    auto *side = new QVBoxLayout;
    button = new QPushButton(tab);
    button->setObjectName(QLatin1String(buttonName));
    // Not auto-default, so Enter does not start an export when the button has focus.
    button->setAutoDefault(false);
    side->addWidget(button);
    side->addStretch();
    row->addLayout(side);
    return tab;
}

// A CSV field in double quotes, inner quotes doubled.
QString quoted(QString text)
{
    // For example, the text 5" drive becomes "5"" drive" with the outer quotes.
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// The TallyoVariables argument is not kept.
UnregisteredRemotes::UnregisteredRemotes(TallyoSettings *settings, TallyoVariables *, GradebookWindow *window)
    : QDialog(window)
    , m_settings(settings)
    , m_window(window)
{
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setObjectName(QStringLiteral("UnregisteredRemotes"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    m_clickersTab = listTab(m_tabs, m_clickerList, m_exportTxt, "clickerListWidget", "exportTxtButton");
    m_clickersTab->setObjectName(QStringLiteral("clickers"));
    m_studentsTab = listTab(m_tabs, m_studentList, m_exportCsv, "studentListWidget", "exportCsvButton");
    m_studentsTab->setObjectName(QStringLiteral("students"));
    m_tabs->addTab(m_clickersTab, QString());
    m_tabs->addTab(m_studentsTab, QString());
    // Opens on the Unregistered Students tab.
    m_tabs->setCurrentIndex(1);
    layout->addWidget(m_tabs);
    m_buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
    // Not the standard Cancel button: the box would give that its own
    // "Cancel" text back at every language change.
    m_exitButton = m_buttonBox->addButton(QString(), QDialogButtonBox::RejectRole);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    retranslateUi();
    connect(m_exportCsv, &QPushButton::clicked, this, &UnregisteredRemotes::on_exportToCsvFile);
    connect(m_exportTxt, &QPushButton::clicked, this, &UnregisteredRemotes::on_exportToTextFile);
    // Default chooser, which passes caption, proposed path and filter straight to
    // SaveFileChooser::getSaveFileName.
    m_chooser = [](QWidget *parent, const QString &caption, const QString &proposed, const QString &filter) {
        return SaveFileChooser::getSaveFileName(parent, caption, proposed, filter);
    };
}

UnregisteredRemotes::~UnregisteredRemotes() = default;

void UnregisteredRemotes::retranslateUi()
{
    setWindowTitle(tr("View and Export Unregistered Remote(s)/ Student(s)"));
    m_tabs->setTabText(0, tr("Unregistered Tallyo Remotes"));
    m_tabs->setTabText(1, tr("Unregistered Students"));
    m_exportTxt->setText(tr("Export to TXT"));
    m_exportCsv->setText(tr("Export to CSV"));
    m_exitButton->setText(tr("Exit"));
    fitTabTitles();
}

// The dialog keeps its fixed size unless the two tab titles need more width
// to be read whole (the tab bar would elide them or hide one behind arrows).
void UnregisteredRemotes::fitTabTitles()
{
    // Worked example: a tab bar hint of 470, margins of 11 on each side and a 1-pixel frame need
    // 470 + 22 + 2 = 494, so the width stays 496. A hint of 500 needs 524 and widens the dialog.
    // The height is always 579.
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_tabs);
    const int needed = m_tabs->tabBar()->sizeHint().width() + margins.left() + margins.right() + frame;
    setFixedSize(qMax(496, needed), 579);
}

void UnregisteredRemotes::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

int UnregisteredRemotes::displayStudentsWindow()
{
    // Refilled on every call, so the lists show the window's data at the moment of opening;
    // returns exec's result.
    fillData();
    return exec();
}

void UnregisteredRemotes::fillData()
{
    m_clickerList->clear();
    m_studentList->clear();
    m_students.clear();
    // Without a gradebook window both lists stay empty and both export buttons end up disabled.
    if (m_window) {
        m_clickerList->addItems(m_window->unregisteredRemoteIDList);
        const QMap<QString, CardData> &cards = m_window->getStudentInfo();
        const QMap<QString, QStringList> &registered = m_window->getStudentClickerIDList();
        for (auto card = cards.constBegin(); card != cards.constEnd(); ++card) {
            // A student is listed only when the card's key, trimmed, is not a key of the window's
            // registered-ID map.
            if (registered.contains(card.key().trimmed()))
                continue;
            // Shown as surname, first name, ID. m_students gets the card at the same position, in
            // the cards map's key order.
            m_studentList->addItem(card->getSurname() + QStringLiteral(", ") + card->getName() + QStringLiteral(", ")
                                   + card->getId());
            m_students.append(*card);
        }
    }
    m_exportCsv->setEnabled(m_studentList->count() > 0);
    m_exportTxt->setEnabled(m_clickerList->count() > 0);
}

void UnregisteredRemotes::on_exportToTextFile()
{
    if (m_clickerList->count() == 0)
        return;
    const QString name = getFileName(false);
    if (name.isEmpty())
        return;
    QStringList rows;
    for (int row = 0; row < m_clickerList->count(); ++row)
        rows << m_clickerList->item(row)->text();
    // IDs are joined with CRLF, with no line break after the last; a text of only whitespace is
    // not written.
    const QString text = rows.join(QStringLiteral("\r\n"));
    if (!text.trimmed().isEmpty())
        saveDataToFile(name, text);
}

void UnregisteredRemotes::on_exportToCsvFile()
{
    if (m_studentList->count() == 0)
        return;
    const QString name = getFileName(true);
    if (name.isEmpty())
        return;
    // The header row is unquoted. Each data field is quoted, fields are separated by a comma and a
    // space, and rows by CRLF.
    QString text = QStringLiteral("Last Name, First Name, Student ID");
    for (const CardData &card : qAsConst(m_students))
        text += QStringLiteral("\r\n") + quoted(card.getSurname()) + QStringLiteral(", ") + quoted(card.getName())
            + QStringLiteral(", ") + quoted(card.getId());
    saveDataToFile(name, text);
}

QString UnregisteredRemotes::getFileName(bool csv)
{
    const QString course = m_settings ? m_settings->getCurrentCoursePath() : QString();
    // The proposed name sits in the course folder without an extension; the trimmed choice then
    // goes to SaveFileChooser::withFilterSuffix with the same filter.
    const QString proposed = course + (csv ? QStringLiteral("/UnregisteredStudentList")
                                           : QStringLiteral("/UnregisteredRemoteList"));
    const QString filter = csv ? tr("Comma Seperated Values (*.csv)") : tr("Text files (*.txt)");
    const QString chosen = m_chooser ? m_chooser(this, tr("Save Export File"), proposed, filter).trimmed() : QString();
    return SaveFileChooser::withFilterSuffix(chosen, filter);
}

bool UnregisteredRemotes::saveDataToFile(const QString &fileName, const QString &text)
{
    // Written as UTF-8; the result converts to true on success.
    const AtomicFileWriter::Result written = AtomicFileWriter::write(fileName, text.toUtf8());
    if (written)
        return true;
    // On failure the error is logged, a window-modal warning sheet names the file in native
    // separators, and false is returned.
    TYO7_DEBUG() << "UnregisteredRemotes: export not written" << fileName << written.errorString;
    QMessageBox box(this);
    box.setWindowFlags(box.windowFlags() | Qt::Sheet);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(tr("Save Export File"));
    box.setText(tr("The file %1 could not be written.").arg(QDir::toNativeSeparators(fileName)));
    box.exec();
    return false;
}
