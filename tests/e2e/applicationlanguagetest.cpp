// Portuguese: every text of the windows has a finished translation in the
// catalogues, and a language switch retranslates the windows that are open.
#include "applicationfixture.h"
#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/sessionchecklistform.h"
#include "mainwindow/settingswidget.h"
#include "platform/serialportenumerator.h"
#include "reports/render/reports.h"
#include "selfpaced/sppprogress.h"
#include "support/gradebookcourse.h"
#include "support/modalscript.h"
#include "support/pythonrows.h"
#include "support/windowtexts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

// Failure messages show the texts, not their bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

const QString kSourceDir = QStringLiteral(TALLYO_SOURCE_DIR);

// Identifies one catalogue message by context, source text and disambiguating comment. The same
// English source under two contexts gives two distinct entries, so a translation is checked per
// window class and not per sentence.
struct Entry {
    QString context;
    QString source;
    QString comment;
};

// Equality over all three fields. QHash needs it together with the qHash below to use Entry as a
// key.
bool operator==(const Entry &a, const Entry &b)
{
    return a.context == b.context && a.source == b.source && a.comment == b.comment;
}

// Equal entries hash alike because each field is hashed with Qt's string hash and the results are
// combined with XOR. QHash finds this overload through argument-dependent lookup in the same
// anonymous namespace.
uint qHash(const Entry &e)
{
    return ::qHash(e.context) ^ ::qHash(e.source) ^ ::qHash(e.comment);
}

// The entries of one catalogue, with whether each has a finished translation.
QHash<Entry, bool> readCatalogue(const QString &path)
{
    // An unreadable or unparsable file yields an empty hash rather than a failure. Callers must
    // guard against that themselves, as the size check on the lupdate output does.
    QHash<Entry, bool> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QDomDocument document;
    if (!document.setContent(file.readAll()))
        return entries;
    // Walks each context element under the TS root and takes its name as the context of every
    // message inside it.
    for (QDomElement context = document.documentElement().firstChildElement(QStringLiteral("context"));
         !context.isNull(); context = context.nextSiblingElement(QStringLiteral("context"))) {
        const QString name = context.firstChildElement(QStringLiteral("name")).text();
        for (QDomElement message = context.firstChildElement(QStringLiteral("message")); !message.isNull();
             message = message.nextSiblingElement(QStringLiteral("message"))) {
            const QDomElement translation = message.firstChildElement(QStringLiteral("translation"));
            const QString type = translation.attribute(QStringLiteral("type"));
            // Any type attribute on the translation, such as Qt Linguist's "unfinished", marks it
            // as not finished, and so does blank text. For a plural message, text() joins all
            // numerus forms, so this line alone passes when at least one form has text.
            bool finished = type.isEmpty() && !translation.text().trimmed().isEmpty();
            // For plural messages every numerusform must also be non-blank. For example, forms "1
            // aluno" and "" leave finished false even though the joined text is not empty.
            for (QDomElement form = translation.firstChildElement(QStringLiteral("numerusform")); !form.isNull();
                 form = form.nextSiblingElement(QStringLiteral("numerusform")))
                finished = finished && !form.text().trimmed().isEmpty();
            // If one catalogue repeats an entry, the later message overwrites the earlier one.
            entries.insert({name, message.firstChildElement(QStringLiteral("source")).text(),
                            message.firstChildElement(QStringLiteral("comment")).text()},
                           finished);
        }
    }
    return entries;
}

TEST(PortugueseCatalogue, EveryTextOfTheSourcesHasAFinishedTranslation)
{
    // lupdate is looked up on PATH. Without it the test cannot know what the sources ask to
    // translate, so it stops.
    const QString lupdate = QStandardPaths::findExecutable(QStringLiteral("lupdate"));
    ASSERT_FALSE(lupdate.isEmpty()) << "lupdate (qttools5-dev-tools) is needed to list the texts";
    // What the sources ask to translate, as lupdate finds it.
    QTemporaryDir scratch;
    const QString found = scratch.filePath(QStringLiteral("found_pt_BR.ts"));
    QProcess run;
    // lupdate writes a fresh TS file from the src tree into a temporary folder. Its entries are
    // all untranslated, and only their keys are used. "-locations none" keeps file positions out
    // of the output.
    run.start(lupdate, {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                        kSourceDir + QStringLiteral("/src"), QStringLiteral("-ts"), found});
    // Allows lupdate up to 120 seconds to scan the whole source tree.
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QHash<Entry, bool> wanted = readCatalogue(found);
    // Guards against a vacuous pass: a wrong path or a failed parse would give an empty wanted
    // set, and the loop below would then check nothing.
    ASSERT_GT(wanted.size(), 300);

    // Every subsystem's catalogue is merged into the one the application loads.
    QHash<Entry, bool> catalogues;
    const QDir folder(kSourceDir + QStringLiteral("/resources/translations"));
    // Every *_pt_BR.ts file in the translations folder is read, one per subsystem.
    for (const QString &name : folder.entryList({QStringLiteral("*_pt_BR.ts")})) {
        const QHash<Entry, bool> one = readCatalogue(folder.filePath(name));
        for (auto it = one.cbegin(); it != one.cend(); ++it) {
            // Each entry in each catalogue must be finished, including entries the sources no
            // longer use.
            EXPECT_TRUE(it.value()) << name.toStdString() << ": unfinished " << it.key().context.toStdString()
                                    << " \"" << it.key().source.toStdString() << '"';
            // Merges with OR: an entry counts as finished if any catalogue finishes it. value()
            // returns false for a key not yet seen.
            catalogues.insert(it.key(), catalogues.value(it.key()) || it.value());
        }
    }
    // A source text missing from every catalogue reads false here, exactly like an unfinished one.
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        EXPECT_TRUE(catalogues.value(it.key())) << "no Portuguese for " << it.key().context.toStdString() << " \""
                                                << it.key().source.toStdString() << '"';
}

