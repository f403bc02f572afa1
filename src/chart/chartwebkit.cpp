/*
 * Hosts the chart pages in a QWebView and turns the widget's operations into calls of page
 * functions, built as script texts whose text arguments pass through scriptString. resetChart or
 * resetSppChart loads a page. When loading succeeds, readySignalEmitter adds the bridge again,
 * translates the menu and emits readySignal. Every script goes through runScripts, which queues
 * scripts that arrive while a batch is being evaluated. updateValues remembers the three call
 * texts it sent last and skips identical updates until init, reInitVertical or reInitHorizontal
 * forget them. Calls from the page arrive through ChartScriptBridge and leave as signals.
 */
#include "chart/chartwebkit.h"

#include "chart/chartscriptbridge.h"
#include "platform/loghandlers.h"
#include "settings/ichartsettings.h"
#include "ui_chartwebkit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QWebElement>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

// The page loaded at construction, before any vote mode is known.
const QString EmptyPage = QStringLiteral("qrc:/html/barchartEmpty.html");
// The window-object name the bridge is added under in each frame.
const QString BridgeName = QStringLiteral("callback");

// Clears a flag when the scope ends, however it ends.
class FlagGuard
{
public:
    // Sets the flag here so that setting and clearing stay paired in one object.
    explicit FlagGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagGuard() { m_flag = false; }
    // A copy would clear the flag a second time when it is destroyed, possibly while the original
    // scope is still running.
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
};

// One bar as an object literal: the key as a script string, the count as a bare integer. Example:
// O"N with 3 becomes {key: "O\"N", value: 3}.
QString barItem(const QString &key, int value)
{
    return QStringLiteral("{key: %1, value: %2}").arg(ChartWebKit::scriptString(key)).arg(value);
}

} // namespace

ChartWebKit::ChartWebKit(TallyoSettings *settings, bool selfPaced, int sppQuestionNumber, int numberOfQuestions,
                         QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::ChartWebKit)
    , m_settings(settings)
    , m_view(nullptr)
    , m_bridge(new ChartScriptBridge(this))
    , m_sppQuestionNumber(sppQuestionNumber)
{
    Q_UNUSED(selfPaced)
    Q_UNUSED(numberOfQuestions)
    m_ui->setupUi(this);
    m_view = new QWebView(this);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);

    // The pages are local and need none of these.
    QWebSettings *webSettings = m_view->settings();
    webSettings->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    webSettings->setAttribute(QWebSettings::PluginsEnabled, false);
    webSettings->setAttribute(QWebSettings::JavaEnabled, false);
    webSettings->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    webSettings->setAttribute(QWebSettings::JavascriptCanCloseWindows, false);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    // loadFinished is the only source of readySignal.
    connect(m_view, &QWebView::loadFinished, this, &ChartWebKit::readySignalEmitter);
    // A new page starts without the bridge; this puts it back before the page's own scripts run.
    connect(m_view->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &ChartWebKit::exposeBridge);
    // load is asynchronous, so the exposeBridge call just after reaches the frame current now; the
    // cleared-object connection and readySignalEmitter add the bridge to the loaded page.
    loadPage(EmptyPage);
    exposeBridge();
}

// Deleting the child view here also removes it from this widget's children, so QWidget's
// destructor does not delete it again; m_bridge goes with the QObject children.
ChartWebKit::~ChartWebKit()
{
    delete m_view;
    delete m_ui;
}

