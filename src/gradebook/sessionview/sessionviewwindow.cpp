// The session view's form, opening a session, navigation, visibility paired
// with the gradebook window, the image, chart, summary and scoring dialogs,
// the help entries and the language change.
#include "gradebook/sessionview/sessionviewwindow.h"
#include "gradebook/sessionview/sessionviewwindowform.h"

#include "core/actionlist.h"
#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/sessionview/gradebookmenubar.h"
#include "gradebook/sessionview/gradebookresultschart.h"
#include "gradebook/sessionview/igradebookwindow.h"
#include "gradebook/sessionview/questionimage.h"
#include "gradebook/sessionview/sessionsummary.h"
#include "gradebook/sessionview/sessionviewscoring.h"
#include "gradebook/sessionview/spinboxwithvalidator.h"
#include "platform/loghandlers.h"
#include "settings/helplinks.h"
#include "settings/tallyosettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

// QT_TRANSLATE_NOOP only marks these for extraction under the SessionViewWindow context.
// updateQuestionUI translates them through tr when it shows them.
const QString SessionViewWindow::numericSignificantFiguresLabelText =
    QStringLiteral(QT_TRANSLATE_NOOP("SessionViewWindow", "Significant Figures:"));
const QString SessionViewWindow::shortAnswerSignificantFiguresLabelText =
    QStringLiteral(QT_TRANSLATE_NOOP("SessionViewWindow", "Significant Characters:"));


// buildForm must run first, because the menus and actions that the action list adds to are created
// there.
SessionViewWindow::SessionViewWindow(IGradebookWindow *gradebookWindow, CourseModel *courseModel,
                                     Controller *controller, TallyoSettings *settings, QSettings *qtSettings,
                                     ActionList *actionList, IDesignStyle *designStyle, TallyoVariables *variables,
                                     QWidget *parent)
    : QMainWindow(parent)
    , gradebookWindow(gradebookWindow)
    , courseModel(courseModel)
    , controller(controller)
    , settings(settings)
    , qtSettings(qtSettings)
    , actionList(actionList)
    , designStyle(designStyle)
    , variables(variables)
{
    ui = new Form;
    buildForm();
    if (actionList) {
        ui->menuCourse->addAction(actionList->action(ActionList::ActionCourseSettings));
        ui->menuCourse->addAction(ui->actionLoan_Clicker);
        ui->menuCourse->addSeparator();
        ui->menuCourse->addAction(ui->actionDelete_Course);
        ui->menuHelp->addAction(actionList->action(ActionList::ActionAboutApplication));
        // The toolbar is shared through the action list; the destructor detaches it again.
        if (actionList->sessionViewToolbar)
            addToolBar(Qt::TopToolBarArea, actionList->sessionViewToolbar);
    }
    setUpTable();
    // Centers the window on the primary screen's available area, using the size set in buildForm.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    connectForm();
    // Sets the shared action texts and the table header labels in the current language.
    retranslate();
}

SessionViewWindow::~SessionViewWindow()
{
    // The shared toolbar belongs to the action list, not to this window.
    if (actionList && actionList->sessionViewToolbar && actionList->sessionViewToolbar->parent() == this) {
        // Only done while this window is still the toolbar's parent, so a toolbar already taken by
        // another window is left alone.
        removeToolBar(actionList->sessionViewToolbar);
        actionList->sessionViewToolbar->setParent(nullptr);
    }
    delete ui;
}