// One English text reads one way in Portuguese, whichever window shows it.
TEST(PortugueseCatalogue, EachEnglishTextHasOneTranslation)
{
    // Keyed by source and comment only, ignoring context, so the same English text is compared
    // across windows. The QMap collapses identical translations, so more than one key means the
    // text reads differently somewhere. When one translation appears in several places, only the
    // last location is kept.
    QHash<QPair<QString, QString>, QMap<QString, QString>> translations; // where each translation is found
    const QDir folder(kSourceDir + QStringLiteral("/resources/translations"));
    for (const QString &name : folder.entryList({QStringLiteral("*_pt_BR.ts")})) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QDomDocument document;
        ASSERT_TRUE(document.setContent(file.readAll())) << name.toStdString();
        // elementsByTagName finds messages at any depth, so the context is recovered from each
        // message's parent below.
        const QDomNodeList messages = document.elementsByTagName(QStringLiteral("message"));
        for (int i = 0; i < messages.count(); ++i) {
            const QDomElement message = messages.at(i).toElement();
            const QDomElement translation = message.firstChildElement(QStringLiteral("translation"));
            QStringList forms;
            for (QDomElement form = translation.firstChildElement(QStringLiteral("numerusform")); !form.isNull();
                 form = form.nextSiblingElement(QStringLiteral("numerusform")))
                forms << form.text();
            // Plural forms are joined with '|', for example "1 aluno|%n alunos". Two plural
            // messages therefore compare equal only if all their forms match in order.
            const QString text = forms.isEmpty() ? translation.text() : forms.join(QLatin1Char('|'));
            // The context name comes from the enclosing context element. It is used only to say
            // where a translation was found.
            const QString context = message.parentNode().firstChildElement(QStringLiteral("name")).text();
            translations[{message.firstChildElement(QStringLiteral("source")).text(),
                          message.firstChildElement(QStringLiteral("comment")).text()}]
                .insert(text, name + QLatin1Char(':') + context);
        }
    }
    // Same guard as in the first test: a missing folder or empty catalogues must not pass
    // silently.
    ASSERT_GT(translations.size(), 300);
    for (auto it = translations.cbegin(); it != translations.cend(); ++it) {
        // A text with a single translation, however many places use it, is consistent.
        if (it.value().size() < 2)
            continue;
        QStringList ways;
        for (auto way = it.value().cbegin(); way != it.value().cend(); ++way)
            ways << QStringLiteral("\"%1\" in %2").arg(way.key(), way.value());
        ADD_FAILURE() << '"' << it.key().first.toStdString() << "\" reads " << ways.join(QStringLiteral(", ")).toStdString();
    }
}

// Starts the application with an empty class folder and gives each test a way to switch the
// interface language and read every visible text of a window.
class ApplicationLanguageTest : public ApplicationFixture
{
protected:
    void SetUp() override
    {
        prepareFolder();
        // The serial port enumerator reads this variable, so it must be set before
        // startApplication. TearDown unsets it after the application is gone.
        qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("none.tty")).toUtf8());
        // The class folder must exist before start-up.
        QDir().mkpath(folder.filePath(QStringLiteral("Classes/Biology 101")));
        startApplication();
        // The language choice offered at start is passed before any test body runs, so each test
        // begins with the windows open.
        passLanguageChoice();
    }
    void TearDown() override
    {
        // English is restored before the application is destroyed so the next test starts from the
        // same language. switchTo returns early when no application is left.
        switchTo(QStringLiteral("English"));
        application.reset();
        qunsetenv(SerialPortEnumerator::OverrideVariable);
    }

    // As the instructor does on the settings dialog's General page, with
    // whatever window is open (the dialog builds its pages on first use).
    void switchTo(const QString &language)
    {
        if (!application)
            return;
        // Asking for the gradebook page forces the dialog to build its pages. Only then does the
        // selectLanguage combo box exist to be found.
        SettingsWidget *dialog = application->settingsWidget();
        ASSERT_NE(dialog->gradebookPage(), nullptr);
        auto *chooser = dialog->findChild<QComboBox *>(QStringLiteral("selectLanguage"));
        ASSERT_NE(chooser, nullptr);
        // Items are looked up by their data, the language name. An unknown name gives -1, which
        // leaves the combo with no current item. processEvents lets the change propagate before
        // texts are read. A failed ASSERT here returns only from switchTo, not from the test.
        chooser->setCurrentIndex(chooser->findData(language));
        QCoreApplication::processEvents();
    }

    // Every text the instructor reads on the window: title, labels, buttons,
    // menu titles, menu entries and tool tips, each under a name of its own.
    static QMap<QString, QString> textsOf(QWidget *window)
    {
        // Keys must match between two readings of the same window, so they are built from object
        // paths and not from texts.
        QMap<QString, QString> texts;
        texts.insert(QStringLiteral("title"), window->windowTitle());
        QHash<QString, int> seen;
        // The key is the chain of object names from the object up to the window, then the kind and
        // a counter per path. For example, two unnamed labels placed directly on the window give
        // "/label#0" and "/label#1". Equal keys across languages rely on findChildren returning
        // the same order each time.
        const auto add = [&](const QObject *o, const char *what, const QString &text) {
            QString path = QLatin1String(what);
            for (const QObject *p = o; p && p != window; p = p->parent())
                path.prepend(p->objectName() + QLatin1Char('/'));
            texts.insert(path + QLatin1Char('#') + QString::number(seen[path]++), text);
        };
        // Only what sits on the window itself: boxes it keeps for later are
        // windows of their own and take their texts when they are shown.
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->window() == window)
                add(label, "label", label->text());
        // Buttons carry two texts: the caption under "button" and the tool tip under "tip". An
        // empty tool tip is recorded too.
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->window() != window)
                continue;
            add(button, "button", button->text());
            add(button, "tip", button->toolTip());
        }
        // Menus are taken without the window check, so every menu owned by the window counts,
        // including popups. Each action's text is keyed under its menu's path as "entry".
        for (QMenu *menu : window->findChildren<QMenu *>()) {
            add(menu, "menu", menu->title());
            for (QAction *action : menu->actions())
                add(menu, "entry", action->text());
        }
        return texts;
    }
};

