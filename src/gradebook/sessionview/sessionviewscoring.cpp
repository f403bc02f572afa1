/*
 * A dialog that edits one session's scoring: participation points with a requirement picked from a
 * fixed list, points for responding and for a correct answer, and an optional cap on performance
 * points. The constructor builds the Form, finds the session in the lectures list by index, gives
 * all four number fields one shared validator, and then fills them through retrieveSettings.
 * Editing either performance field recomputes the total label. Done (the Ok button) accepts the
 * dialog and runs saveSettings, which writes all five values back through setSessionScoring. A
 * language change relabels the form and reloads the values in the new locale.
 */
#include "gradebook/sessionview/sessionviewscoring.h"

#include "gradebook/model/clslectures.h"
#include "gradebook/model/clssession.h"
#include "gradebook/sessionview/sessionviewwindow.h"
#include "platform/loghandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Raw pointers to every widget of the dialog. The widgets are parented to the dialog, so Qt
// deletes them; only the Form struct itself is deleted in the destructor.
struct SessionViewScoring::Form
{
    QGroupBox *groupBox = nullptr;
    QLabel *label = nullptr;
    QLineEdit *partPoints = nullptr;
    QLabel *label_3 = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *cmbPartRequirement = nullptr;
    QLabel *part_points_note = nullptr;
    QGroupBox *perfGroupBox = nullptr;
    QLineEdit *pointsForResponding = nullptr;
    QLabel *respondingLabel1 = nullptr;
    QLineEdit *correctAnswerPoints = nullptr;
    QLabel *label_6 = nullptr;
    QFrame *line = nullptr;
    // A label rather than an edit: it only shows the sum of the two performance fields.
    QLabel *totalPoints = nullptr;
    QLabel *label_8 = nullptr;
    // Checked means a cap applies; it enables maxPoints through showMax.
    QCheckBox *limitTotal = nullptr;
    QLineEdit *maxPoints = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    // Every number field is 80 pixels wide and carries its name as object name.
    static QLineEdit *pointsField(QWidget *parent, const char *name)
    {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFixedWidth(80);
        return edit;
    }

    // Builds three stacked sections (participation group, performance grid, cap row) and then the
    // button box.
    void setupUi(QDialog *dialog)
    {
        dialog->setObjectName(QStringLiteral("SessionViewScoring"));
        auto *outer = new QVBoxLayout(dialog);
        groupBox = new QGroupBox(dialog);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        groupBox->setMaximumHeight(160);
        // The unbolded font is set on both group boxes, so their child labels inherit it.
        QFont normal = groupBox->font();
        normal.setBold(false);
        groupBox->setFont(normal);
        auto *part = new QVBoxLayout(groupBox);
        auto *row1 = new QHBoxLayout;
        label = new QLabel(groupBox);
        partPoints = pointsField(groupBox, "partPoints");
        label_3 = new QLabel(groupBox);
        row1->addWidget(label);
        row1->addWidget(partPoints);
        row1->addWidget(label_3);
        row1->addStretch();
        auto *row2 = new QHBoxLayout;
        label_2 = new QLabel(groupBox);
        cmbPartRequirement = new QComboBox(groupBox);
        cmbPartRequirement->setObjectName(QStringLiteral("cmbPartRequirement"));
        cmbPartRequirement->setMinimumWidth(130);
        row2->addWidget(label_2);
        row2->addWidget(cmbPartRequirement);
        row2->addStretch();
        part_points_note = new QLabel(groupBox);
        QFont small = part_points_note->font();
        small.setPointSize(11);
        part_points_note->setFont(small);
        part_points_note->setWordWrap(true);
        part->addLayout(row1);
        part->addLayout(row2);
        part->addWidget(part_points_note);
        outer->addWidget(groupBox);

        perfGroupBox = new QGroupBox(dialog);
        perfGroupBox->setObjectName(QStringLiteral("perfGroupBox"));
        perfGroupBox->setFont(normal);
        auto *grid = new QGridLayout(perfGroupBox);
        pointsForResponding = pointsField(perfGroupBox, "pointsForResponding");
        respondingLabel1 = new QLabel(perfGroupBox);
        correctAnswerPoints = pointsField(perfGroupBox, "correctAnswerPoints");
        label_6 = new QLabel(perfGroupBox);
        line = new QFrame(perfGroupBox);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        totalPoints = new QLabel(perfGroupBox);
        totalPoints->setObjectName(QStringLiteral("totalPoints"));
        totalPoints->setFixedWidth(80);
        label_8 = new QLabel(perfGroupBox);
        // Column 0 holds the numbers and column 1 their labels; the separator at row 2 spans both
        // columns.
        grid->addWidget(pointsForResponding, 0, 0);
        grid->addWidget(respondingLabel1, 0, 1);
        grid->addWidget(correctAnswerPoints, 1, 0);
        grid->addWidget(label_6, 1, 1);
        grid->addWidget(line, 2, 0, 1, 2);
        grid->addWidget(totalPoints, 3, 0);
        grid->addWidget(label_8, 3, 1);
        outer->addWidget(perfGroupBox);

        auto *limitRow = new QHBoxLayout;
        limitTotal = new QCheckBox(dialog);
        limitTotal->setObjectName(QStringLiteral("limitTotal"));
        // The cap field is parented to the dialog, outside both group boxes.
        maxPoints = pointsField(dialog, "maxPoints");
        limitRow->addWidget(limitTotal);
        limitRow->addWidget(maxPoints);
        limitRow->addStretch();
        outer->addLayout(limitRow);

        buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        outer->addWidget(buttonBox);
        // This accept connection is made before the constructor connects saveSettings, so on Done
        // the dialog is accepted first and saveSettings runs after it.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        retranslateUi(dialog);
    }