// Builds the form by hand: a thumbnail list on the left; on the right a header with navigation,
// the question fields and the results table; then the actions and menus.
void SessionViewWindow::buildForm()
{
    setObjectName(QStringLiteral("SessionViewWindow"));
    resize(1100, 720);
    ui->centralwidget = new QWidget(this);
    auto *outer = new QHBoxLayout(ui->centralwidget);
    ui->listWidget = new QListWidget(ui->centralwidget);
    ui->listWidget->setObjectName(QStringLiteral("listWidget"));
    // 290 pixels leaves room for the 278-pixel icons that fillData sets.
    ui->listWidget->setFixedWidth(290);
    ui->listWidget->setMovement(QListView::Static);
    outer->addWidget(ui->listWidget);

    auto *right = new QVBoxLayout;
    auto *header = new QHBoxLayout;
    ui->questionNum = new QLabel(ui->centralwidget);
    ui->questionNum->setObjectName(QStringLiteral("questionNum"));
    QFont big = ui->questionNum->font();
    big.setPointSize(20);
    big.setWeight(75);
    ui->questionNum->setFont(big);
    ui->prevButton = new QPushButton(ui->centralwidget);
    ui->prevButton->setObjectName(QStringLiteral("prevButton"));
    ui->prevButton->setIcon(QIcon(QStringLiteral(":/resources/Icons/left_arrow.svg")));
    ui->prevButton->setIconSize(QSize(12, 12));
    ui->nextButton = new QPushButton(ui->centralwidget);
    ui->nextButton->setObjectName(QStringLiteral("nextButton"));
    ui->nextButton->setIcon(QIcon(QStringLiteral(":/resources/Icons/right_arrow.svg")));
    ui->nextButton->setIconSize(QSize(12, 12));
    ui->deleteQuestion = new QPushButton(ui->centralwidget);
    ui->deleteQuestion->setObjectName(QStringLiteral("deleteQuestion"));
    ui->viewChart = new QPushButton(ui->centralwidget);
    ui->viewChart->setObjectName(QStringLiteral("viewChart"));
    ui->viewChart->setIcon(QIcon(QStringLiteral(":/resources/Icons/Gradebook/view_chart.svg")));
    ui->viewChart->setIconSize(QSize(16, 16));
    header->addWidget(ui->prevButton);
    header->addWidget(ui->questionNum);
    header->addWidget(ui->nextButton);
    header->addStretch();
    header->addWidget(ui->deleteQuestion);
    header->addWidget(ui->viewChart);
    right->addLayout(header);

    auto *fields = new QHBoxLayout;
    ui->label_2 = new QLabel(ui->centralwidget);
    ui->label_2->setObjectName(QStringLiteral("label_2"));
    ui->typeOfQuestion = new QLabel(ui->centralwidget);
    ui->typeOfQuestion->setObjectName(QStringLiteral("typeOfQuestion"));
    ui->correctAnswerLable = new QLabel(ui->centralwidget);
    ui->correctAnswerLable->setObjectName(QStringLiteral("correctAnswerLable"));
    ui->correctAnswer = new QLineEdit(ui->centralwidget);
    ui->correctAnswer->setObjectName(QStringLiteral("correctAnswer"));
    ui->significantLabel = new QLabel(ui->centralwidget);
    ui->significantLabel->setObjectName(QStringLiteral("significantLabel"));
    // Starts at 1 to 8; updateQuestionUI raises the maximum to 16 for short-answer questions.
    ui->significantFigures = new SpinBoxWithValidator(ui->centralwidget);
    ui->significantFigures->setObjectName(QStringLiteral("significantFigures"));
    ui->significantFigures->setRange(1, 8);
    ui->significantFigures->setInputMethodHints(Qt::ImhDigitsOnly);
    fields->addWidget(ui->label_2);
    fields->addWidget(ui->typeOfQuestion);
    fields->addSpacing(20);
    fields->addWidget(ui->correctAnswerLable);
    fields->addWidget(ui->correctAnswer);
    fields->addSpacing(20);
    fields->addWidget(ui->significantLabel);
    fields->addWidget(ui->significantFigures);
    fields->addStretch();
    right->addLayout(fields);

    ui->tableWidget = new QTableWidget(ui->centralwidget);
    ui->tableWidget->setObjectName(QStringLiteral("tableWidget"));
    right->addWidget(ui->tableWidget);
    outer->addLayout(right);
    setCentralWidget(ui->centralwidget);

    // All actions start disabled except help and downloads.
    const auto makeAction = [this](const char *name, bool enabled, const QKeySequence &shortcut = QKeySequence()) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        action->setShortcut(shortcut);
        return action;
    };
    ui->actionOpen_Gradebook = makeAction("actionOpen_Gradebook", false);
    ui->actionLoan_Clicker = makeAction("actionLoan_Clicker", false, QKeySequence(QStringLiteral("Ctrl+L")));
    ui->actionDelete_Course = makeAction("actionDelete_Course", false);
    ui->actionStart_Session = makeAction("actionStart_Session", false, QKeySequence(QStringLiteral("Ctrl+S")));
    ui->actionResume_Session = makeAction("actionResume_Session", false, QKeySequence(QStringLiteral("Ctrl+R")));
    ui->actionTallyo_Help = makeAction("actionTallyo_Help", true);
    ui->actionDownloads = makeAction("actionDownloads", true);
    ui->actionCheck_for_Updates = makeAction("actionCheck_for_Updates", false);

    GradebookMenuBar::addMenus(menuBar(), ui->menuFile, ui->menuCourse, ui->menuSession, ui->menuHelp);
    ui->menuFile->addAction(ui->actionOpen_Gradebook);
    ui->menuSession->addAction(ui->actionStart_Session);
    ui->menuSession->addAction(ui->actionResume_Session);
    GradebookMenuBar::fillHelpMenu(ui->menuHelp, ui->actionTallyo_Help, ui->actionDownloads,
                                   ui->actionCheck_for_Updates);
    statusBar()->setObjectName(QStringLiteral("statusbar"));
    // The texts "MainWindow", "Question 2" and "Multiple Choice" are placeholders.
    // setSessionViewWindowTitle and updateQuestionUI replace them once a session is loaded.
    retranslateUi();
}