// A text that reads the same in Portuguese: names, numbers and signs.
bool sameInBothLanguages(const QString &text)
{
    // Returns true when the text has no run of two ASCII letters, such as "3", "%" or "A", or when
    // it is one of these listed words. Such texts are expected to read the same after the switch.
    static const QSet<QString> words = {QStringLiteral("OK"), QStringLiteral("Downloads"), QStringLiteral("Status"),
                                        QStringLiteral("Tallyo"), QStringLiteral("Tallyo Classic 7.13.0")};
    return !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))) || words.contains(text);
}

TEST_F(ApplicationLanguageTest, ASwitchRetranslatesTheOpenMainWindowAndToolbar)
{
    MainWindow *main = application->mainWindow();
    ASSERT_TRUE(main->isVisible());
    TallyoLite *toolbar = application->toolbar();
    // English texts are captured before the switch so each can later be compared, key by key, with
    // its Portuguese reading.
    const QMap<QString, QString> mainEnglish = textsOf(main);
    const QMap<QString, QString> toolbarEnglish = textsOf(toolbar);
    QStringList menuEnglish;
    // The toolbar menu is compared by position, since its actions are not children with their own
    // names.
    for (QAction *action : actions->toolbarMenu->actions())
        menuEnglish << action->text();

    switchTo(QStringLiteral("Portuguese"));
    auto *session = main->findChild<QToolButton *>(QStringLiteral("sessionButton"));
    // A few known translations are checked outright, so a switch that changed texts to something
    // wrong would still fail.
    EXPECT_EQ(session->text(), QStringLiteral("Iniciar nova sessão"));
    EXPECT_EQ(main->menuBar()->actions().first()->text(), QStringLiteral("Arquivo"));
    EXPECT_EQ(actions->action(ActionList::ActionStartStop)->text(), QStringLiteral("&Iniciar/Parar votação"));
    EXPECT_EQ(application->toolbar()->m_voteControlWidget->voteModeMenu()->actions().first()->text(),
              QStringLiteral("Múltipla\nescolha"));
    const QMap<QString, QString> mainPortuguese = textsOf(main);
    const QMap<QString, QString> toolbarPortuguese = textsOf(toolbar);
    for (const auto &pair : {qMakePair(mainEnglish, mainPortuguese), qMakePair(toolbarEnglish, toolbarPortuguese)}) {
        // The switch must not add or remove widgets. Otherwise pairing texts by key would compare
        // unrelated texts.
        ASSERT_EQ(pair.first.keys(), pair.second.keys());
        for (auto it = pair.first.cbegin(); it != pair.first.cend(); ++it) {
            if (sameInBothLanguages(it.value()))
                continue;
            // Every text that is not exempt must differ from its English reading after the switch.
            EXPECT_NE(pair.second.value(it.key()), it.value()) << "still English: " << it.key().toStdString() << " \""
                                                               << it.value().toStdString() << '"';
        }
    }
    for (int i = 0; i < menuEnglish.size(); ++i) {
        if (!sameInBothLanguages(menuEnglish.at(i)))
            EXPECT_NE(actions->toolbarMenu->actions().at(i)->text(), menuEnglish.at(i));
    }

    // And back: every text reads as it did.
    switchTo(QStringLiteral("English"));
    // Switching back must restore every text exactly, not just change it again.
    for (const auto &pair : {qMakePair(mainEnglish, textsOf(main)), qMakePair(toolbarEnglish, textsOf(toolbar))}) {
        for (auto it = pair.first.cbegin(); it != pair.first.cend(); ++it)
            EXPECT_EQ(pair.second.value(it.key()), it.value()) << it.key().toStdString();
    }
    // The pointer taken before the switch still refers to the same button, so the button was
    // retranslated in place rather than rebuilt.
    EXPECT_EQ(session->text(), QStringLiteral("Start New Session"));
}

