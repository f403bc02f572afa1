/*
 * Builds the frequency reminder window. The constructor saves the form's main text as an HTML
 * template. setLabels, which runs again on every show and language change, translates that
 * template, fills %1, %2 and %3 from the two frequencies in the settings, centres the code
 * paragraph and fits the window to the text. A QTimer counts the auto-close seconds down and emits
 * messageReceived at the end; the close button, a close request and destruction emit the same
 * signal, and none of them hides the window.
 */
#include "app/freqalertmessage.h"

#include "core/icoresettings.h"
#include "platform/cocoaalwaysontop.h"
#include "platform/loghandlers.h"
#include "ui_freqalertmessage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

FreqAlertMessage::FreqAlertMessage(ICoreSettings *settings, QWidget *parent)
    : QWidget(parent, Qt::WindowFlags())
    , m_ui(std::make_unique<Ui::FreqAlertMessage>())
    , m_settings(settings)
    , m_countdown(this)
{
    readFrequencies();
    m_ui->setupUi(this);
    // The text is sized to fit (fitText), so it never needs to scroll.
    m_ui->mainText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui->mainText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setWindowFlags replaces all flags, so the second call adds Tool and stay-on-top through
    // windowFlags() to keep the first set.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    CocoaAlwaysOnTop(this, CocoaAlwaysOnTop::OnTopNonactivatingClosable);
    // Captured before setLabels writes the filled-in text back, since that overwrites the
    // placeholders the template depends on.
    m_template = m_ui->mainText->toHtml();
    setTimer(0);
    setLabels();
    connect(&m_countdown, &QTimer::timeout, this, &FreqAlertMessage::cb);
    m_ui->nextQ->setChecked(false);
    m_ui->close->setDefault(true);
    setDefaultSizeAndPosition();
    connect(m_ui->close, &QPushButton::clicked, this, &FreqAlertMessage::closeClicked);
    connect(m_ui->nextQ, &QCheckBox::toggled, this, &FreqAlertMessage::checkedNext);
}

FreqAlertMessage::~FreqAlertMessage()
{
    m_countdown.stop();
    emit messageReceived();
}

void FreqAlertMessage::readFrequencies()
{
    // Upper-cased so the code reads the same whatever case the settings hold; without settings
    // both are a null QChar.
    m_firstFrequency = m_settings ? m_settings->getFrequency(1).toUpper() : QChar();
    m_secondFrequency = m_settings ? m_settings->getFrequency(2).toUpper() : QChar();
}

void FreqAlertMessage::setTimeLabel(unsigned int secondsLeft)
{
    m_ui->time->setText(tr("Auto-closes in") + QLatin1Char(' ') + QString::number(secondsLeft) + QLatin1Char('.'));
}

void FreqAlertMessage::setTimer(unsigned int seconds)
{
    m_autoCloseTime = seconds;
    m_elapsed = 0;
    setTimeLabel(seconds);
    if (seconds == 0) {
        m_ui->time->hide();
        return;
    }
    m_ui->time->show();
    m_countdown.start(m_tickInterval);
}

void FreqAlertMessage::cb()
{
    ++m_elapsed;
    // Example: setTimer(3) shows 3, and the first two ticks show 2 and 1. The third tick makes
    // m_elapsed 3, which stops the timer and emits without ever showing 0.
    if (static_cast<unsigned int>(m_elapsed) == m_autoCloseTime) {
        m_countdown.stop();
        emit messageReceived();
        return;
    }
    setTimeLabel(m_autoCloseTime - static_cast<unsigned int>(m_elapsed));
}

void FreqAlertMessage::setLabels()
{
    readFrequencies();
    // The whole stored HTML is looked up as one translation key in the FreqAlertMessage context.
    QString text = QCoreApplication::translate("FreqAlertMessage", m_template.toUtf8().constData());
    // Plain replacement rather than arg(): with frequencies A and B, %1 becomes AB, %2 becomes A
    // and %3 becomes B.
    text.replace(QStringLiteral("%1"), QString(m_firstFrequency) + m_secondFrequency);
    text.replace(QStringLiteral("%2"), QString(m_firstFrequency));
    text.replace(QStringLiteral("%3"), QString(m_secondFrequency));
    m_ui->mainText->setHtml(text);
    centreCode();
    fitText();
}