QString ChartWebKit::scriptString(const QString &text)
{
    // A one-element JSON array makes QJsonDocument escape quotes, backslashes and control
    // characters; mid strips the brackets. Example: a"b gives ["a\"b"], then "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    // Valid in JSON, but line breaks in older script engines.
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

QWebFrame *ChartWebKit::frame() const
{
    // May be null, and then evaluateInPage, exposeBridge, closeOpenMenus and translateMenu do
    // nothing.
    return m_view->page()->currentFrame();
}

void ChartWebKit::evaluateInPage(const QString &script)
{
    if (QWebFrame *current = frame())
        current->evaluateJavaScript(script);
}

void ChartWebKit::runScripts(const QStringList &scripts)
{
    // Scripts are appended before the check, so a nested call's scripts run in the outer loop
    // after those already queued. Example: in runScripts({A, B}), A's page callback calls
    // runScripts({C}), and C runs after B.
    m_pendingScripts.append(scripts);
    if (m_evaluating)
        return;
    FlagGuard guard(m_evaluating);
    // Taking one script at a time lets the loop condition see scripts added during evaluation.
    while (!m_pendingScripts.isEmpty())
        evaluateInPage(m_pendingScripts.takeFirst());
}

void ChartWebKit::exposeBridge()
{
    // Needed after each load, because a new page starts without its window objects.
    if (QWebFrame *current = frame())
        current->addToJavaScriptWindowObject(BridgeName, m_bridge);
}

void ChartWebKit::loadPage(const QString &url)
{
    m_view->load(QUrl(url));
}

void ChartWebKit::readySignalEmitter(bool ok)
{
    // A failed load emits nothing, so nothing listening for readySignal hears of it.
    if (!ok)
        return;
    TYO7_DEBUG() << "Page Ready via signal";
    exposeBridge();
    translateMenu();
    // The new page's zoom starts at 1 again.
    m_lastScale = 1.0;
    emit readySignal();
}

void ChartWebKit::forgetLastUpdate()
{
    // Empty texts never equal a built call, so the next updateValues always sends.
    m_lastTotalVotesCall.clear();
    m_lastIndexCall.clear();
    m_lastDataCall.clear();
}

void ChartWebKit::init()
{
    forgetLastUpdate();
    // init restarts the page's drawing, so the last data must be sent again.
    runScripts({QStringLiteral("init()")});
}

void ChartWebKit::setScrollDirection(const QString &direction)
{
    runScripts({QStringLiteral("setScrollDirection(%1)").arg(scriptString(direction))});
}

void ChartWebKit::loadPrecision(unsigned int precision)
{
    // The precision goes as a string: 2 gives loadPrecision("2").
    runScripts({QStringLiteral("loadPrecision(%1)").arg(scriptString(QString::number(precision)))});
}

void ChartWebKit::loadCorrectAnswers(const QStringList &answers)
{
    QStringList scripts;
    for (const QString &answer : answers)
        scripts << QStringLiteral("loadAnswer(%1)").arg(scriptString(answer));
    runScripts(scripts);
}

void ChartWebKit::setColor(const bool &color)
{
    runScripts({QStringLiteral("setColor(%1)").arg(color ? 1 : 0)});
}

QString ChartWebKit::dataItems(const QMap<QString, int> &counts, const QMap<double, StringIntPair> &numericAnswers,
                               const QList<StringIntPair> &popularAnswers,
                               const IVoteConstants::VoteMode &mode) const
{
    QStringList items;
    // Popularity order is used only when settings exist and ask for it. Otherwise numeric mode
    // uses value order, and other modes use the text order of counts.
    const bool byPopularity = m_chartSettings && m_chartSettings->isNumSortByPopular();
    if (mode == IVoteConstants::Numeric && byPopularity) {
        for (const StringIntPair &pair : popularAnswers)
            items << barItem(pair.first, pair.second);
    } else if (mode == IVoteConstants::Numeric) {
        for (const StringIntPair &pair : numericAnswers)
            items << barItem(pair.first, pair.second);
    } else {
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            items << barItem(it.key(), it.value());
    }
    // Joined without brackets; updateValues adds them.
    return items.join(QLatin1Char(','));
}

void ChartWebKit::updateValues(const QMap<QString, int> &counts, const QMap<double, StringIntPair> &numericAnswers,
                               const QList<StringIntPair> &popularAnswers, unsigned int totalVotes,
                               unsigned int currentIndex, int binCount, int maxLabelLength,
                               const IVoteConstants::VoteMode &mode)
{
    const QString items = dataItems(counts, numericAnswers, popularAnswers, mode);
    TYO7_DEBUG() << "Total votes" << totalVotes;
    TYO7_DEBUG() << "current index" << currentIndex;
    TYO7_DEBUG() << "binsize" << binCount;
    TYO7_DEBUG() << items;

    const QString totalCall = QStringLiteral("updateTotalVotes(%1)").arg(totalVotes);
    // Both numbers are passed quoted: index 3 and 7 bins give updateCurrentIndex("3", "7").
    const QString indexCall = QStringLiteral("updateCurrentIndex(\"%1\", \"%2\")").arg(currentIndex).arg(binCount);
    const QString dataCall = QStringLiteral("updateData([%1],%2)").arg(items).arg(maxLabelLength);
    // Skipped only when all three texts match; any change resends all three, together.
    if (totalCall == m_lastTotalVotesCall && indexCall == m_lastIndexCall && dataCall == m_lastDataCall)
        return;
    m_lastTotalVotesCall = totalCall;
    m_lastIndexCall = indexCall;
    m_lastDataCall = dataCall;
    TYO7_DEBUG() << QStringLiteral("totalVotes=%1").arg(totalCall);
    TYO7_DEBUG() << QStringLiteral("currentIndexBinSize=%1").arg(indexCall);
    TYO7_DEBUG() << QStringLiteral("data=%1").arg(dataCall);
    runScripts({totalCall, indexCall, dataCall});
}

void ChartWebKit::updateHistogramData(const QString &data, unsigned int totalVotes)
{
    // The histogram text is an object literal of numbers and number texts
    // with bare keys. Only a text that is plain data once its keys are
    // quoted goes to the page.
    QString quotedKeys = data;
    // Quotes bare identifier keys that follow { or , so the JSON parser accepts them: {a: 1, b:
    // "2"} gives {"a": 1, "b": "2"}. Keys already quoted start with a quote and do not match.
    quotedKeys.replace(QRegularExpression(QStringLiteral("([{,]\\s*)([A-Za-z_][A-Za-z0-9_]*)\\s*:")),
                       QStringLiteral("\\1\"\\2\":"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(quotedKeys.toUtf8(), &error);
    // Malformed text or any JSON other than an object is refused, and nothing is sent, not even
    // the vote total.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        TYO7_DEBUG() << "histogram data refused:" << error.errorString();
        return;
    }
    // Sends the original text; the quoted copy only decided whether to send.
    runScripts({QStringLiteral("updateTotalVotes(%1)").arg(totalVotes), QStringLiteral("updateData(%1)").arg(data)});
}

void ChartWebKit::reInitVertical()
{
    TYO7_DEBUG() << "set vertical chart";
    // clear() empties the page's data, so the next update must reach it.
    forgetLastUpdate();
    // clear and the new layout run as one batch, in that order.
    runScripts({QStringLiteral("clear()"), QStringLiteral("initVertical()")});
}

void ChartWebKit::reInitHorizontal()
{
    TYO7_DEBUG() << "set horizontal chart";
    // Same reason as in reInitVertical: clear() empties the page.
    forgetLastUpdate();
    runScripts({QStringLiteral("clear()"), QStringLiteral("initHorizontal()")});
}

void ChartWebKit::setCorrectBin(const QString &key)
{
    TYO7_DEBUG() << "setCorrect Bin webkit" << key;
    runScripts({QStringLiteral("setBin(%1)").arg(scriptString(key))});
}

void ChartWebKit::unsetCorrectBin(const QString &key)
{
    TYO7_DEBUG() << "unsetCorrect Bin webkit" << key;
    runScripts({QStringLiteral("unsetBin(%1)").arg(scriptString(key))});
}

void ChartWebKit::setAnswerMenuEnabled(bool enabled)
{
    runScripts({QStringLiteral("setAnswerMenuEnabled(%1)").arg(enabled ? QStringLiteral("true") : QStringLiteral("false"))});
}

bool ChartWebKit::closeOpenMenus()
{
    QWebFrame *current = frame();
    if (!current)
        return false;
    // The typeof test makes pages without closeOpenMenus give false instead of a script error.
    // This call bypasses the queue because its result is needed.
    return current->evaluateJavaScript(QStringLiteral("typeof closeOpenMenus === \"function\" && closeOpenMenus()")).toBool();
}

void ChartWebKit::resetChart(const IVoteConstants::VoteMode &mode, const bool &categorized)
{
    TYO7_DEBUG() << "ResetChart Web Frame";
    // Each case only starts a load; readySignal follows once it finishes.
    switch (mode) {
    case IVoteConstants::MultipleChoice:
        loadPage(QStringLiteral("qrc:/html/barchartMC.html"));
        return;
    case IVoteConstants::Numeric:
        // Categorized numeric votes get the bar chart; otherwise the histogram page is loaded.
        if (categorized) {
            TYO7_DEBUG() << "going to load barchart NU";
            loadPage(QStringLiteral("qrc:/html/barchartNU.html"));
        } else {
            TYO7_DEBUG() << "going to load histogram";
            loadPage(QStringLiteral("qrc:/html/histogram.html"));
        }
        return;
    case IVoteConstants::ShortAnswer:
    case IVoteConstants::LongAnswer:
        loadPage(QStringLiteral("qrc:/html/barchartAN.html"));
        return;
    // resetSppChart ignores mode and categorized.
    case IVoteConstants::SelfPaced:
        resetSppChart(mode, categorized);
        return;
    default:
        TYO7_DEBUG() << "Unhandled voteMode" << static_cast<int>(mode);
        return;
    }
}

void ChartWebKit::resetSppChart(const IVoteConstants::VoteMode &mode, const bool &categorized)
{
    Q_UNUSED(mode)
    Q_UNUSED(categorized)
    TYO7_DEBUG() << "ResetSppChart Web Frame";
    // Only 1..99 names a page: 7 gives qrc:/html/barchartAN7.html. Any other number loads nothing
    // and the current page stays.
    if (m_sppQuestionNumber < 1 || m_sppQuestionNumber > 99)
        return;
    loadPage(QStringLiteral("qrc:/html/barchartAN%1.html").arg(m_sppQuestionNumber));
}

void ChartWebKit::callbackCorrectAnswer()
{
    TYO7_DEBUG() << "Correct answer clicked!";
    emit correctAnswerSignal();
}

void ChartWebKit::callbackCorrectAnswer(QString key, QString value)
{
    // value is only logged; the signal carries the key.
    TYO7_DEBUG() << "letter:" << key << "(" << value << ")";
    emit correctAnswerSignal(key);
}

void ChartWebKit::callbackClearAnswers()
{
    TYO7_DEBUG() << "clear answers";
    emit clearAnswersSignal();
}

void ChartWebKit::callbackCompare()
{
    TYO7_DEBUG() << "Compare Clicked!";
    emit compareClickedSignal();
}

void ChartWebKit::callbackVertical()
{
    TYO7_DEBUG() << "Vertical Chart";
    emit verticalChartSignal();
}

void ChartWebKit::callbackHorizontal()
{
    TYO7_DEBUG() << "Horizontal Chart";
    emit horizontalChartSignal();
}

void ChartWebKit::callbackHistogram()
{
    TYO7_DEBUG() << "Histogram Chart";
    emit histogramChartSignal();
}

void ChartWebKit::callbackScrollEvent(QString scale)
{
    bool ok = false;
    const double value = scale.toDouble(&ok);
    // Non-number text is ignored, and so is a non-positive reference scale.
    if (!ok || m_lastScale <= 0.0)
        return;
    // Example: reference 1.0, scale 1.2 gives ratio 1.2 > 1.1, so one step down, and the reference
    // becomes 1.32. The next step down needs a scale above 1.452, and a step up needs one below
    // 1.2. There is at most one step per call.
    const double ratio = value / m_lastScale;
    if (ratio > ScrollStepFactor) {
        TYO7_DEBUG() << "scroll down";
        m_lastScale = value * ScrollStepFactor;
        emit scrollDownSignal();
    } else if (ratio < 1.0 / ScrollStepFactor) {
        TYO7_DEBUG() << "scroll up";
        m_lastScale = value / ScrollStepFactor;
        emit scrollUpSignal();
    }
}

void ChartWebKit::callbackPrecision(QString num)
{
    TYO7_DEBUG() << "Precision" << num;
    bool ok = false;
    const int precision = num.toInt(&ok, 10);
    // Text that is not an integer gives precision 0.
    emit precisionClickedSignal(ok ? precision : 0);
}

void ChartWebKit::callbackDragScroll(QString indexDelta)
{
    bool ok = false;
    // A positive delta scrolls down by that many bars and a negative one scrolls up by its
    // magnitude: "-2" gives dragScrollUpSignal(2). Zero and non-integers are ignored.
    const int bars = indexDelta.toInt(&ok, 10);
    if (!ok || bars == 0)
        return;
    if (bars > 0)
        emit dragScrollDownSignal(bars);
    else
        emit dragScrollUpSignal(-bars);
}

void ChartWebKit::callbackStopDragScroll()
{
    emit dragStopScrollSignal();
}

namespace {
// The texts of the chart pages' menus, for the translation catalogue.
const char *const kMenuTexts[] = {
    QT_TRANSLATE_NOOP("ChartWebKit", "Answer"),
    QT_TRANSLATE_NOOP("ChartWebKit", "Compare"),
    QT_TRANSLATE_NOOP("ChartWebKit", "Characters"),
    QT_TRANSLATE_NOOP("ChartWebKit", "Type"),
    QT_TRANSLATE_NOOP("ChartWebKit", "Number of bins"),
    QT_TRANSLATE_NOOP("ChartWebKit", "Histogram"),
    QT_TRANSLATE_NOOP("ChartWebKit", "Bar Chart - Horizontal"),
    QT_TRANSLATE_NOOP("ChartWebKit", "Bar Chart - Vertical"),
    QT_TRANSLATE_NOOP("ChartWebKit", "[None]"),
};
// Element attribute that keeps an entry's English text.
const char kSourceAttribute[] = "data-source-text";
} // namespace

void ChartWebKit::translateMenu()
{
    QWebFrame *current = frame();
    if (!current)
        return;
    // Links and div items inside the page's #menu element.
    const QWebElementCollection entries = current->findAllElements(QStringLiteral("#menu a, #menu li > div"));
    for (QWebElement entry : entries) {
        // The English text stays on the element, so a later switch starts from it.
        QString source = entry.attribute(QLatin1String(kSourceAttribute));
        // The first pass stores the shown text; later passes look up the stored English instead of
        // an already translated text.
        if (source.isEmpty()) {
            source = entry.toPlainText();
            entry.setAttribute(QLatin1String(kSourceAttribute), source);
        }
        // Only texts listed in kMenuTexts change; others keep their text. setPlainText puts the
        // translation in as text, not markup.
        for (const char *known : kMenuTexts) {
            if (source == QLatin1String(known)) {
                entry.setPlainText(QCoreApplication::translate("ChartWebKit", known));
                break;
            }
        }
    }
}

void ChartWebKit::changeEvent(QEvent *event)
{
    // Retranslates both the form and the page menu; the base class still gets every event.
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        translateMenu();
    }
    QWidget::changeEvent(event);
}