// The cloud's inline messages are class constants of the Controller,
// translated once at start: the application starts before any language is
// applied, so they read in English, and a later switch leaves them so.
TEST_F(ApplicationLanguageTest, TheCloudInlineMessagesKeepTheirStartLanguage)
{
    // The expected values are the English texts of the three inline messages the Controller holds.
    const QStringList english = {QStringLiteral("Could not connect to NIMBO. Please try again later."),
                                 QStringLiteral("Account not found. Check your email and password."),
                                 QStringLiteral("Please enter a valid email address.")};
    // The constants are read afresh on each call, so any retranslation by a switch would show in
    // the comparison.
    const auto messages = [] {
        return QStringList{Controller::NIMBO_CouldNotConnectToNimboInlineMessage,
                           Controller::NIMBO_CredentialsInvalidInlineMessage,
                           Controller::NIMBO_EmailInvalidInlineMessage};
    };
    // Checked before, during and after Portuguese: all three readings must equal the start-up
    // English.
    EXPECT_EQ(messages(), english);
    switchTo(QStringLiteral("Portuguese"));
    EXPECT_EQ(messages(), english);
    switchTo(QStringLiteral("English"));
    EXPECT_EQ(messages(), english);
}

} // namespace

namespace {

// The windows an instructor meets, each opened as the instructor opens it,
// with every text they show read in English and then in Portuguese: once
// retranslated while open, once opened afresh. A Portuguese text that reads
// as one of the English ones is still English, unless it is a name or sign
// that both languages write alike.
class WindowTextsLanguageTest : public ApplicationLanguageTest
{
protected:
    using Texts = QMap<QString, QString>;

    using Body = std::function<void(QWidget *)>;
    // Opens the window as the instructor does, runs the body on it while it
    // is open, and closes it.
    struct Window
    {
        // Used only in failure messages to say which window failed.
        QString name;
        // Opens the window, calls the body with it while open, then closes it. It is called twice
        // per window in the main test, so it must open cleanly again after closing.
        std::function<void(const Body &)> with;
        // A modal dialog other than the settings dialog keeps the language
        // chooser out of reach while it is open.
        bool switchableWhileOpen = true;
        // Texts the window sets once, when start-up builds it: they stay as
        // they were read in English.
        QStringList setOnce = {};
    };

    void SetUp() override
    {
        ApplicationLanguageTest::SetUp();
        // A course named Biology is created and its standard data written, giving the gradebook
        // sessions and the roster names that sameInBothLanguages exempts.
        createCourse(QStringLiteral("Biology"));
        // A 1 ms poll lets the gradebook finish loading well within the waitFor timeouts.
        application->gradebookWindow()->setLoadPollIntervalMs(1);
        GradebookCourse(application->settings(), application->settings()->getCurrentCoursePath()).writeStandardCourse();
        // Registration lookups of the Sync action go to a closed port on 127.0.0.1.
        QString global = QString::fromUtf8(folder.readFile(QStringLiteral("Resources/global_config.xml")));
        // Sends the Sync action's registration lookup to port 1 on the local host, where it fails
        // at once without reaching a network.
        global.replace(QRegularExpression(QStringLiteral("<registrationHost>[^<]*</registrationHost>")),
                       QStringLiteral("<registrationHost>127.0.0.1:1</registrationHost>"));
        // Fails if the configuration had no registrationHost element to replace.
        ASSERT_TRUE(global.contains(QStringLiteral("<registrationHost>127.0.0.1:1</registrationHost>")));
        folder.writeFile(QStringLiteral("Resources/global_config.xml"), global.toUtf8());
        // The duplicate-remote warning may come before any gradebook window.
        QObject::connect(&m_warningCloser, &QTimer::timeout, [this] { closeClickersWarningWhenShown(); });
        m_warningCloser.start(5);
    }

    void TearDown() override
    {
        // The timer stops before the base TearDown destroys the application, so its slot never
        // touches a destroyed application.
        m_warningCloser.stop();
        ApplicationLanguageTest::TearDown();
    }

