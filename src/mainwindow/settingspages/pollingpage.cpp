/*
 * Shows and stores the poll timer and the polling toolbar's size on the Toolbar tab.
 * retrieveSettings turns the stored timer seconds into the count-up or count-down choice and a
 * "mm:ss" text, and saveSettings reads them back through secondsOfText, refusing a count-down time
 * worth zero seconds. The regular-expression validator limits what can be typed into the time
 * field. A red border and label mark a refused time until the field's text changes. A language
 * change re-applies the translated texts and then reloads the stored values.
 */
#include "mainwindow/settingspages/pollingpage.h"

#include "platform/loghandlers.h"
#include "settings/tallyosettings.h"
#include "toolbar/tallyolite.h"
#include "ui_pollingpage.h"

#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegExp>
#include <QRegExpValidator>

namespace {
// 0:01 to 99:59; one- or two-digit minutes and seconds, never all zero.
const char *const kTimePattern = "(0?[1-9]|[1-9][0-9]):[0-5]?[0-9]|00?:(0?[1-9]|[1-5][0-9])";
}

// The validator is parented to this page, so the page owns and deletes it.
PollingPage::PollingPage(TallyoSettings *settings, TallyoLite *toolbar, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PollingPage)
    , m_settings(settings)
    , m_toolbar(toolbar)
    , m_timeValidator(new QRegExpValidator(QRegExp(QLatin1String(kTimePattern)), this))
{
    ui->setupUi(this);
    ui->timerComboBox->setValidator(m_timeValidator);
    // Choosing count-down enables the time field and choosing count-up disables it; only a change
    // of the radio state emits this signal.
    connect(ui->countDown, &QRadioButton::toggled, ui->timerComboBox, &QComboBox::setEnabled);
    connect(ui->reset, &QPushButton::clicked, this, &PollingPage::resetClicked);
    // Any change of the field's text, typed or set by code, clears a red mark left by refuseTime.
    connect(ui->timerComboBox, &QComboBox::currentTextChanged, this, [this] { markTimeField(false); });
}

PollingPage::~PollingPage()
{
    delete ui;
}

QString PollingPage::timeText(unsigned int seconds)
{
    // Trace: 75 s gives minutes 1 and rest 15, so "1" becomes "01", then ":" and "15", giving
    // "01:15"; 600 s gives "10", which is not padded, and then ":00".
    const unsigned int minutes = seconds / 60;
    const unsigned int rest = seconds % 60;
    QString text = QString::number(minutes);
    if (seconds <= 599)
        text.prepend(QLatin1Char('0'));
    text += QLatin1Char(':');
    if (rest <= 9)
        text += QLatin1Char('0');
    return text + QString::number(rest);
}

unsigned int PollingPage::secondsOfText(const QString &text)
{
    // Empty parts are kept so that ":30" splits into "" and "30" and gives 0*60+30 = 30, while "5"
    // has no second part and gives 300.
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    auto part = [&parts](int i) {
        bool ok = false;
        const unsigned int value = i < parts.size() ? parts.at(i).toUInt(&ok, 10) : 0;
        return ok ? value : 0u;
    };
    // "99:59" gives 99*60+59 = 5999; a part that does not parse as a decimal number counts 0, so
    // "ab:cd" gives 0.
    return part(0) * 60 + part(1);
}

void PollingPage::retrieveSettings()
{
    if (!m_settings)
        return;
    const unsigned int seconds = m_settings->getTimerTime();
    // A stored time of 0 means count up.
    if (seconds != 0) {
        ui->countDown->setChecked(true);
        ui->countDown->setFocus();
        ui->timerComboBox->setEditText(timeText(seconds));
    } else {
        ui->countUp->setChecked(true);
        ui->countUp->setFocus();
    }
    // setChecked on a button that is already checked emits no toggled signal, so the field is
    // disabled here explicitly for count up.
    if (ui->countUp->isChecked())
        ui->timerComboBox->setEnabled(false);
    // Index 0 is the small toolbar and any other index is the normal one, matching saveSettings.
    ui->toolbar->setCurrentIndex(m_settings->getToolBarSize() ? 1 : 0);
    markTimeField(false);
}

bool PollingPage::saveSettings()
{
    if (!m_settings)
        return true;
    unsigned int seconds = 0;
    // A time is read only while count-down is chosen; count up stores 0 seconds.
    if (!ui->countUp->isChecked() && ui->countDown->isChecked()) {
        // An empty or all-zero field is no count-down time; storing one
        // second for it would end every poll at once.
        seconds = secondsOfText(ui->timerComboBox->currentText());
        if (seconds == 0) {
            refuseTime();
            return false;
        }
    }
    m_settings->setTimerTime(seconds);

    // The size is applied to the toolbar at once, but only while it still exists: the QPointer
    // turns null once the toolbar is deleted.
    const bool normal = ui->toolbar->currentIndex() != 0;
    if (m_toolbar) {
        if (normal)
            m_toolbar->switchNormalStyle();
        else
            m_toolbar->switchSmallStyle();
    }
    m_settings->setToolBarSize(normal);
    return true;
}

// The page only asks the settings object to emit its move signal; the page itself changes nothing.
void PollingPage::resetClicked()
{
    if (m_settings)
        m_settings->emitSignalToMoveToolBar();
}

void PollingPage::retranslate()
{
    retrieveSettings();
}

void PollingPage::changeEvent(QEvent *event)
{
    // Translated texts come first, then the stored values are filled in again.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retrieveSettings();
    }
    QWidget::changeEvent(event);
}

void PollingPage::markTimeField(bool invalid)
{
    // An empty style sheet removes the red look.
    ui->timerComboBox->setStyleSheet(invalid ? QStringLiteral("border: 2px solid red") : QString());
    ui->minSecLabel->setStyleSheet(invalid ? QStringLiteral("color: red") : QString());
}

void PollingPage::refuseTime()
{
    TYO7_DEBUG() << "Refused count-down time" << ui->timerComboBox->currentText();
    markTimeField(true);
    ui->timerComboBox->setFocus();
    // The box is modal to this page and shown as a sheet; exec returns once Ok is pressed.
    QMessageBox box(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, this, Qt::Sheet);
    box.setInformativeText(
        tr("This is not a valid count-down time.\nPlease enter a time from 00:01 to 99:59 (min:sec)."));
    box.exec();
}
