/*
 * Edits participation points, the participation requirement, performance points and an optional
 * limit on a session's performance points. Points are written in the default QLocale with two
 * decimals and parsed back with that locale. Two validators bound the fields, one to 0–1000 and
 * one to 1–1000, each with two decimals. saveSettings checks every field before it stores
 * anything, so a refusal leaves the settings untouched. Style sheets carry both the red mark of a
 * refused field and the grey or black look of the limit field, and markField restores whichever
 * look applies.
 */
#include "mainwindow/settingspages/scoringpage.h"

#include "settings/tallyosettings.h"
#include "ui_scoringpage.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QLocale>
#include <QMessageBox>

namespace {
// With an English locale 2.5 gives "2.50"; with a German one it gives "2,50".
QString pointsText(float points)
{
    return QLocale().toString(static_cast<double>(points), 'f', 2);
}

// Text that the current locale cannot parse counts as 0 points.
float pointsOf(const QLineEdit *field)
{
    bool ok = false;
    const double value = QLocale().toDouble(field->text(), &ok);
    return ok ? static_cast<float>(value) : 0.0f;
}

// StandardNotation refuses exponent forms such as "1e2", and the locale makes the decimal
// separator match pointsText.
QDoubleValidator *pointsValidator(double bottom, QObject *parent)
{
    auto *validator = new QDoubleValidator(bottom, 1000.0, 2, parent);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale());
    return validator;
}
} // namespace

ScoringPage::ScoringPage(TallyoSettings *settings, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ScoringPage)
    , m_settings(settings)
    , m_pointsValidator(pointsValidator(0.0, this))
    , m_maxValidator(pointsValidator(1.0, this))
{
    ui->setupUi(this);
    // One validator, with a lower bound of 0, is shared by the three point fields; only the limit
    // field uses the 1–1000 one.
    ui->ParticipationPoints->setValidator(m_pointsValidator);
    ui->PerformanceParticipation->setValidator(m_pointsValidator);
    ui->PerformanceScore->setValidator(m_pointsValidator);
    ui->MaxPoints->setValidator(m_maxValidator);
    // The limit field starts enabled or disabled to match the checkbox's initial state.
    if (!ui->SessionPoints->isChecked())
        ui->MaxPoints->setEnabled(false);
    connect(ui->SessionPoints, &QCheckBox::toggled, this, &ScoringPage::showMax);
    // textEdited fires only on user edits, so typing clears a red mark while setText from
    // retrieveSettings does not emit it.
    for (QLineEdit *field : {ui->ParticipationPoints, ui->PerformanceParticipation, ui->PerformanceScore,
                             ui->MaxPoints})
        connect(field, &QLineEdit::textEdited, this, [field] { markField(field, false); });
}

ScoringPage::~ScoringPage()
{
    delete ui;
}

void ScoringPage::showMax(bool on)
{
    // Setting the check state lets callers use showMax to set both box and field. When showMax is
    // called from the toggled signal, the state is already equal, so no second signal follows.
    ui->SessionPoints->setChecked(on);
    ui->MaxPoints->setEnabled(on);
    // The grey text stands in for the disabled look; markField puts the same look back when it
    // clears a mark.
    ui->MaxPoints->setStyleSheet(on ? QStringLiteral("color: black") : QStringLiteral("color: grey"));
}

void ScoringPage::retrieveSettings()
{
    if (!m_settings)
        return;
    const float participation = m_settings->getParticipationScore();
    const unsigned int requirement = m_settings->getParticipationRequirementSett();
    const float responding = m_settings->getPerformanceParticipation();
    const float correct = m_settings->getPerformanceScore();
    const bool limited = m_settings->getSessionPoints();
    const float limit = m_settings->getMaxPoints();

    ui->ParticipationPoints->setText(pointsText(participation));
    // The stored requirement is used directly as the combo index.
    ui->MinAnswer->setCurrentIndex(static_cast<int>(requirement));
    ui->PerformanceParticipation->setText(pointsText(responding));
    ui->PerformanceScore->setText(pointsText(correct));
    ui->SessionPoints->setChecked(limited);
    // showMax also resets the limit field's style sheet, clearing any red mark on it, so the loop
    // below leaves it out.
    showMax(limited);
    ui->MaxPoints->setText(pointsText(limit));
    for (QLineEdit *field : {ui->ParticipationPoints, ui->PerformanceParticipation, ui->PerformanceScore})
        markField(field, false);
}

bool ScoringPage::saveSettings()
{
    if (!m_settings)
        return true;
    const bool limited = ui->SessionPoints->isChecked();
    bool refused = false;
    for (QLineEdit *field : {ui->ParticipationPoints, ui->PerformanceParticipation, ui->PerformanceScore}) {
        // Every field is checked rather than stopping at the first bad one, so that all offending
        // fields are marked at once.
        const bool bad = !field->hasAcceptableInput();
        markField(field, bad);
        refused = refused || bad;
    }
    // The limit is always checked; while the limit is switched off an unusable value refuses
    // nothing, but it is not stored either.
    const bool limitUsable = ui->MaxPoints->hasAcceptableInput();
    if (limited && !limitUsable) {
        markField(ui->MaxPoints, true);
        refused = true;
    }
    if (refused) {
        refusePoints();
        return false;
    }

    // The values are parsed only after every validator has accepted its field.
    const float participation = pointsOf(ui->ParticipationPoints);
    const unsigned int requirement = static_cast<unsigned int>(ui->MinAnswer->currentIndex());
    const float responding = pointsOf(ui->PerformanceParticipation);
    const float correct = pointsOf(ui->PerformanceScore);
    const float limit = pointsOf(ui->MaxPoints);

    m_settings->setParticipationScore(participation);
    m_settings->setParticipationRequirementFromSett(requirement);
    m_settings->setPerformanceParticipation(responding);
    m_settings->setPerformanceScore(correct);
    m_settings->setSessionPoints(limited);
    // A limit that is off and unusable leaves the stored limit as it was.
    if (limitUsable)
        m_settings->setMaxPoints(limit);
    return true;
}

void ScoringPage::retranslate()
{
    retrieveSettings();
    // The validators follow the default QLocale again, which may have changed along with the
    // language, so that typed separators are accepted in the new locale.
    m_pointsValidator->setLocale(QLocale());
    m_maxValidator->setLocale(QLocale());
}

void ScoringPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslate reloads the values in the new locale's number format and updates the
        // validators.
        retranslate();
    }
    QWidget::changeEvent(event);
}

void ScoringPage::markField(QLineEdit *field, bool invalid)
{
    if (invalid) {
        field->setStyleSheet(QStringLiteral("border: 2px solid red"));
        return;
    }
    // The limit field carries its enabled look as its style.
    if (field->objectName() == QLatin1String("MaxPoints"))
        field->setStyleSheet(field->isEnabled() ? QStringLiteral("color: black") : QStringLiteral("color: grey"));
    else
        field->setStyleSheet(QString());
}

void ScoringPage::refusePoints()
{
    // The box is modal to this page and shown as a sheet.
    QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, this, Qt::Sheet);
    box.setInformativeText(tr("This is not a valid number of points.\nPlease enter a number from 0 to 1000 "
                              "(from 1 to 1000 for the maximum) with at most two decimals."));
    box.exec();
}