void SessionViewWindow::retranslateUi()
{
    setWindowTitle(tr("MainWindow"));
    ui->questionNum->setText(tr("Question 2"));
    ui->deleteQuestion->setText(tr("Delete Question"));
    ui->deleteQuestion->setToolTip(tr("Delete question."));
    ui->viewChart->setText(tr("View Chart"));
    ui->viewChart->setToolTip(tr("View actual results chart from polling session."));
    ui->label_2->setText(tr("Question Type:"));
    ui->typeOfQuestion->setText(tr("Multiple Choice"));
    ui->correctAnswerLable->setText(tr("Correct Answer:"));
    ui->significantLabel->setText(tr("Significant Figures:"));
    ui->menuFile->setTitle(tr("File"));
    ui->menuCourse->setTitle(tr("Course"));
    ui->menuSession->setTitle(tr("Session"));
    ui->menuHelp->setTitle(tr("Help"));
    ui->actionOpen_Gradebook->setText(tr("Open Gradebook"));
    ui->actionLoan_Clicker->setText(tr("Loan Clicker"));
    ui->actionDelete_Course->setText(tr("Delete Course"));
    ui->actionStart_Session->setText(tr("Start Session"));
    ui->actionResume_Session->setText(tr("Resume Session"));
    ui->actionTallyo_Help->setText(tr("Tallyo Help"));
    ui->actionDownloads->setText(tr("Downloads"));
    ui->actionCheck_for_Updates->setText(tr("Check for Update"));
}

// Five rows and six columns to start. Sorting through the header is routed to sortChanged.
void SessionViewWindow::setUpTable()
{
    QTableWidget *table = ui->tableWidget;
    table->setRowCount(5);
    table->setColumnCount(6);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(true);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    table->setSortingEnabled(true);
    // Column 0 has a check mark as its header, and column 2's header is 85 spaces, so that column
    // shows no title.
    table->setHorizontalHeaderLabels({QStringLiteral(" \u2713 "), tr("Response"), QString(85, QLatin1Char(' ')),
                                      tr("Vote %"), tr("Votes"), tr("Points")});
    table->verticalHeader()->setDefaultSectionSize(20);
    table->horizontalHeader()->setDefaultSectionSize(320);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The share, votes and points stay in view next to a full bar.
    table->setColumnWidth(0, 40);
    // Column 1 keeps the 320-pixel default and the last column, Points, stretches to fill the
    // rest.
    table->setColumnWidth(2, 330);
    table->setColumnWidth(3, 90);
    table->setColumnWidth(4, 90);
}