    // Called again from changeEvent on a language change. The Done text is not set here, so
    // changeEvent resets it separately.
    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(SessionViewScoring::tr("Session Scoring"));
        groupBox->setTitle(SessionViewScoring::tr("Participation:"));
        label->setText(SessionViewScoring::tr("Participants will earn"));
        label_3->setText(SessionViewScoring::tr("participation points when they"));
        label_2->setText(SessionViewScoring::tr("respond to"));
        part_points_note->setText(
            SessionViewScoring::tr("Participation points are awarded all or nothing for each polling session."));
        perfGroupBox->setTitle(SessionViewScoring::tr("Performance:"));
        respondingLabel1->setText(SessionViewScoring::tr("Points for responding"));
        label_6->setText(SessionViewScoring::tr("Points for correct response"));
        label_8->setText(SessionViewScoring::tr("Total possible points per question"));
        limitTotal->setText(SessionViewScoring::tr("Limit the total performance points earned in a session to:"));
    }
};

// These strings are not translated. retrieveSettings matches the session's stored requirement
// against them by exact text, and saveSettings stores currentText, so any change to a string stops
// older stored settings from matching.
QStringList SessionViewScoring::requirementTexts()
{
    return {QStringLiteral("100% of questions"), QStringLiteral("all but one question"),
            QStringLiteral("at least 75% of the questions"), QStringLiteral("at least 50% of the questions"),
            QStringLiteral("at least one question")};
}

SessionViewScoring::SessionViewScoring(QString name, TallyoSettings *settingsStore, clsLectures *list, int index,
                                       bool needsUpdate, SessionViewWindow *parent)
    : QDialog(parent)
    , ui(new Form)
    , courseName(std::move(name))
    , settings(settingsStore)
    , lectures(list)
    , sessionIndex(index)
    , mainWinNeedsUpdate(needsUpdate)
{
    // 0 to 1000 with at most two decimals, standard notation only. The same validator object
    // serves all four edits.
    pointsValidator = new QDoubleValidator(0.0, 1000.0, 2, this);
    pointsValidator->setNotation(QDoubleValidator::StandardNotation);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    ui->setupUi(this);
    // An out-of-range index or a null list leaves session null. retrieveSettings and saveSettings
    // then return at once, so the fields stay empty.
    session = lectures && index >= 0 && index < lectures->sessions.size() ? lectures->sessions.at(index) : nullptr;
    if (session)
        TYO7_DEBUG() << "minimum responses" << session->getMinimumResponsesRequired() << "questions"
                     << session->getPollCount();
    ui->cmbPartRequirement->addItems(requirementTexts());
    doneButton = ui->buttonBox->button(QDialogButtonBox::Ok);
    doneButton->setText(tr("Done"));
    // Uses the current default locale so the decimal separator matches the one retrieveSettings
    // writes; retranslate sets it again after a language change.
    pointsValidator->setLocale(QLocale());
    for (QLineEdit *edit : {ui->partPoints, ui->pointsForResponding, ui->correctAnswerPoints, ui->maxPoints})
        edit->setValidator(pointsValidator);
    // The box starts unchecked, so the cap field starts disabled until retrieveSettings applies
    // the session's real state.
    if (!ui->limitTotal->isChecked())
        ui->maxPoints->setEnabled(false);
    // The size is fixed after layout, so the dialog cannot be resized.
    adjustSize();
    setFixedSize(size());
    connect(ui->limitTotal, &QCheckBox::toggled, this, &SessionViewScoring::showMax);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &SessionViewScoring::saveSettings);
    connect(ui->pointsForResponding, &QLineEdit::textChanged, this, &SessionViewScoring::pointsForRespondingChanged);
    connect(ui->correctAnswerPoints, &QLineEdit::textChanged, this, &SessionViewScoring::correctAnswerPointsChanged);
    // Runs last, after the signals are connected, so the values are shown with the toggle and
    // total handlers in place.
    retrieveSettings();
}

