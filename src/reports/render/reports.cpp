/*
 * Builds and runs the modal Report Settings dialog. In it the user picks which reports to make,
 * which student details they show and whether they come out as Excel or HTML. Ui_Reports creates
 * the widgets in three stacked columns, then a separator and a row of buttons. Reports owns that
 * Ui along with a Progress and the two report objects. The chosen reports and details live in six
 * bool members: applyChoicesToBoxes copies them to the check boxes and saveChoices copies them
 * back. displayReportsWindow resets them to defaults before each run, and a language change
 * retranslates the texts and refits the dialog.
 */
#include "reports/render/reports.h"

#include "gradebook/window/gradebookwindow.h"
#include "gradebook/window/multipleclickerswarning.h"
#include "gradebook/window/progress.h"
#include "platform/loghandlers.h"
#include "reports/render/myexcelreport.h"
#include "reports/render/myhtmlreport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

const QString Reports::xmlFileNamePfxOverallSumary = QStringLiteral("Overall_Summary_Report*");
const QString Reports::xmlFileNamePfxSessionSummary = QStringLiteral("Session_Report*");
const QString Reports::xmlFileNamePfxStudentSummary = QStringLiteral("Student_Summary_Report*");
const QString Reports::xmlFileArchiveFolderName = QStringLiteral("xmlDataArchive");

namespace {

// The object name is set because connectSlotsByName, called at the end of setupUi, matches slots
// by it. The text comes later from retranslateUi.
QCheckBox *checkBox(QDialog *dialog, QVBoxLayout *layout, const char *name)
{
    auto *box = new QCheckBox(dialog);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    return box;
}

QLabel *makeLabel(QDialog *dialog, QVBoxLayout *layout, const char *name)
{
    auto *text = new QLabel(dialog);
    text->setObjectName(QLatin1String(name));
    layout->addWidget(text);
    return text;
}

// The layout is made without a parent; addLayout adopts it into parent.
QVBoxLayout *column(QVBoxLayout *parent, const char *name)
{
    auto *layout = new QVBoxLayout();
    layout->setObjectName(QLatin1String(name));
    // Tight rows: the three groups share a dialog of fixed height.
    layout->setSpacing(2);
    parent->addLayout(layout);
    return layout;
}

} // namespace