// Summary and scoring are triggered from actions held by the shared action list, not from this
// form.
void SessionViewWindow::connectForm()
{
    connect(ui->actionDownloads, &QAction::triggered, this, &SessionViewWindow::actionDownloadsRequest);
    connect(ui->actionTallyo_Help, &QAction::triggered, this, &SessionViewWindow::actionTallyo_HelpRequest);
    if (actionList) {
        connect(actionList->action(ActionList::ActionGradebookSessionSummary), &QAction::triggered, this,
                &SessionViewWindow::openSessionSummary);
        connect(actionList->action(ActionList::ActionGradebookSessionScoring), &QAction::triggered, this,
                &SessionViewWindow::openSessionScoring);
    }
    connect(ui->deleteQuestion, &QPushButton::clicked, this, &SessionViewWindow::deleteButtonClicked);
    connect(ui->viewChart, &QPushButton::clicked, this, &SessionViewWindow::viewChartButtonClicked);
    connect(ui->prevButton, &QPushButton::clicked, this, &SessionViewWindow::prevButtonClicked);
    connect(ui->nextButton, &QPushButton::clicked, this, &SessionViewWindow::nextButtonClicked);
    // textEdited fires only on user edits, so setText calls made while loading do not reach
    // correctAnswerEdited.
    connect(ui->correctAnswer, &QLineEdit::textEdited, this, &SessionViewWindow::correctAnswerEdited);
    // valueChanged also fires on programmatic setValue; updateQuestionUI blocks it while loading.
    connect(ui->significantFigures, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &SessionViewWindow::significantFigureChanged);
    connect(ui->tableWidget, &QTableWidget::itemClicked, this, &SessionViewWindow::itemClicked);
    connect(ui->tableWidget, &QTableWidget::itemChanged, this, &SessionViewWindow::itemChanged);
    connect(ui->tableWidget->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            &SessionViewWindow::sortChanged);
    connect(ui->listWidget, &QListWidget::itemDoubleClicked, this, &SessionViewWindow::itemDoubleClicked);
    // A change of current thumbnail sets questionIndex and reloads the question view.
    connect(ui->listWidget, &QListWidget::currentItemChanged, this, &SessionViewWindow::questionImageSelectChanged);
}

// Stores the course, list and index and resets to the first question. Without a matching session
// it returns after that, and the widgets keep what they showed before.
void SessionViewWindow::setSession(const QString &name, clsLectures *list, int index)
{
    courseName = name;
    lectures = list;
    sessionIndex = index;
    questionIndex = 0;
    session = lectures && index >= 0 && index < lectures->sessions.size() ? lectures->sessions.at(index) : nullptr;
    if (!session)
        return;
    if (settings) {
        const QString current = settings->getCurrentCoursePath();
        // cleanPath makes "a/b/" and "a/b" compare equal. When the settings point at a different
        // course folder, the list and the session file name are moved to it.
        if (!current.isEmpty() && QDir::cleanPath(current) != QDir::cleanPath(lectures->classFolderPath)) {
            lectures->setClassFolderPath(current);
            session->setSessionFileName(current);
        }
    }
    setSessionViewWindowTitle(session);
    // Order matters: first question info, then thumbnails, then the current row, then the question
    // view.
    session->processQuestionInfo();
    fillData(session);
    // fillData's signal blocker has already ended, so this selection reaches
    // questionImageSelectChanged, which loads question 0. The next line loads again and also
    // covers a session with no questions.
    if (questionCount() > 0)
        ui->listWidget->setCurrentRow(0);
    loadQuestionWindowData(session);
}

void SessionViewWindow::setSessionViewWindowTitle(clsSession *s)
{
    if (!s)
        return;
    // Gives "name - short date, time", with the date read in yyyymmdd form.
    setWindowTitle(s->getSessionName() + QStringLiteral(" - ")
                   + clsSession::trMyShortDate(s->getSessionDateyyyymmdd(), QLocale::ShortFormat)
                   + QStringLiteral(", ") + s->getSessionTime());
}

