/*
 * Collects the settings of a self-paced poll: a time mode chosen by three radios (open for hours
 * and minutes, stop at a clock time, no limit) and either a question count or an answer-key file.
 * The radio slots only enable the fields that belong to the choice. On Start Polling,
 * startPollingClicked runs validateSettings, which checks the duration first and the answer key
 * second and returns the first failing code; a refusal shows its message and leaves the dialog
 * open. On success it fills pollingDurationSeconds, quizQuestionCount and answerKeyFileName, sets
 * pollingRequested and accepts. Checking a key opens its database and counts the rows.
 */
#include "selfpaced/sppsettings.h"

#include "platform/loghandlers.h"
#include "selfpaced/dbconnection.h"
#include "selfpaced/minutevalidator.h"
#include "selfpaced/sqltablemodel.h"
#include "settings/tallyosettings.h"
#include "ui_sppsettings.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>

// Only marked for translation; startPollingClicked translates them through tr(messageOf(code)).
const char *const SppSettings::InvalidHourMinuteStr =
    QT_TRANSLATE_NOOP("SppSettings", "Please enter a value in Hours and/or Minutes field(s).");
const char *const SppSettings::ZeroHourMinuteStr =
    QT_TRANSLATE_NOOP("SppSettings", "Please enter a numeric value greater than zero in Hours and/or Minutes field(s).");
const char *const SppSettings::InvalidTimeStr =
    QT_TRANSLATE_NOOP("SppSettings", "You must choose a stop time that is later than the current time.");
const char *const SppSettings::InvalidQNumStr =
    QT_TRANSLATE_NOOP("SppSettings", "Please enter a numeric value greater than zero in the Number of Questions field.");
const char *const SppSettings::PleaseChooseAnswerKey = QT_TRANSLATE_NOOP("SppSettings", "Please choose an answer key.");

namespace {
// A shorter lead gives a whole-second duration of 0, which the timer reads as no limit.
constexpr int MinimumStopLeadMs = 1000;
} // namespace

SppSettings::SppSettings(TallyoSettings *settings, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::SppSettings)
    , m_settings(settings)
{
    // Leaves only the close button in the title bar.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint));
    m_ui->setupUi(this);
    // Called again after each retranslateUi so the OK button keeps the text "Start Polling".
    applyTexts();

    // Minimum and default stop time are one minute after the dialog is built; that minimum is
    // fixed then, so validateDuration checks against the clock again when Start is pressed.
    const QTime earliest = QTime::currentTime().addSecs(60);
    m_ui->timeEdit->setMinimumTime(earliest);
    m_ui->timeEdit->setTime(earliest);
    // Hours take one digit (0 to 9) and the question count one or two digits, so at most 99
    // questions.
    m_ui->hoursLineEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{1,1}")), this));
    m_ui->minutesLineEdit->setValidator(new MinuteValidator(this));
    m_ui->qNumLineEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{1,2}")), this));

    connect(m_ui->openPollingForRadio, &QRadioButton::clicked, this, &SppSettings::openPollingForRadioClicked);
    connect(m_ui->stopPollingAtRadio, &QRadioButton::clicked, this, &SppSettings::stopPollingAtRadioClicked);
    connect(m_ui->noTimeLimitRadio, &QRadioButton::clicked, this, &SppSettings::noTimeLimitRadioClicked);
    connect(m_ui->noAnswerKeyRadio, &QRadioButton::clicked, this, &SppSettings::noAnswerKeyRadioClicked);
    connect(m_ui->answerKeyRadio, &QRadioButton::clicked, this, &SppSettings::answerKeyRadioClicked);
    connect(m_ui->browseButton, &QPushButton::clicked, this, &SppSettings::browseButtonClicked);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &SppSettings::startPollingClicked);
}

SppSettings::~SppSettings()
{
    delete m_ui;
}

void SppSettings::applyTexts()
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Start Polling"));
}

// Empty without settings; the file dialog then opens in its default folder, and relative key names
// resolve against the current directory.
QString SppSettings::coursePath() const
{
    return m_settings ? m_settings->getCurrentCoursePath() : QString();
}

void SppSettings::openPollingForRadioClicked(bool checked)
{
    // Unchecking is ignored; only the radio that becomes checked changes which fields are enabled.
    if (!checked)
        return;
    m_ui->hoursLineEdit->setEnabled(true);
    m_ui->minutesLineEdit->setEnabled(true);
    m_ui->timeEdit->setEnabled(false);
}

void SppSettings::stopPollingAtRadioClicked(bool checked)
{
    if (!checked)
        return;
    m_ui->timeEdit->setEnabled(true);
    m_ui->hoursLineEdit->setEnabled(false);
    m_ui->minutesLineEdit->setEnabled(false);
}

void SppSettings::noTimeLimitRadioClicked(bool checked)
{
    if (!checked)
        return;
    m_ui->hoursLineEdit->setEnabled(false);
    m_ui->minutesLineEdit->setEnabled(false);
    m_ui->timeEdit->setEnabled(false);
}

void SppSettings::noAnswerKeyRadioClicked(bool checked)
{
    // Each key radio enables its own field and disables the other, so only one question source can
    // be edited.
    if (!checked)
        return;
    m_ui->qNumLineEdit->setEnabled(true);
    m_ui->answerKeyFilenameLineEdit->setEnabled(false);
    m_ui->browseButton->setEnabled(false);
}

