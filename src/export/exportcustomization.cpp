/*
 * Runs the options step of the score export. The constructor checks the radio buttons that match
 * the stored grouping and points choice. Each radio click writes its value into m_grouping or
 * m_pointsChoice, which getUserInputs later reports. Export, Cancel and Back each go through
 * leave() to hide the dialog and re-enable the given widget. Export then calls back into the
 * export dialog, and Back starts the first export step again.
 */
#include "exportcustomization.h"

#include "core/actionlist.h"
#include "export/iexportsessiondialog.h"
#include "ui_exportcustomization.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>

ExportCustomization::ExportCustomization(IExportSessionDialog *exportDialog, ActionList *actions, int grouping,
                                         int pointsChoice, QWidget *widgetToEnable)
    : QDialog(nullptr)
    , m_ui(std::make_unique<Ui::ExportCustomization>())
    , m_widgetToEnable(widgetToEnable)
    , m_exportDialog(exportDialog)
    , m_actions(actions)
    , m_grouping(grouping)
    , m_pointsChoice(pointsChoice)
{
    m_ui->setupUi(this);
    // Room for the texts in any language and font.
    resize(size().expandedTo(sizeHint()));
    // A child window would be disabled with the gradebook window, which is
    // disabled while this dialog is up; so it has no parent widget and goes
    // with the export dialog instead.
    if (auto *owner = dynamic_cast<QObject *>(exportDialog))
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    (grouping != 0 ? m_ui->aggregateSession : m_ui->eachSession)->setChecked(true);
    // The array order matches the points codes 0 to 3, and a code outside that range checks no
    // button. Any nonzero grouping checks "aggregate", but m_grouping keeps the raw value given.
    QRadioButton *const points[] = {m_ui->totalPoints, m_ui->performancePoints, m_ui->participationPoints,
                                    m_ui->both};
    if (pointsChoice >= 0 && pointsChoice < 4)
        points[pointsChoice]->setChecked(true);
    QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
    ok->setText(tr("Export"));
    connect(ok, &QPushButton::clicked, this, &ExportCustomization::exportButtonClicked);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
            &ExportCustomization::cancelButtonClicked);
    connect(m_ui->eachSession, &QRadioButton::clicked, this, &ExportCustomization::eachSessionSelected);
    connect(m_ui->aggregateSession, &QRadioButton::clicked, this, &ExportCustomization::aggregateSessionSelected);
    connect(m_ui->totalPoints, &QRadioButton::clicked, this, &ExportCustomization::totalPointsSelected);
    connect(m_ui->performancePoints, &QRadioButton::clicked, this, &ExportCustomization::perfPointsOnlySelected);
    connect(m_ui->participationPoints, &QRadioButton::clicked, this, &ExportCustomization::partPointsOnlySelected);
    connect(m_ui->both, &QRadioButton::clicked, this, &ExportCustomization::bothPointsSelected);
    connect(m_ui->backButton, &QPushButton::clicked, this, &ExportCustomization::backButtonClicked);
    // accept() also runs on Export; the dialog is already hidden by then, and accept() sets its
    // Accepted result.
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

ExportCustomization::~ExportCustomization() = default;

void ExportCustomization::getUserInputs(bool &lastName, bool &firstName, bool &studentId, bool &remoteId,
                                        int &grouping, int &pointsChoice) const
{
    // The four include flags are set to true whatever the dialog shows, while grouping and points
    // come from the last radio clicks.
    lastName = firstName = studentId = remoteId = true;
    grouping = m_grouping;
    pointsChoice = m_pointsChoice;
}

void ExportCustomization::retranslate()
{
}

// The choices change only through these click slots. Because leave() merely hides the dialog, they
// carry over to the next export.
void ExportCustomization::eachSessionSelected() { m_grouping = 0; }
void ExportCustomization::aggregateSessionSelected() { m_grouping = 1; }
void ExportCustomization::totalPointsSelected() { m_pointsChoice = 0; }
void ExportCustomization::perfPointsOnlySelected() { m_pointsChoice = 1; }
void ExportCustomization::partPointsOnlySelected() { m_pointsChoice = 2; }
void ExportCustomization::bothPointsSelected() { m_pointsChoice = 3; }

void ExportCustomization::leave()
{
    hide();
    // m_widgetToEnable is a QPointer, so a widget that has been destroyed is skipped.
    if (m_widgetToEnable)
        m_widgetToEnable->setEnabled(true);
}

void ExportCustomization::exportButtonClicked()
{
    leave();
    if (m_exportDialog)
        m_exportDialog->exportButtonClicked();
}

void ExportCustomization::cancelButtonClicked()
{
    leave();
}

void ExportCustomization::backButtonClicked()
{
    reject();
    leave();
    // Set before the export action is triggered, so the export step that reopens does not repeat
    // its multiple-clickers warning.
    if (m_exportDialog)
        m_exportDialog->setSkipMultipleClickersWarning(true);
    if (m_actions) {
        if (QAction *exportAction = m_actions->action(ActionList::ActionGradebookExport))
            exportAction->trigger();
    }
}

void ExportCustomization::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // The button box gives its standard buttons their own names again
        // when the language changes (before or after this handler), so the
        // OK button is named "Export" once that has happened.
        QPushButton *ok = m_ui->buttonBox->button(QDialogButtonBox::Ok);
        // Queued so that it runs after the button box has renamed its standard buttons for the new
        // language.
        QMetaObject::invokeMethod(ok, [ok] { ok->setText(ExportCustomization::tr("Export")); },
                                  Qt::QueuedConnection);
    }
    QDialog::changeEvent(event);
}