    // Every tab of a tab widget is a page of its own.
    static Texts textsOf(QWidget *window)
    {
        // WindowTexts::of reads the whole window each time. Texts outside the tab widget therefore
        // appear again under every "tab i/" prefix, which is why settingsDialogFrameTexts lists
        // the title under each prefix.
        Texts texts = WindowTexts::of(window);
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            // Tab widgets the window would not show are skipped. Their pages are not what the
            // instructor reads.
            if (!tabs->isVisibleTo(window))
                continue;
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                // Lets the newly current page lay out and show its widgets before its texts are
                // read.
                QCoreApplication::processEvents();
                const Texts page = WindowTexts::of(window);
                for (auto it = page.cbegin(); it != page.cend(); ++it)
                    texts.insert(QStringLiteral("tab %1/").arg(i) + it.key(), it.value());
            }
            // Restores the page the window had open so the later close and reopen start from it.
            tabs->setCurrentIndex(current);
        }
        return texts;
    }

    // A window the state machine runs modally: the body runs from the
    // dialog's own event loop.
    void withModal(QAction *opener, const char *className, const Body &body, const std::function<void(QWidget *)> &close)
    {
        // Triggers the action as the opener. The dialog appears inside the trigger, which is why a
        // script waits for it.
        withModal([opener] { opener->trigger(); }, className, body, close);
    }

    void withModal(const std::function<void()> &open, const char *className, const Body &body,
                   const std::function<void(QWidget *)> &close)
    {
        ModalScript script;
        // The body runs when a dialog of this class appears. Closing is queued on the dialog so it
        // runs from the dialog's own loop after the body returns, and is dropped if the dialog has
        // already been destroyed.
        script.onModal(className, [&](QWidget *dialog) {
            body(dialog);
            QTimer::singleShot(0, dialog, [dialog, close] { close(dialog); });
        });
        open();
        // Fails, naming the class, if the dialog never appeared or was never closed within the
        // timeout.
        EXPECT_TRUE(waitFor([&script] { return script.finished(); }, BaseTimeoutMs)) << className;
    }

    void withGradebook(const Body &body)
    {
        GradebookWindow *gradebook = application->gradebookWindow();
        application->mainWindow()->getAction(MainWindow::OpenGradebook)->trigger();
        // The gradebook is ready only when it is visible, not loading, and has its lectures. Each
        // poll also closes a clickers warning that could be blocking it.
        ASSERT_TRUE(waitFor(
            [this, gradebook] {
                closeClickersWarningWhenShown();
                return gradebook->isVisible() && !gradebook->isLoadRunning() && gradebook->lectures;
            },
            BaseTimeoutMs));
        body(gradebook);
        gradebook->close();
        // Waits until the gradebook is hidden again so the next opening starts from a closed
        // window.
        EXPECT_TRUE(waitFor(
            [this, gradebook] {
                closeClickersWarningWhenShown();
                return !gradebook->isVisible();
            },
            BaseTimeoutMs));
    }

    // The settings dialog's title, tab titles and buttons keep the language
    // the dialog was built in; its pages translate themselves.
    static QStringList settingsDialogFrameTexts()
    {
        // Builds the frame keys for no prefix and for tab prefixes 0 to 9: 11 prefixes times a
        // title, two buttons and ten tab titles, 143 keys in all. Keys a window lacks read as
        // empty on both sides in the main test, so extra keys pass.
        QStringList keys;
        QStringList prefixes{QString()};
        for (int tab = 0; tab < 10; ++tab)
            prefixes << QStringLiteral("tab %1/").arg(tab);
        for (const QString &prefix : prefixes) {
            keys << prefix + QStringLiteral("title#0");
            for (int button = 0; button < 2; ++button)
                keys << prefix + QStringLiteral("QDialogButtonBox/QPushButton/button#%1").arg(button);
            for (int tab = 0; tab < 10; ++tab)
                keys << prefix + QStringLiteral("QTabWidget/qt_tabwidget_tabbar/tab#%1").arg(tab);
        }
        return keys;
    }

    QList<Window> windows()
    {
        return {
            {QStringLiteral("main window"), [this](const Body &body) { body(application->mainWindow()); }},
            {QStringLiteral("settings dialog"),
             [this](const Body &body) {
                 // The settings dialog is closed with its own hide method instead of reject. It
                 // stays switchable because it holds the language chooser itself.
                 withModal(actions->action(ActionList::ActionCourseSettings), "SettingsWidget", body,
                           [](QWidget *dialog) { static_cast<SettingsWidget *>(dialog)->hideSettingsWindow(); });
             },
             true, settingsDialogFrameTexts()},
            {QStringLiteral("gradebook"), [this](const Body &body) { withGradebook(body); }},
            {QStringLiteral("toolbar"),
             [this](const Body &body) {
                 // The toolbar is shown for the body and hidden again, since the start-up state
                 // may leave it hidden.
                 TallyoLite *toolbar = application->toolbar();
                 toolbar->show();
                 body(toolbar);
                 toolbar->hide();
             }},
            {QStringLiteral("toolbar menu"), [this](const Body &body) { body(actions->toolbarMenu); }},
            {QStringLiteral("about"),
             [this](const Body &body) {
                 // The about box is not modal, so the test waits for a visible top-level window of
                 // the AboutApp class.
                 actions->action(ActionList::ActionAboutApplication)->trigger();
                 QWidget *about = nullptr;
                 ASSERT_TRUE(waitFor([&about] { return (about = visibleWindow("AboutApp")) != nullptr; }, BaseTimeoutMs));
                 body(about);
                 about->close();
             }},
            {QStringLiteral("loan clicker"),
             [this](const Body &body) {
                 // Modal dialogs other than settings are marked not switchable. The language still
                 // changes while they are open, but only their Portuguese reopening is checked.
                 withModal(actions->action(ActionList::ActionLoanClicker), "LoanClicker", body,
                           [](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
             },
             false},
            {QStringLiteral("self-paced progress"),
             [this](const Body &body) {
                 // The self-paced progress window is shown for the body and hidden again.
                 QWidget *progress = application->sppProgress();
                 progress->show();
                 body(progress);
                 progress->hide();
             }},
            {QStringLiteral("session view"),
             [this](const Body &body) {
                 withGradebook([&](QWidget *) {
                     GradebookWindow *gradebook = application->gradebookWindow();
                     // Clicking the first row in the first column after the fixed ones opens a
                     // session view.
                     gradebook->itemClicked(gradebook->tableModel->index(0, GradebookWindow::numOfFixedColumns));
                     // dynamic_cast yields null if sessionView() does not return a widget, and the
                     // assertion then fails instead of dereferencing it.
                     auto *view = dynamic_cast<QWidget *>(gradebook->sessionView());
                     ASSERT_TRUE(view && view->isVisible());
                     body(view);
                     view->close();
                     // Closing the session view brings the gradebook back. withGradebook needs it
                     // visible again before it closes it.
                     ASSERT_TRUE(waitFor([gradebook] { return gradebook->isVisible(); }, BaseTimeoutMs));
                 });
             }},
            {QStringLiteral("student details"),
             [this](const Body &body) {
                 withGradebook([&](QWidget *) {
                     GradebookWindow *gradebook = application->gradebookWindow();
                     // Finds the roster row for "Adams, Ann", searching down column 0 of the
                     // gradebook model.
                     const QModelIndexList adams = gradebook->tableModel->match(
                         gradebook->tableModel->index(0, 0), Qt::DisplayRole, QStringLiteral("Adams, Ann"));
                     ASSERT_FALSE(adams.isEmpty());
                     // Clicking the student's name cell opens the StudentDetails dialog modally.
                     withModal([gradebook, adams] { gradebook->itemClicked(adams.first()); }, "StudentDetails", body,
                               [](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
                 });
             },
             false},
            {QStringLiteral("unregistered students"),
             [this](const Body &body) {
                 withGradebook([&](QWidget *) {
                     // The students action runs while the gradebook is open and opens the
                     // UnregisteredRemotes dialog modally.
                     withModal([this] { actions->action(ActionList::ActionGradebookStudents)->trigger(); },
                               "UnregisteredRemotes", body,
                               [](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
                 });
             },
             false},
            {QStringLiteral("export dialog"),
             [this](const Body &body) {
                 withGradebook([&](QWidget *) {
                     // The export action opens ExportSessionData modally and is rejected after the
                     // body runs.
                     withModal([this] { actions->action(ActionList::ActionGradebookExport)->trigger(); },
                               "ExportSessionData", body,
                               [](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
                 });
             },
             false},
            {QStringLiteral("synchronize"),
             [this](const Body &body) {
                 withGradebook([&](QWidget *) {
                     // One script answers two modals in turn: OK on the lookup's warning box, then
                     // the Synchronize dialog.
                     ModalScript script;
                     // The lookup cannot reach the service: its warning, then
                     // the dialog as the failed lookup leaves it.
                     script.pressButton(QDialogButtonBox::Ok);
                     // The Synchronize dialog is read as the failed lookup leaves it, then
                     // rejected from its own loop.
                     script.onModal("Synchronize", [&](QWidget *dialog) {
                         body(dialog);
                         QTimer::singleShot(0, dialog, [dialog] { static_cast<QDialog *>(dialog)->reject(); });
                     });
                     // Triggering Sync starts the registration lookup against the unreachable host
                     // set up in SetUp.
                     actions->action(ActionList::ActionGradebookSync)->trigger();
                     EXPECT_TRUE(waitFor([&script] { return script.finished(); }, BaseTimeoutMs));
                     const QStringList box = script.seenTexts();
                     // Exactly one message box must have been seen. More would mean an unexpected
                     // extra warning, and its text is printed.
                     EXPECT_EQ(box.size(), 1) << box.join(QLatin1Char('\n')).toStdString();
                 });
             },
             false,
             {QStringLiteral("title#0"), QStringLiteral("label/label#0")}},
            {QStringLiteral("reports dialog"),
             [this](const Body &body) {
                 // Defaults are set before showing so both openings start from the same state and
                 // their texts line up key by key.
                 Reports *reports = application->reports();
                 reports->setDefaultSettingsOnOpeningUI();
                 reports->show();
                 body(reports);
                 reports->hide();
             }},
        };
    }

    // Returns the first visible top-level widget whose meta-object class inherits className, or
    // null if there is none.
    static QWidget *visibleWindow(const char *className)
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->inherits(className))
                return widget;
        return nullptr;
    }

    // Either warning may be null. A visible one is dismissed with its Close button, as the
    // instructor would do.
    void closeClickersWarningWhenShown()
    {
        for (MultipleClickersWarning *warning :
             {application->multipleClickersWarning(), application->gradebookClickersWarning()}) {
            if (warning && warning->isVisible())
                warning->closeButtonBox()->button(QDialogButtonBox::Close)->click();
        }
    }

    // Names, numbers and data of the course read the same in both languages.
    static bool sameInBothLanguages(const QString &text)
    {
        // Names, product and platform words, and course data that Portuguese writes the same way.
        static const QSet<QString> names = {
            QStringLiteral("OK"),        QStringLiteral("Tallyo"),  QStringLiteral("LMS"),
            QStringLiteral("Moodle"),    QStringLiteral("Canvas"),  QStringLiteral("Blackboard"),
            QStringLiteral("Sakai"),     QStringLiteral("Desire2Learn"), QStringLiteral("NIMBO"),
            QStringLiteral("Biology"),   QStringLiteral("Status"),  QStringLiteral("Downloads"),
            QStringLiteral("Excel"),     QStringLiteral("HTML"),    QStringLiteral("English"),
            QStringLiteral("Portuguese"), QStringLiteral("ANGEL"),  QStringLiteral("Blackboard Learn"),
            QStringLiteral("Normal"),
        };
        // Web addresses, and the students of the course as the roster names them.
        static const QRegularExpression data(
            QStringLiteral("^www\\.|://|^(Adams|Baker|Clark|Dunn)(, |$)|^(Ann|Bob|Cid|Dee)$|^Biology"));
        // Exempts texts without words as WindowTexts judges them, listed names, version strings,
        // web addresses, roster surnames followed by ", " or the end, bare given names, and
        // anything starting with Biology. For example, "Baker, Bob" is exempt, but "Bakery" is
        // not.
        return !WindowTexts::hasWords(text) || names.contains(text)
               || text.startsWith(QStringLiteral("Tallyo Classic ")) || text.contains(data);
    }

    // Closes clickers warnings while the tests run. Started in SetUp and stopped in TearDown.
    QTimer m_warningCloser;

    // An Excel run of all reports over every session into destination, as
    // the instructor makes it.
    void makeWorkbooks(const QString &destination)
    {
        // Creates the destination first so the file chooser can be pointed at it.
        QDir().mkpath(destination);
        withGradebook([&](QWidget *) {
            // The session list opens inside the click on Next, beyond the
            // reach of the first script's timer: a second one answers it.
            ModalScript reports;
            ModalScript files;
            // Selects every report, chooses Excel and confirms.
            reports.onModal("Reports", [](QWidget *dialog) {
                Ui_Reports *form = static_cast<Reports *>(dialog)->form();
                form->selectAll->click();
                form->excelRadioButton->click();
                form->buttonBox->button(QDialogButtonBox::Ok)->click();
            });
            // Selects every session in the list and confirms.
            files.onModal("ListSessions", [](QWidget *list) {
                auto *form = list->findChild<SessionCheckListForm *>();
                form->selectAllButton->click();
                form->buttonBox->button(QDialogButtonBox::Ok)->click();
            });
            // The first file prompt gets the destination. The second gets an empty answer, so no
            // report opens at the end.
            files.chooseFile(destination);
            files.chooseFile(QString()); // no report opened at the end
            actions->action(ActionList::ActionGradebookReports)->trigger();
            // Allows four timeouts, since writing every report for every session takes longer than
            // opening a window.
            EXPECT_TRUE(waitFor([&] { return reports.finished() && files.finished(); }, 4 * BaseTimeoutMs));
        });
    }

    static QStringList workbooksIn(const QString &destination)
    {
        // Sorted by name so that index i names the same workbook in the English and Portuguese
        // folders.
        return QDir(destination).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name);
    }

    // The sheet names of every workbook in destination, keyed by the
    // workbook's place and the sheet's.
    static Texts workbookSheets(const QString &destination)
    {
        Texts sheets;
        const QStringList workbooks = workbooksIn(destination);
        // A full run writes five workbooks. A different count would throw off the positional keys.
        EXPECT_EQ(workbooks.size(), 5) << workbooks.join(QLatin1Char(',')).toStdString();
        // The sheet names are wrapped in an outer list so pythonRows returns them as a single row.
        const QString sheetNames = QStringLiteral(
            "import json, sys, openpyxl; print(json.dumps([openpyxl.load_workbook(sys.argv[1]).sheetnames]))");
        for (int i = 0; i < workbooks.size(); ++i) {
            const QList<QStringList> rows = pythonRows({QStringLiteral("-c"), sheetNames,
                                                        destination + QLatin1Char('/') + workbooks.at(i)});
            // value(0) gives an empty list when the script printed nothing, so that workbook adds
            // no sheets.
            const QStringList names = rows.value(0);
            for (int sheet = 0; sheet < names.size(); ++sheet)
                sheets.insert(QStringLiteral("workbook %1/sheet %2").arg(i).arg(sheet), names.at(sheet));
        }
        return sheets;
    }

    // Every cell text of every workbook in destination.
    static QSet<QString> workbookCells(const QString &destination)
    {
        QSet<QString> cells;
        for (const QString &workbook : workbooksIn(destination)) {
            // reporttables.py is run on each workbook. All cell texts go into one set, so repeated
            // cells collapse.
            for (const QStringList &row : pythonRows({kSourceDir + QStringLiteral("/tests/e2e/reporttables.py"),
                                                      destination + QLatin1Char('/') + workbook}))
                for (const QString &cell : row)
                    cells.insert(cell);
        }
        return cells;
    }

    // One part of a workbook, as its package stores it.
    static QString workbookPart(const QString &workbook, const QString &part)
    {
        // Reads one member of the xlsx zip package and decodes it. The double list makes it row 0,
        // column 0.
        const QString read = QStringLiteral(
            "import json, sys, zipfile; print(json.dumps([[zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode()]]))");
        return pythonRows({QStringLiteral("-c"), read, workbook, part}).value(0).value(0);
    }

    // The cells of the window's tables and lists, where its numbers stand.
    static Texts cellsOf(QWidget *window)
    {
        Texts cells;
        // Reads every cell of each visible item view's model, keyed by the view's name and
        // position. Only top-level rows are read.
        for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
            const QAbstractItemModel *model = view->model();
            if (!model || !view->isVisibleTo(window))
                continue;
            for (int row = 0; row < model->rowCount(); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    cells.insert(QStringLiteral("%1/cell %2,%3").arg(view->objectName()).arg(row).arg(column),
                                 model->index(row, column).data().toString());
        }
        return cells;
    }

    // Texts holding a number with a decimal point, which Portuguese writes
    // with a comma; version numbers aside.
    static QStringList withDecimalPoint(const Texts &texts)
    {
        // Matches digits, a point and digits, not preceded by a digit or point and not followed by
        // one. For example, "12.5" matches, while in "7.13.0" neither "7.13" nor "13.0" matches,
        // so version numbers pass.
        static const QRegularExpression point(QStringLiteral("(^|[^\\d.])\\d+\\.\\d+(?![\\d.])"));
        QStringList found;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            if (it.value().contains(point))
                found << it.key() + QStringLiteral(": ") + it.value();
        }
        return found;
    }

    static QStringList stillEnglish(const Texts &english, const Texts &portuguese)
    {
        // Applies the shared comparison with this fixture's broader exemptions.
        return WindowTexts::stillEnglish(english, portuguese, &WindowTextsLanguageTest::sameInBothLanguages);
    }
};

} // namespace

TEST_F(WindowTextsLanguageTest, EveryTextTheWindowsShowIsPortuguese)
{
    for (const Window &window : windows()) {
        const std::string name = window.name.toStdString();
        Texts english;
        // First opening: the English texts are read, then the language is switched while the
        // window is open.
        window.with([&](QWidget *widget) {
            english = textsOf(widget);
            switchTo(QStringLiteral("Portuguese"));
            // For a modal that blocks the chooser only the switch happens here. The fresh opening
            // below still checks its Portuguese.
            if (!window.switchableWhileOpen)
                return;
            Texts switched = textsOf(widget);
            // Texts set once at start-up must keep their English value after the switch. take also
            // drops them from the switched texts before the comparison.
            for (const QString &key : window.setOnce)
                EXPECT_EQ(switched.take(key), english.value(key)) << name << " " << key.toStdString();
            // The set-once keys are removed from a copy of the English texts. The original is kept
            // intact for the second opening.
            Texts rest = english;
            for (const QString &key : window.setOnce)
                rest.remove(key);
            const QStringList found = stillEnglish(rest, switched);
            EXPECT_TRUE(found.isEmpty()) << name << " after the switch:\n  "
                                         << found.join(QStringLiteral("\n  ")).toStdString();
        });
        // Second opening, now in Portuguese: the window builds its texts afresh instead of
        // retranslating them.
        window.with([&](QWidget *widget) {
            Texts portuguese = textsOf(widget);
            // Set-once keys are checked against English, then removed from both sides, so they are
            // not flagged as still English.
            for (const QString &key : window.setOnce) {
                EXPECT_EQ(portuguese.take(key), english.value(key)) << name << " " << key.toStdString();
                english.remove(key);
            }
            const QStringList found = stillEnglish(english, portuguese);
            EXPECT_TRUE(found.isEmpty()) << name << " opened in Portuguese:\n  "
                                         << found.join(QStringLiteral("\n  ")).toStdString();
            // Numbers in labels and in table cells must use the Portuguese decimal comma.
            const QStringList points = withDecimalPoint(portuguese) + withDecimalPoint(cellsOf(widget));
            EXPECT_TRUE(points.isEmpty()) << name << " writes numbers the English way:\n  "
                                          << points.join(QStringLiteral("\n  ")).toStdString();
        });
        switchTo(QStringLiteral("English"));
        // An empty English reading means the body never ran, for example because an opener's
        // assertion failed, and nothing was really checked.
        EXPECT_FALSE(english.isEmpty()) << name;
    }
}

// The reports are written as in English whatever the interface language:
// the sheet names, the overall workbook part as its skeleton holds it, the
// templates' headings and legends and the data's titles and headings.
TEST_F(WindowTextsLanguageTest, TheWorkbooksOfAPortugueseRunAreWrittenInEnglish)
{
    // The two runs go to separate folders so their workbooks can be compared file by file.
    const QString inEnglish = folder.filePath(QStringLiteral("excel-en"));
    const QString inPortuguese = folder.filePath(QStringLiteral("excel-pt"));
    makeWorkbooks(inEnglish);
    switchTo(QStringLiteral("Portuguese"));
    makeWorkbooks(inPortuguese);
    switchTo(QStringLiteral("English"));

    const Texts english = workbookSheets(inEnglish);
    ASSERT_FALSE(english.isEmpty());
    // Sheet names must match position by position between the English and Portuguese runs.
    EXPECT_EQ(workbookSheets(inPortuguese), english);
    for (const char *sheet : {"Session - Summary", "Question 1", "Student List", "Sessions"})
        EXPECT_TRUE(english.values().contains(QString::fromLatin1(sheet))) << sheet;

    QFile skeleton(kSourceDir + QStringLiteral("/resources/reports/excel/overall/skeleton/xl/workbook.xml"));
    ASSERT_TRUE(skeleton.open(QIODevice::ReadOnly));
    // The overall report's workbook part must equal the skeleton's text exactly.
    EXPECT_EQ(workbookPart(inPortuguese + QStringLiteral("/Overall_Summary_Report.xlsx"),
                           QStringLiteral("xl/workbook.xml")),
              QString::fromUtf8(skeleton.readAll()));

    // Every listed heading and legend must appear among the Portuguese run's cells in English.
    const QSet<QString> cells = workbookCells(inPortuguese);
    for (const char *text : {"Overall Summary Report", "Student Summary", "Legend", "Number of Students in Course",
                             "(NR) = No response", "Session Scores", "Question Results", "Start Time", "OVERALL TOTALS",
                             "Possible Points:", "Number of Sessions", "Course Average", "Name", "Black = correct"})
        EXPECT_TRUE(cells.contains(QString::fromLatin1(text))) << text;
    // A cell starting with "Generated: " must exist, since the data titles are also written in
    // English.
    const bool generated = std::any_of(cells.cbegin(), cells.cend(), [](const QString &cell) {
        return cell.startsWith(QStringLiteral("Generated: "));
    });
    EXPECT_TRUE(generated);
}
