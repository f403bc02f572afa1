// Pictures of every window built so far, in both languages, drawn by the
// application's real objects in a temporary working folder: the language
// chooser, the main window, the New Course dialog, the settings dialog and
// each of its pages, the About window, the polling toolbar in each of its
// layouts (and minimised), the frequency reminder, the results chart and a
// message box. Usage: screenshots <output folder>
#include "chart/chartcontainer.h"
#include "core/actionlist.h"
#include "core/application.h"
#include "core/freqalertmessage.h"
#include "core/statemachine.h"
#include "core/states/statechartshown.h"
#include "mainwindow/aboutapp.h"
#include "mainwindow/createcoursedialog.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/selectlanguage.h"
#include "mainwindow/settingswidget.h"
#include "platform/serialportenumerator.h"
#include "platform/urlopener.h"
#include "platform/workingfolder.h"
#include "settings/appsettings.h"
#include "settings/tallyosettings.h"
#include "settings/tallyovariables.h"
#include "toolbar/tallyolite.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <functional>

namespace {

QString g_out;
QString g_language;
int g_count = 0;

void settle(int ms = 150)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

void save(QWidget *widget, const QString &name)
{
    if (!widget)
        return;
    settle();
    const QString path = QStringLiteral("%1/%2-%3.png").arg(g_out, g_language, name);
    widget->grab().save(path);
    std::printf("%s\n", qPrintable(path));
    ++g_count;
}

// Grabs the modal window that `open` starts, then closes it.
void saveModal(const QString &name, const std::function<void()> &open)
{
    QTimer::singleShot(400, [name] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isModal())
                    modal = w;
        }
        save(modal, name);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else if (modal)
            modal->close();
    });
    open();
}

template <typename T>
T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(w))
            return found;
    return nullptr;
}

void drawEverything(Application &app)
{
    MainWindow *main = app.mainWindow();
    save(main, QStringLiteral("mainwindow"));

    saveModal(QStringLiteral("newcourse"), [main] {
        if (auto *button = main->findChild<QToolButton *>(QStringLiteral("createCourse")))
            button->click();
    });

    if (QAction *about = main->findChild<QAction *>(QStringLiteral("actionAbout_Tallyo"))) {
        about->trigger();
        AboutApp *box = topLevel<AboutApp>();
        save(box, QStringLiteral("about"));
        if (box)
            box->close();
    }

    saveModal(QStringLiteral("messagebox-link"), [main] {
        UrlOpener::setHandler([](const QUrl &) { return false; });
        if (QAction *support = main->findChild<QAction *>(QStringLiteral("actionCustomer_Support")))
            support->trigger();
        UrlOpener::setHandler({});
    });

    // The settings dialog runs its own modal loop: draw it from inside.
    SettingsWidget *settings = app.settingsWidget();
    QTimer::singleShot(400, settings, [settings] {
        if (auto *tabs = settings->findChild<QTabWidget *>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                save(settings, QStringLiteral("settings-%1").arg(i + 1));
            }
        }
        settings->close();
    });
    settings->displaySettingsWindow();
    settings->hide();

    main->hide();
    TallyoLite *toolbar = app.toolbar();
    toolbar->show();
    // The layouts in the order a class session goes through them.
    const QList<QPair<int, QString>> layouts = {
        {1, QStringLiteral("scanning")}, {2, QStringLiteral("searching")}, {3, QStringLiteral("connecting")},
        {0, QStringLiteral("ready")},    {4, QStringLiteral("polling")},   {5, QStringLiteral("stopped")},
        {6, QStringLiteral("rollcall")}, {0, QStringLiteral("ready-again")}, {8, QStringLiteral("closing")}};
    for (const auto &layout : layouts) {
        toolbar->setWidgetLayout(layout.first);
        save(toolbar, QStringLiteral("toolbar-%1").arg(layout.second));
    }
    toolbar->setWidgetLayout(0);
    toolbar->switchSmallStyle();
    save(toolbar, QStringLiteral("toolbar-small"));
    toolbar->switchNormalStyle();
    toolbar->setMinimized(true);
    save(toolbar, QStringLiteral("toolbar-minimised"));
    toolbar->setMinimized(false);

    FreqAlertMessage *alert = app.freqAlert();
    alert->setTimer(10);
    alert->showWindow();
    save(alert, QStringLiteral("frequencyreminder"));
    alert->setTimer(0);
    alert->hideWindow();
    toolbar->hide();

    ChartContainer *chart = app.stateMachine()->chartShown()->ptrToChart();
    chart->show();
    settle(800);
    save(chart, QStringLiteral("chart"));
    chart->hide();
    main->show();
}

void chooseLanguage(Application &app, const QString &language)
{
    SelectLanguage *chooser = app.selectLanguage();
    chooser->show();
    if (auto *list = chooser->findChild<QComboBox *>())
        list->setCurrentIndex(list->findText(language));
    save(chooser, QStringLiteral("languagechooser"));
    chooser->clickOkButton();
    settle(300);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshots <output folder>\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication qapp(argc, argv);
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_out);

    QTemporaryDir folder;
    WorkingFolder::setPath(folder.path());
    QDir::setCurrent(folder.path());
    QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
    QDir().mkpath(folder.filePath(QStringLiteral("Classes/Biology 101")));
    QDir().mkpath(folder.filePath(QStringLiteral("Classes/Física Experimental II")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("qt")));
    qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("none.tty")).toUtf8());

    TallyoVariables variables;
    ActionList actions(variables.applicationDisplayName);
    AppSettings appSettings(variables.organizationKey, variables.applicationName);
    Application app(&qapp, &variables, &actions, nullptr, nullptr, &appSettings);

    QDeadlineTimer deadline(20000);
    while (!app.selectLanguage()->isVisible() && !app.mainWindow()->isVisible() && !deadline.hasExpired())
        settle(20);

    const QList<QPair<QString, QString>> languages = {{QStringLiteral("en"), QStringLiteral("English")},
                                                      {QStringLiteral("pt"), QStringLiteral("Portuguese")}};
    for (const auto &language : languages) {
        g_language = language.first;
        chooseLanguage(app, language.second);
        deadline = QDeadlineTimer(20000);
        while (!app.mainWindow()->isVisible() && !deadline.hasExpired())
            settle(20);
        drawEverything(app);
    }
    std::fprintf(stderr, "%d pictures\n", g_count);
    return g_count > 0 ? 0 : 1;
}
