// Pictures of every window built so far, in both languages, drawn by the
// application's real objects in a temporary working folder: the language
// chooser, the main window, the New Course dialog, the settings dialog and
// each of its pages, the About window, the polling toolbar in each of its
// layouts (and minimised), the frequency reminder, the results chart and a
// message box. Usage: screenshots <output folder>
#include "app/application.h"
#include "app/freqalertmessage.h"
#include "app/statemachine.h"
#include "app/states/statechartshown.h"
#include "chart/chartcontainer.h"
#include "cloud/account/iinstructorregistrationpage.h"
#include "core/actionlist.h"
#include "instructorreg/instructorregistration.h"
#include "instructorreg/instructorregistrationconfirm.h"
#include "instructorreg/instructorregistrationpage.h"
#include "instructorreg/instructorregistrationpageui.h"
#include "instructorreg/instructorregistrationui.h"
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
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

// Absolute output folder, created in main.
QString g_out;
// Language code that prefixes every file name, set before each language's pass.
QString g_language;
// Pictures attempted; main exits with 1 when it stays 0.
int g_count = 0;

// Processes events for ms milliseconds in short slices, so pending layouts, paints and timers run
// before a grab; the 5 ms sleeps keep the loop from spinning at full speed.
void settle(int ms = 150)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Writes the widget to <out>/<language>-<name>.png, for example pt-about.png in the output folder,
// and prints the path; a null widget, such as a window that did not open, is skipped and not
// counted.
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
    // Armed before open() because open() does not return until the modal's own event loop ends;
    // the timer fires inside that loop 400 ms later, grabs the window and closes it, and that lets
    // open() return.
    QTimer::singleShot(400, [name] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            // With no active modal widget, the last visible modal top-level window found is taken.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isModal())
                    modal = w;
        }
        save(modal, name);
        // A dialog is rejected so that its exec loop returns as cancelled; any other window is
        // closed.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else if (modal)
            modal->close();
    });
    open();
}

// First top-level widget of type T, or null when there is none.
template <typename T>
T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(w))
            return found;
    return nullptr;
}

// The registration dialog empty, after a refused attempt (refused before
// anything is sent), and its confirmation; closed with Escape, which sends nothing.
void drawRegistration(Application &app)
{
    InstructorRegistration *registration = app.instructorRegistration();
    registration->show();
    Ui_InstructorRegistration *ui = registration->widgets();
    // The fields are cleared so the first picture is empty whatever the settings hold.
    for (QLineEdit *field : {ui->firstNameLineEdit, ui->lastNameLineEdit, ui->emailLineEdit, ui->institutionLineEdit})
        field->clear();
    save(registration, QStringLiteral("registration"));
    // The last name stays empty and the e-mail address has no domain ending, so clicking Register
    // shows the warning.
    ui->firstNameLineEdit->setText(QStringLiteral("Ana"));
    ui->emailLineEdit->setText(QStringLiteral("ana@uni"));
    ui->institutionLineEdit->setText(QStringLiteral("Universidade"));
    // Enabled by hand because click() does nothing on a disabled button.
    ui->registerButton->setEnabled(true);
    ui->registerButton->click();
    save(registration, QStringLiteral("registration-warning"));
    // Parented to the registration dialog and destroyed when this function returns.
    InstructorRegistrationConfirm confirm(registration);
    confirm.show();
    save(&confirm, QStringLiteral("registration-confirm"));
    confirm.close();
    registration->reject();
}

// The Registration page with a refused e-mail address (refused before anything is sent).
void drawRegistrationWarning(SettingsWidget *settings)
{
    // The cast takes the registration page widget to be an InstructorRegistrationPage.
    auto *page = static_cast<InstructorRegistrationPage *>(settings->registrationPage()->pageWidget());
    Ui_InstructorRegistrationPage *ui = page->widgets();
    ui->registrationRadioButton->click();
    ui->firstNameLineEdit->setText(QStringLiteral("Ana"));
    ui->lastNameLineEdit->setText(QStringLiteral("Lima"));
    ui->emailLineEdit->setText(QStringLiteral("ana@uni"));
    bool attempted = false;
    // saveSettings reports back through attempted; the value is not used here.
    page->saveSettings(attempted);
    save(settings, QStringLiteral("settings-registration-warning"));
}