int SessionViewWindow::questionCount() const
{
    return session ? session->questionParams.size() : 0;
}

// For example, "Question 3" becomes the translated word plus " 3"; any other name is kept as it
// is. A deleted question gets " (Deleted) " appended. Every text ends in a newline.
QString SessionViewWindow::thumbnailText(const QString &name, bool deleted)
{
    // Session files name unnamed questions "Question N" in English: shown
    // as the question header beside the thumbnails shows them.
    static const QRegularExpression numbered(QStringLiteral("^Question (\\d+)$"));
    const QRegularExpressionMatch match = numbered.match(name);
    const QString shown = match.hasMatch() ? QStringLiteral("%1 %2").arg(tr("Question"), match.captured(1)) : name;
    return shown + (deleted ? QLatin1Char(' ') + tr("(Deleted)") + QStringLiteral(" \n") : QStringLiteral("\n"));
}

// Copying into a QMap orders the thumbnails by ascending integer key, so list row i is the i-th
// key.
void SessionViewWindow::fillData(clsSession *s)
{
    QMap<int, QHash<QString, QStringList>> ordered;
    for (auto it = s->questionParams.cbegin(); it != s->questionParams.cend(); ++it)
        ordered.insert(it.key(), it.value());
    // Blocked so that clearing and refilling the list does not reach questionImageSelectChanged.
    const QSignalBlocker blocker(ui->listWidget);
    ui->listWidget->clear();
    for (auto it = ordered.cbegin(); it != ordered.cend(); ++it) {
        // View settings are applied inside the loop, so an empty session leaves the list's view
        // mode unchanged.
        ui->listWidget->setViewMode(QListView::IconMode);
        ui->listWidget->setIconSize(QSize(278, 278));
        ui->listWidget->setResizeMode(QListView::Adjust);
        // Only the first value counts, trimmed and upper-cased, so " y " marks a question deleted.
        // A missing entry gives an empty string, so the question is not deleted.
        const bool deleted =
            it->value(clsSession::question_isDeleted).value(0).trimmed().toUpper() == QLatin1String("Y");
        const QIcon icon(it->value(clsSession::question_desktopImage).value(0));
        auto *item = new QListWidgetItem(icon, thumbnailText(it->value(clsSession::question_Name).value(0), deleted));
        if (deleted)
            item->setForeground(QBrush(Qt::red, Qt::SolidPattern));
        ui->listWidget->addItem(item);
        ui->listWidget->setUniformItemSizes(true);
    }
}

// questionIndex counts from 0, while the session's question numbers start at 1.
QString SessionViewWindow::currentType()
{
    return session ? session->getTypeOfQuestion(questionIndex + 1) : QString();
}

QString SessionViewWindow::questionTypeDisplay(unsigned index)
{
    return session ? IGradebookWindow::displayQuestionType(session->getTypeOfQuestion(int(index) + 1)) : QString();
}

// Shows the current question's type and number and adapts the fields to it. Long-answer questions
// hide the correct answer field and disable the chart button. Numeric and short-answer questions
// show the spin box.
void SessionViewWindow::updateQuestionUI()
{
    ui->typeOfQuestion->setText(questionTypeDisplay(unsigned(questionIndex)));
    ui->questionNum->setText(QStringLiteral("%1 %2").arg(tr("Question")).arg(questionIndex + 1));
    const QString type = currentType();
    const bool numeric = type == IGradebookWindow::NumericQuestionType;
    const bool shortAnswer = type == IGradebookWindow::ShortAnswerQuestionType;
    const bool longAnswer = type == IGradebookWindow::LongAnswerQuestionType;
    ui->correctAnswerLable->setVisible(!longAnswer);
    ui->correctAnswer->setVisible(!longAnswer);
    ui->significantLabel->setVisible(numeric || shortAnswer);
    ui->significantFigures->setVisible(numeric || shortAnswer);
    if (longAnswer)
        ui->viewChart->setEnabled(false);
    if (numeric || shortAnswer) {
        // Translated at display time from the marked constants, so the label follows the current
        // language.
        ui->significantLabel->setText(numeric ? tr(numericSignificantFiguresLabelText.toUtf8().constData())
                                              : tr(shortAnswerSignificantFiguresLabelText.toUtf8().constData()));
        // Blocked so loading a value does not reach significantFigureChanged as though the user
        // had changed it. session is set here, because without one currentType is empty and
        // neither type matches.
        const QSignalBlocker blocker(ui->significantFigures);
        ui->significantFigures->setMaximum(numeric ? 8 : 16);
        ui->significantFigures->setValue(session->getSigCharacters(questionIndex + 1));
    }
    const int count = questionCount();
    // For example, with 3 questions at index 2, Next is disabled and Prev is enabled. With a
    // single question, both are disabled.
    ui->nextButton->setEnabled(count >= 2 && questionIndex < count - 1);
    ui->prevButton->setEnabled(count >= 2 && questionIndex != 0);
}