void FreqAlertMessage::centreCode()
{
    // The form pushes the large code to the middle with spaces, which only
    // lands there for one font; centre its paragraph instead.
    QTextBlock block = m_ui->mainText->document()->findBlockByNumber(1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    QTextBlockFormat format = cursor.blockFormat();
    format.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(format);
    const QString text = block.text();
    int spaces = 0;
    while (spaces < text.size() && text.at(spaces).isSpace())
        ++spaces;
    cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, spaces);
    cursor.removeSelectedText();
}

void FreqAlertMessage::fitText()
{
    QTextDocument *document = m_ui->mainText->document();
    // Wide enough for the longest line of the instructions in one piece.
    document->setTextWidth(-1);
    const int frame = 2 * m_ui->mainText->frameWidth() + 8;
    const int width = qMax(qCeil(document->idealWidth()) + frame, m_ui->time->minimumWidth());
    document->setTextWidth(width - frame);
    const int height = qCeil(document->size().height()) + frame;
    m_ui->mainText->setMinimumSize(width, height);
    m_ui->mainText->setMaximumHeight(height);
    // The window is at least as wide as the text plus the layout's side margins, never narrower
    // than its size hint, and exactly as tall as the hint.
    setFixedSize(QSize(qMax(width + layout()->contentsMargins().left() + layout()->contentsMargins().right(),
                            sizeHint().width()),
                       sizeHint().height()));
    // Lay the text out over the width it finally has, so the centred code
    // sits in the middle of what is shown.
    layout()->activate();
    document->setTextWidth(m_ui->mainText->viewport()->width());
}

void FreqAlertMessage::setDefaultSizeAndPosition()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, frameSize(), screen->availableGeometry()));
}

void FreqAlertMessage::showEvent(QShowEvent *event)
{
    // Refilled on every show, so a frequency changed in the settings since the last showing
    // appears.
    setLabels();
    QWidget::showEvent(event);
}

void FreqAlertMessage::showWindow()
{
    show();
    m_shownBeforeScreenshot = true;
}

void FreqAlertMessage::hideWindow()
{
    hide();
}

void FreqAlertMessage::closeClicked()
{
    m_countdown.stop();
    emit messageReceived();
}

void FreqAlertMessage::closeEvent(QCloseEvent *event)
{
    TYO7_DEBUG() << "close event!";
    // Ignored so the window stays open; closing is reported through messageReceived and left to
    // the caller.
    event->ignore();
    m_countdown.stop();
    emit messageReceived();
}

void FreqAlertMessage::checkedNext(bool checked)
{
    TYO7_DEBUG() << "toggled next question" << (checked ? "true" : "false");
    m_showOnNext = checked;
}

void FreqAlertMessage::clearShowOnNext()
{
    m_showOnNext = false;
    m_ui->nextQ->setChecked(false);
}

void FreqAlertMessage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        // The form has just put the main text back in the new language, with
        // its placeholders: that is the template from now on.
        m_template = m_ui->mainText->toHtml();
        // Remaining seconds, clamped at 0 so an elapsed count past the limit cannot wrap the
        // unsigned subtraction.
        setTimeLabel(m_autoCloseTime > static_cast<unsigned int>(m_elapsed)
                         ? m_autoCloseTime - static_cast<unsigned int>(m_elapsed)
                         : 0);
        setLabels();
    }
    QWidget::changeEvent(event);
}

QString FreqAlertMessage::timeText() const
{
    return m_ui->time->text();
}

bool FreqAlertMessage::isTimeLabelVisible() const
{
    return !m_ui->time->isHidden();
}

QString FreqAlertMessage::mainHtml() const
{
    return m_ui->mainText->toHtml();
}