// A name the caller already gave the dialog is kept.
void Ui_Reports::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("Reports"));
    // The same 431 by 364 is the floor that the constructor and fitLabels hold the dialog to.
    dialog->resize(431, 364);
    verticalLayout_4 = new QVBoxLayout(dialog);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(9, 9, 9, 9);

    verticalLayout_2 = column(verticalLayout_4, "verticalLayout_2");
    reportLabel = makeLabel(dialog, verticalLayout_2, "reportLabel");
    overallSummary = checkBox(dialog, verticalLayout_2, "overallSummary");
    sessionSummary = checkBox(dialog, verticalLayout_2, "sessionSummary");
    studentSummary = checkBox(dialog, verticalLayout_2, "studentSummary");
    verticalLayout_2->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    verticalLayout = column(verticalLayout_4, "verticalLayout");
    label = makeLabel(dialog, verticalLayout, "label");
    studentName = checkBox(dialog, verticalLayout, "studentName");
    studentID = checkBox(dialog, verticalLayout, "studentID");
    clickerID = checkBox(dialog, verticalLayout, "clickerID");
    verticalLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    verticalLayout_3 = column(verticalLayout_4, "verticalLayout_3");
    label_3 = makeLabel(dialog, verticalLayout_3, "label_3");
    // The group makes the two radio buttons exclusive. The constructor gives them ids 0 (Excel)
    // and 1 (HTML).
    formatButtonGroup = new QButtonGroup(dialog);
    formatButtonGroup->setObjectName(QStringLiteral("formatButtonGroup"));
    excelRadioButton = new QRadioButton(dialog);
    excelRadioButton->setObjectName(QStringLiteral("excelRadioButton"));
    formatButtonGroup->addButton(excelRadioButton);
    verticalLayout_3->addWidget(excelRadioButton);
    htmlRadioButton = new QRadioButton(dialog);
    htmlRadioButton->setObjectName(QStringLiteral("htmlRadioButton"));
    formatButtonGroup->addButton(htmlRadioButton);
    verticalLayout_3->addWidget(htmlRadioButton);
    verticalLayout_3->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Expanding));

    verticalLayout_4->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    line = new QFrame(dialog);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout_4->addWidget(line);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    selectAll = new QPushButton(dialog);
    selectAll->setObjectName(QStringLiteral("selectAll"));
    horizontalLayout->addWidget(selectAll);
    unselectAll = new QPushButton(dialog);
    unselectAll->setObjectName(QStringLiteral("unselectAll"));
    horizontalLayout->addWidget(unselectAll);
    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    horizontalLayout->addWidget(buttonBox);
    verticalLayout_4->addLayout(horizontalLayout);

    QWidget::setTabOrder(overallSummary, sessionSummary);
    QWidget::setTabOrder(sessionSummary, studentSummary);
    QWidget::setTabOrder(studentSummary, studentName);
    QWidget::setTabOrder(studentName, studentID);
    QWidget::setTabOrder(studentID, clickerID);
    QWidget::setTabOrder(clickerID, excelRadioButton);
    QWidget::setTabOrder(excelRadioButton, htmlRadioButton);
    QWidget::setTabOrder(htmlRadioButton, selectAll);
    QWidget::setTabOrder(selectAll, unselectAll);

    // Texts are set before any connection. Only rejected is connected here; the Ok button's
    // clicked signal is connected in the Reports constructor.
    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_Reports::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Report Settings"));
    reportLabel->setText(tr("Select the reports to be generated."));
    overallSummary->setText(tr("Overall Summary"));
    sessionSummary->setText(tr("Session Summary"));
    studentSummary->setText(tr("Student Summary"));
    label->setText(tr("Select the student information to be included in the reports."));
    studentName->setText(tr("Student Name"));
    studentID->setText(tr("Student ID"));
    clickerID->setText(tr("Clicker ID"));
    label_3->setText(tr("Select the format"));
    excelRadioButton->setText(tr("Excel"));
    htmlRadioButton->setText(tr("HTML"));
    selectAll->setText(tr("Select All"));
    unselectAll->setText(tr("Deselect"));
}

// The order matters: setupUi must have made the widgets before fitLabels, the boxes, relabelNext
// and the connections touch them.
Reports::Reports(TallyoSettings *settings, TallyoVariables *variables, MultipleClickersWarning *warning,
                 GradebookWindow *window)
    : QDialog(window)
    , m_ui(new Ui_Reports)
    , m_settings(settings)
    , m_variables(variables)
    , m_warning(warning)
    , m_window(window)
{
    m_progress = new Progress(settings, variables, window);
    m_excelReport = new MyExcelReport();
    m_htmlReport = new MyHtmlReport();

    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    m_ui->setupUi(this);
    // A first fixed size, which fitLabels may widen or heighten at once.
    setFixedSize(431, 364);

    fitLabels();
    applyChoicesToBoxes();
    relabelNext();
    m_ui->formatButtonGroup->setId(m_ui->excelRadioButton, 0);
    m_ui->formatButtonGroup->setId(m_ui->htmlRadioButton, 1);
    m_ui->excelRadioButton->setChecked(true);

    // QOverload picks the int form of the overloaded buttonClicked signal, so the slot receives
    // the id 0 or 1 set above.
    connect(m_ui->formatButtonGroup, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
            &Reports::reportFormatChanged);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &Reports::okButtonClicked);
    connect(m_ui->selectAll, &QPushButton::clicked, this, &Reports::selectAllButtonClicked);
    connect(m_ui->unselectAll, &QPushButton::clicked, this, &Reports::unselectAllButtonClicked);
    connect(m_ui->studentName, &QCheckBox::clicked, this, &Reports::studentInfoCheckBoxClicked);
    connect(m_ui->studentID, &QCheckBox::clicked, this, &Reports::studentInfoCheckBoxClicked);

    TYO7_DEBUG() << "Reports course path:" << (m_window ? m_window->getCurrentCoursePath() : QString());
}

// Only the objects made with new here are deleted. Widgets from setupUi have the dialog as parent
// and go with it.
Reports::~Reports()
{
    delete m_excelReport;
    delete m_htmlReport;
    delete m_progress;
    delete m_ui;
}