// Uses the member session and ignores the argument. Unlike setSession, it keeps questionIndex and
// does not select a row.
void SessionViewWindow::updateWholeUI(clsSession *)
{
    if (!session)
        return;
    setSessionViewWindowTitle(session);
    session->processQuestionInfo();
    fillData(session);
    loadQuestionWindowData(session);
}

void SessionViewWindow::selectRow(int row)
{
    ui->listWidget->setCurrentRow(row);
}

// Stays at 0 at the start. Selecting the row may already trigger a load through
// questionImageSelectChanged; the explicit load covers the case where the row did not change.
void SessionViewWindow::prevButtonClicked()
{
    if (questionIndex > 0)
        --questionIndex;
    selectRow(questionIndex);
    loadQuestionWindowData(session);
}

// Stays on the last question at the end, with the same double load as Prev.
void SessionViewWindow::nextButtonClicked()
{
    if (questionIndex + 1 < questionCount())
        ++questionIndex;
    selectRow(questionIndex);
    loadQuestionWindowData(session);
}

void SessionViewWindow::questionImageSelectChanged(QListWidgetItem *, QListWidgetItem *)
{
    const int row = ui->listWidget->currentRow();
    // A cleared list reports row -1; questionIndex is left unchanged.
    if (row < 0)
        return;
    questionIndex = row;
    loadQuestionWindowData(session);
}

void SessionViewWindow::sortChanged(int column, Qt::SortOrder order)
{
    ui->tableWidget->sortItems(column, order);
    // Row heights are recomputed after reordering.
    ui->tableWidget->resizeRowsToContents();
}

// Opens the current question's desktop image in a modal dialog. The thumbnail text is trimmed of
// its newline and used as the title.
void SessionViewWindow::itemDoubleClicked(QListWidgetItem *item)
{
    if (!session || !item)
        return;
    QuestionImage dialog(session->getDesktopImage(questionIndex + 1), this);
    dialog.setWindowTitle(tr(item->text().trimmed().toUtf8().constData()));
    dialog.exec();
}

// Shows the current question's chart image modally.
void SessionViewWindow::viewChartButtonClicked()
{
    if (!session)
        return;
    GradebookResultsChart dialog(session->getChartImage(questionIndex + 1), this);
    dialog.exec();
}

// If accepted with a new name, the title is refreshed from the list entry, with the index checked
// against its size first. If rejected and the dialog asks for a gradebook update, the window is
// hidden, and setVisible refreshes the gradebook table.
void SessionViewWindow::openSessionSummary()
{
    if (!lectures || !session)
        return;
    SessionSummary dialog(controller, courseName, settings, lectures, sessionIndex, false, this);
    if (dialog.exec() == QDialog::Accepted) {
        if (dialog.setNewSessionName() && sessionIndex < lectures->sessions.size())
            setSessionViewWindowTitle(lectures->sessions.at(sessionIndex));
        return;
    }
    if (dialog.needUpdateGradebookMainWin())
        setVisible(false);
}