void SppSettings::answerKeyRadioClicked(bool checked)
{
    if (!checked)
        return;
    m_ui->answerKeyFilenameLineEdit->setEnabled(true);
    m_ui->browseButton->setEnabled(true);
    m_ui->qNumLineEdit->setEnabled(false);
}

void SppSettings::browseButtonClicked()
{
    // Cancelling returns an empty name, which empties the field.
    const QString file =
        QFileDialog::getOpenFileName(this, tr("Select Answer Key"), coursePath(), tr("Sqllite files (*.sqlite)"));
    m_ui->answerKeyFilenameLineEdit->setText(file);
}

int SppSettings::validateDuration() const
{
    if (m_ui->openPollingForRadio->isChecked()) {
        const QString hours = m_ui->hoursLineEdit->text();
        const QString minutes = m_ui->minutesLineEdit->text();
        // Example: hours "" and minutes "" give -1; hours "" and minutes "0" give -2, since an
        // empty field reads as 0; hours "1" passes.
        if (hours.isEmpty() && minutes.isEmpty())
            return -1;
        if (hours.toInt() == 0 && minutes.toInt() == 0)
            return -2;
    }
    // A stop time after midnight reads as earlier than now and is refused; with no time limit
    // every check passes.
    if (m_ui->stopPollingAtRadio->isChecked()
        && QTime::currentTime().msecsTo(m_ui->timeEdit->time()) < MinimumStopLeadMs)
        return -3;
    return 0;
}

int SppSettings::keyQuestionCount(const QString &file)
{
    // Rows are fetched in batches, and rowCount reports only those fetched, so all are fetched
    // first to count every question.
    dbConnection key(file, true);
    SqlTableModel *model = key.getSppTable();
    while (model->canFetchMore())
        model->fetchMore();
    return model->rowCount();
}

int SppSettings::validateAnswerKey()
{
    // An empty or "0" count gives -4.
    if (m_ui->noAnswerKeyRadio->isChecked()) {
        if (m_ui->qNumLineEdit->text().trimmed().toInt() <= 0)
            return -4;
        return 0;
    }
    // With neither key radio checked there is nothing to check.
    if (!m_ui->answerKeyRadio->isChecked())
        return 0;
    const QString name = m_ui->answerKeyFilenameLineEdit->text().trimmed();
    if (name.isEmpty())
        return -5;
    if (!name.endsWith(QLatin1String(".sqlite")))
        return -6;
    // A relative name resolves against the course folder; an absolute one stays as it is. The
    // ".sqlite" suffix check is case-sensitive.
    const QFileInfo file(QDir(coursePath()).absoluteFilePath(name));
    if (!file.isFile())
        return -6;
    // A key without questions would start a quiz the base refuses.
    m_keyQuestionCount = keyQuestionCount(file.absoluteFilePath());
    if (m_keyQuestionCount <= 0)
        return -6;
    // Stored as an absolute path, and only after every check passed.
    answerKeyFileName = file.absoluteFilePath();
    return 0;
}

int SppSettings::validateSettings()
{
    // Computed before any check and in every mode, truncated to whole seconds: 90500 ms gives 90.
    secondsToStopTime = QTime::currentTime().msecsTo(m_ui->timeEdit->time()) / 1000;
    const int duration = validateDuration();
    if (duration != 0)
        return duration;
    return validateAnswerKey();
}

const char *SppSettings::messageOf(int code)
{
    // -5 and -6 share one message; an unknown code gives an empty text.
    switch (code) {
    case -1: return InvalidHourMinuteStr;
    case -2: return ZeroHourMinuteStr;
    case -3: return InvalidTimeStr;
    case -4: return InvalidQNumStr;
    case -5:
    case -6: return PleaseChooseAnswerKey;
    default: return "";
    }
}

int SppSettings::durationSeconds() const
{
    if (m_ui->openPollingForRadio->isChecked())
        return m_ui->hoursLineEdit->text().toInt() * 3600 + m_ui->minutesLineEdit->text().toInt() * 60;
    if (m_ui->stopPollingAtRadio->isChecked())
        return secondsToStopTime;
    return 0;
}

void SppSettings::startPollingClicked()
{
    const int code = validateSettings();
    if (code != 0) {
        TYO7_DEBUG() << "self-paced settings refused, code" << code;
        // Modal warning; the dialog stays open with the entries as typed.
        QMessageBox box(QMessageBox::Warning, tr("Self-Paced Polling"), tr(messageOf(code)), QMessageBox::Ok, this,
                        Qt::Sheet);
        box.exec();
        return;
    }
    pollingDurationSeconds = durationSeconds();
    if (m_ui->noAnswerKeyRadio->isChecked()) {
        quizQuestionCount = m_ui->qNumLineEdit->text().trimmed().toInt();
        // Cleared so a key checked on an earlier press does not travel with a plain question
        // count.
        answerKeyFileName.clear();
    } else {
        quizQuestionCount = m_keyQuestionCount;
    }
    pollingRequested = true;
    accept();
}

void SppSettings::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        applyTexts();
    }
    QDialog::changeEvent(event);
}