SessionViewScoring::~SessionViewScoring()
{
    delete ui;
}

// Copies the session's values into the fields as locale-formatted numbers with two decimals, e.g.
// 2.5 shows as "2,50" in a locale that uses a decimal comma.
void SessionViewScoring::retrieveSettings()
{
    if (!session)
        return;
    const QSignalBlocker blocker(ui->perfGroupBox);
    const QLocale locale;
    const QString requirement = session->getParticipationRequirementSetting();
    // Negative stored values are shown as 0.00.
    const double responding = qMax(0.0, session->anyResponsePoints);
    const double correct = session->getCorrectAnswerPoints();
    const double cap = session->getCapSessionPoints();
    ui->partPoints->setText(locale.toString(session->getParticipationPoints(), 'f', 2));
    // Exact, case-sensitive match. If the stored text is not in the list, the combo box keeps its
    // current item, which on first fill is the first entry.
    const int found = ui->cmbPartRequirement->findText(requirement, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0)
        ui->cmbPartRequirement->setCurrentIndex(found);
    ui->pointsForResponding->setText(locale.toString(responding, 'f', 2));
    ui->correctAnswerPoints->setText(locale.toString(correct, 'f', 2));
    // A cap above 0 means the limit is on. showMax is also called directly because setChecked
    // emits toggled only when the state actually changes.
    ui->limitTotal->setChecked(cap > 0);
    showMax(cap > 0);
    // Set explicitly from the session values rather than from the field texts.
    ui->totalPoints->setText(locale.toString(correct + responding, 'f', 2));
    // With no cap, the disabled field shows 1.00 as a starting value.
    ui->maxPoints->setText(locale.toString(cap > 0 ? cap : 1.0, 'f', 2));
}

// When called from toggled, setChecked matches the existing state and emits nothing, so there is
// no loop. Direct calls bring the checkbox into line with the argument.
void SessionViewScoring::showMax(bool checked)
{
    ui->limitTotal->setChecked(checked);
    ui->maxPoints->setEnabled(checked);
    ui->maxPoints->setStyleSheet(checked ? QStringLiteral("color: black") : QStringLiteral("color: grey"));
}

// Parses with the current locale after trimming. Any text that fails, including an empty field,
// counts as 0.
double SessionViewScoring::readNumber(const QString &text) const
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? value : 0.0;
}

// For example, 1.00 for responding plus 2.50 for correct shows "3.50".
void SessionViewScoring::showTotal()
{
    const double total = readNumber(ui->pointsForResponding->text()) + readNumber(ui->correctAnswerPoints->text());
    ui->totalPoints->setText(QLocale().toString(total, 'f', 2));
}

void SessionViewScoring::pointsForRespondingChanged(const QString &)
{
    showTotal();
}

void SessionViewScoring::correctAnswerPointsChanged(const QString &)
{
    showTotal();
}

// Without a session, nothing is written and the result is true.
bool SessionViewScoring::saveSettings()
{
    if (!session)
        return true;
    const double participation = readNumber(ui->partPoints->text());
    const double responding = readNumber(ui->pointsForResponding->text());
    const double correct = readNumber(ui->correctAnswerPoints->text());
    // An unchecked limit is saved as 0, the same "no cap" value that retrieveSettings tests with
    // cap > 0.
    const double limit = ui->limitTotal->isChecked() ? readNumber(ui->maxPoints->text()) : 0.0;
    if (session->setSessionScoring(correct, responding, ui->cmbPartRequirement->currentText(),
                                   participation, limit))
        return true;
    // On a failed write, the session view's error box is shown over the parent window.
    SessionViewWindow::reportFileError(parentWidget(), session);
    return false;
}

// Reloads the values so they are reformatted in the new locale, then moves the validator to that
// locale.
void SessionViewScoring::retranslate()
{
    retrieveSettings();
    pointsValidator->setLocale(QLocale());
}

void SessionViewScoring::changeEvent(QEvent *event)
{
    // groupBox is null until setupUi has run, so a language change arriving earlier is only passed
    // to the base class.
    if (event->type() == QEvent::LanguageChange && ui->groupBox) {
        ui->retranslateUi(this);
        if (doneButton)
            doneButton->setText(tr("Done"));
        retranslate();
    }
    QDialog::changeEvent(event);
}