// Only the six check boxes are covered; the format radio buttons are not restored from here.
void Reports::applyChoicesToBoxes()
{
    m_ui->studentName->setChecked(m_studentName);
    m_ui->studentID->setChecked(m_studentId);
    m_ui->clickerID->setChecked(m_clickerId);
    m_ui->overallSummary->setChecked(m_overallSummary);
    m_ui->sessionSummary->setChecked(m_sessionSummary);
    m_ui->studentSummary->setChecked(m_studentSummary);
}

// Reverse of applyChoicesToBoxes: reads the six boxes into the members.
void Reports::saveChoices()
{
    m_studentName = m_ui->studentName->isChecked();
    m_studentId = m_ui->studentID->isChecked();
    m_clickerId = m_ui->clickerID->isChecked();
    m_overallSummary = m_ui->overallSummary->isChecked();
    m_sessionSummary = m_ui->sessionSummary->isChecked();
    m_studentSummary = m_ui->studentSummary->isChecked();
}

// Runs on every display, so earlier choices are replaced by these before the dialog opens: name
// and overall summary on, everything else off, Excel.
void Reports::setDefaultSettingsOnOpeningUI()
{
    m_studentName = true;
    m_studentId = false;
    m_clickerId = false;
    m_overallSummary = true;
    m_sessionSummary = false;
    m_studentSummary = false;
    applyChoicesToBoxes();
    m_ui->excelRadioButton->setChecked(true);
}

// m_warning may be null, in which case no warning is shown.
void Reports::displayReportsWindow()
{
    // Reports over a student's two remotes in one session would count the
    // student twice: the instructor sees the warning first.
    if (m_warning)
        m_warning->warnBefore(4);
    setDefaultSettingsOnOpeningUI();
    // Any result but Accepted (Cancel, Escape, the close button) puts the boxes back to the stored
    // choices, which here are the defaults just set.
    if (exec() != QDialog::Accepted)
        cancelButtonClicked();
}

void Reports::reportFormatChanged(int)
{
}

// Covers the six check boxes only; the format choice is left as it is.
void Reports::selectAllButtonClicked()
{
    for (QCheckBox *box : {m_ui->overallSummary, m_ui->sessionSummary, m_ui->studentSummary, m_ui->studentName,
                           m_ui->studentID, m_ui->clickerID})
        box->setChecked(true);
}

void Reports::unselectAllButtonClicked()
{
    for (QCheckBox *box : {m_ui->overallSummary, m_ui->sessionSummary, m_ui->studentSummary, m_ui->studentName,
                           m_ui->studentID, m_ui->clickerID})
        box->setChecked(false);
}

void Reports::cancelButtonClicked()
{
    applyChoicesToBoxes();
}

void Reports::studentInfoCheckBoxClicked(bool)
{
}

// Example: a needed minimum of 480 by 300 gives a fixed size of 480 by 364.
void Reports::fitLabels()
{
    // Fonts here can be larger than the form was drawn for, and translations
    // longer: the dialog keeps its size unless its rows need more.
    m_ui->verticalLayout_4->invalidate();
    const QSize needed = m_ui->verticalLayout_4->minimumSize();
    setFixedSize(qMax(431, needed.width()), qMax(364, needed.height()));
}

void Reports::showEvent(QShowEvent *event)
{
    // Refit before showing, so fonts and texts changed while the dialog was hidden are measured.
    fitLabels();
    QDialog::showEvent(event);
}

void Reports::relabelNext()
{
    // Replaces the Ok button's label only; the button keeps its Ok role and its connection to
    // okButtonClicked.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Next"));
}

void Reports::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi sets the labels but not the button box, and longer texts may need a larger
        // dialog, hence the refit.
        m_ui->retranslateUi(this);
        fitLabels();
        // The button box names its standard buttons again on the same event,
        // possibly after this dialog: relabel "Next" once it has.
        QMetaObject::invokeMethod(this, [this] { relabelNext(); }, Qt::QueuedConnection);
    }
    // Every event, language change or not, still reaches QDialog.
    QDialog::changeEvent(event);
}