// On accept, the question view is reloaded from the list so the new scoring is read back. A
// rejected dialog that reports a needed update hides the window.
void SessionViewWindow::openSessionScoring()
{
    if (!lectures || !session)
        return;
    SessionViewScoring dialog(courseName, settings, lectures, sessionIndex, false, this);
    if (dialog.exec() == QDialog::Accepted) {
        if (sessionIndex < lectures->sessions.size())
            loadQuestionWindowData(lectures->sessions.at(sessionIndex));
        return;
    }
    if (dialog.needUpdateGradebookMainWin())
        setVisible(false);
}

// show(), hide() and closeEvent all pass through this override. Hiding refreshes the gradebook's
// table before visibilitySet is emitted.
void SessionViewWindow::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    if (!visible && gradebookWindow)
        gradebookWindow->updateTableData();
    emit visibilitySet(visible);
}

// Records the wanted state, then applies it.
void SessionViewWindow::setDisplayWin(bool value)
{
    displayWin = value;
    setVisible(value);
}

void SessionViewWindow::keyPressEvent(QKeyEvent *event)
{
    // Only keys that reach the window itself count; a focused editor that handles Backspace keeps
    // it.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        deleteButtonClicked();
}

void SessionViewWindow::keyReleaseEvent(QKeyEvent *event)
{
    Q_UNUSED(event)
}

void SessionViewWindow::closeEvent(QCloseEvent *event)
{
    // Closing only hides the window, so the object stays alive and can be shown again.
    event->ignore();
    setVisible(false);
}

void SessionViewWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi restores the placeholder texts; retranslate then reloads the real ones
        // when a session is shown.
        retranslateUi();
        retranslate();
    }
    QMainWindow::changeEvent(event);
}

void SessionViewWindow::retranslate()
{
    // These actions are shared through the action list, so their new texts appear wherever they
    // are used.
    if (actionList) {
        if (QAction *summary = actionList->action(ActionList::ActionGradebookSessionSummary)) {
            summary->setText(tr("Summary"));
            summary->setToolTip(tr("Session Summary."));
        }
        if (QAction *scoring = actionList->action(ActionList::ActionGradebookSessionScoring)) {
            scoring->setText(tr("Scoring"));
            scoring->setToolTip(tr("Session Scoring."));
        }
    }
    // Set again because the labels from setUpTable were translated in the previous language.
    ui->tableWidget->setHorizontalHeaderLabels({QStringLiteral(" \u2713 "), tr("Response"),
                                                QString(85, QLatin1Char(' ')), tr("Vote %"), tr("Votes"),
                                                tr("Points")});
    // When hidden or without a session, only the labels are updated.
    if (!isVisible() || !session)
        return;
    setSessionViewWindowTitle(session);
    // Rebuilds the thumbnails so "Question" and "(Deleted)" appear in the new language, then
    // reselects the current question. Selecting the row triggers one load through the list signal
    // and the next line triggers another.
    fillData(session);
    selectRow(questionIndex);
    loadQuestionWindowData(session);
}

// The full address is passed through tr, so a translation can supply an address for its own
// language.
void SessionViewWindow::actionVideo_TutorialsRequest()
{
    HelpLinks::openTranslated(
        tr((HelpLinks::webSiteAddress(variables) + QStringLiteral("/classroom-clicker-videos")).toUtf8().constData()), this);
}

void SessionViewWindow::actionCustomer_SupportRequest()
{
    HelpLinks::openTranslated(tr(
        (HelpLinks::webSiteAddress(variables) + QStringLiteral("/Response-Technology-Support")).toUtf8().constData()), this);
}

void SessionViewWindow::actionDownloadsRequest()
{
    HelpLinks::openTranslated(tr((HelpLinks::webSiteAddress(variables)
                                  + QStringLiteral("/audience-response-system-downloads"))
                                     .toUtf8()
                                     .constData()), this);
}

void SessionViewWindow::actionTallyo_HelpRequest()
{
    HelpLinks::openTranslated(tr(HelpLinks::supportSiteAddress(variables).toUtf8().constData()), this);
}

void SessionViewWindow::actionUser_GuideRequest()
{
    // The file name is translatable, with a disambiguation note for translators.
    HelpLinks::openUserGuide(tr("UserGuide.pdf", "User guide filename"), this);
}