// Draws each window in turn, and each step closes what it opened, so the next grab finds only its
// own window.
void drawEverything(Application &app)
{
    MainWindow *main = app.mainWindow();
    save(main, QStringLiteral("mainwindow"));
    drawRegistration(app);

    saveModal(QStringLiteral("newcourse"), [main] {
        if (auto *button = main->findChild<QToolButton *>(QStringLiteral("createCourse")))
            button->click();
    });

    // The About window is found as a top-level widget after the action runs, and it is closed
    // straight after its picture.
    if (QAction *about = main->findChild<QAction *>(QStringLiteral("actionAbout_Tallyo"))) {
        about->trigger();
        AboutApp *box = topLevel<AboutApp>();
        save(box, QStringLiteral("about"));
        if (box)
            box->close();
    }

    saveModal(QStringLiteral("messagebox-link"), [main] {
        // A handler that refuses every URL makes the support link fail, which brings up the
        // message box in the picture; the default handler is restored once trigger returns.
        UrlOpener::setHandler([](const QUrl &) { return false; });
        if (QAction *support = main->findChild<QAction *>(QStringLiteral("actionCustomer_Support")))
            support->trigger();
        UrlOpener::setHandler({});
    });

    // The settings dialog runs its own modal loop: draw it from inside.
    SettingsWidget *settings = app.settingsWidget();
    // settings is the context object, so the callback is dropped if settings is destroyed first.
    // displaySettingsWindow blocks in the dialog's modal loop, so the pictures are taken from this
    // timer, and close() ends that loop.
    QTimer::singleShot(400, settings, [settings] {
        if (auto *tabs = settings->findChild<QTabWidget *>()) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                // Pages are numbered from 1 in tab order, so the first tab is settings-1.
                save(settings, QStringLiteral("settings-%1").arg(i + 1));
            }
            // The registration tab is drawn once more with a warning, but only when the dialog has
            // that page.
            if (settings->registrationPage()) {
                tabs->setCurrentWidget(settings->registrationPage()->pageWidget());
                drawRegistrationWarning(settings);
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
    // Each number goes to setWidgetLayout, and the picture takes the name beside it.
    for (const auto &layout : layouts) {
        toolbar->setWidgetLayout(layout.first);
        save(toolbar, QStringLiteral("toolbar-%1").arg(layout.second));
    }
    // Back to layout 0, the ready layout, before the style and minimised pictures.
    toolbar->setWidgetLayout(0);
    toolbar->switchSmallStyle();
    save(toolbar, QStringLiteral("toolbar-small"));
    // The normal style is restored before minimising, so the minimised picture is not in the small
    // style.
    toolbar->switchNormalStyle();
    toolbar->setMinimized(true);
    save(toolbar, QStringLiteral("toolbar-minimised"));
    toolbar->setMinimized(false);

    FreqAlertMessage *alert = app.freqAlert();
    // The timer is set to 10 for the picture and back to 0 before the window is hidden.
    alert->setTimer(10);
    alert->showWindow();
    save(alert, QStringLiteral("frequencyreminder"));
    alert->setTimer(0);
    alert->hideWindow();
    toolbar->hide();

    // The chart is reached through the state machine's chart-shown state.
    ChartContainer *chart = app.stateMachine()->chartShown()->ptrToChart();
    chart->show();
    // A longer wait than for other pictures, so the chart can finish laying out and painting.
    settle(800);
    save(chart, QStringLiteral("chart"));
    chart->hide();
    // The main window is made visible again for the next language pass.
    main->show();
}

// Picks the combo box entry whose item data equals language; an unknown name gives index -1, which
// leaves no entry selected.
void chooseLanguage(Application &app, const QString &language)
{
    SelectLanguage *chooser = app.selectLanguage();
    chooser->show();
    if (auto *list = chooser->findChild<QComboBox *>())
        list->setCurrentIndex(list->findData(language));
    save(chooser, QStringLiteral("languagechooser"));
    // Confirms the choice; the short settle lets the switch take effect before main waits for the
    // main window.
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
    // Hides debug output so that standard output carries only picture paths.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QApplication qapp(argc, argv);
    // A relative output folder is resolved against the folder the tool starts in, before the
    // current folder moves into the temporary one.
    g_out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(g_out);

    // Removed with its contents when main returns; the working folder, the current folder and the
    // settings all point into it.
    QTemporaryDir folder;
    WorkingFolder::setPath(folder.path());
    QDir::setCurrent(folder.path());
    QDir().mkpath(folder.filePath(QStringLiteral("Resources")));
    // Two course folders, one of them with a non-ASCII name, so the main window has courses to
    // list.
    QDir().mkpath(folder.filePath(QStringLiteral("Classes/Biology 101")));
    QDir().mkpath(folder.filePath(QStringLiteral("Classes/Física Experimental II")));
    // User-scope settings are kept inside the temporary folder, so no setting changed here
    // outlives the run.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("qt")));
    // The cloud and registration hosts point at a closed local port: no picture reaches a real host.
    QFile config(folder.filePath(QStringLiteral("Resources/global_config.xml")));
    if (config.open(QIODevice::WriteOnly))
        config.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n <NIMBO>\n"
                     "  <wsSecure>true</wsSecure>\n  <wsHost>127.0.0.1:1</wsHost>\n"
                     "  <searchSecure>true</searchSecure>\n  <searchHost>127.0.0.1:1</searchHost>\n"
                     "  <instructorRegistrationSecure>true</instructorRegistrationSecure>\n"
                     "  <instructorRegistrationHost>127.0.0.1:1</instructorRegistrationHost>\n"
                     " </NIMBO>\n</Settings>\n");
    config.close();
    // The serial-port enumerator is pointed at a file name in the folder that is never created.
    qputenv(SerialPortEnumerator::OverrideVariable, folder.filePath(QStringLiteral("none.tty")).toUtf8());

    TallyoVariables variables;
    ActionList actions(variables.applicationDisplayName);
    AppSettings appSettings(variables.organizationKey, variables.applicationName);
    Application app(&qapp, &variables, &actions, nullptr, nullptr, &appSettings);

    QDeadlineTimer deadline(20000);
    // Waits up to 20 seconds for the first window, which is either the language chooser or the
    // main window.
    while (!app.selectLanguage()->isVisible() && !app.mainWindow()->isVisible() && !deadline.hasExpired())
        settle(20);

    // The first of each pair is the file-name prefix, the second the item data that chooseLanguage
    // looks up.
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
    // Exit status 1 when no picture was attempted.
    return g_count > 0 ? 0 : 1;
}
