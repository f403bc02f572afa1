/*
 * Grabs screen or chart-widget pictures on the calling thread, encodes each one as a JPEG, and
 * writes it on its own detached thread into the course path's Images folder. A shared counter
 * tracks running saves, so waitForSaves and the destructor can block until all of them finish.
 * Each save thread reports back through a queued call to reportSaveSuccess or reportSaveFailure,
 * which therefore run in the object's thread. takeScreenshotOnStart stores the question number,
 * course path and session name that takeScreenshotOnStartFromStoredData reuses later, so it must
 * run first.
 */
#include "votemodel/screenshot.h"

#include "platform/atomicfilewriter.h"
#include "platform/loghandlers.h"
#include "platform/writefailurebox.h"
#include "settings/tallyosettings.h"
#include "votemodel/ivotesessionstack.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QBuffer>
#include <QScreen>
#include <QWidget>

#include <thread>

namespace {
const char kPlaceholder[] = ":/resources/Icons/no_screenshot.svg";
}

// Until setFailureHandler is called, the handler does nothing, so a failed save only shows the
// message.
Screenshot::Screenshot(TallyoSettings *settings, IVoteSessionStack *stack, QObject *parent)
    : IScreenshot(settings, stack, parent)
    , m_failureHandler([](const QString &) {})
{
}

Screenshot::~Screenshot()
{
    // Blocks until the running-save count drops to zero, so no save thread outlives the object.
    waitForSaves();
}

QString Screenshot::screenshotFileName(const QString &coursePath, const QString &sessionName, ShotType shot,
                                       unsigned int number)
{
    // For example, course path "/c", session "S1", ChartShot and number 3 give
    // "/c/Images/S1_C3.jpg".
    const QString letter = shot == ChartShot ? QStringLiteral("C") : QStringLiteral("Q");
    return coursePath + QStringLiteral("/Images/")
           + QStringLiteral("%1_%2%3.%4").arg(sessionName, letter, QString::number(number), QStringLiteral("jpg"));
}

bool Screenshot::saveScreenshot(const QString &coursePath, const QString &sessionName, const QImage &picture,
                                ShotType shot, unsigned int number)
{
    // With no course path nothing is written, and the call counts as a success.
    if (coursePath.isEmpty()) {
        TYO7_DEBUG() << "Session Mode";
        return true;
    }
    const QString fileName = screenshotFileName(coursePath, sessionName, shot, number);
    TYO7_DEBUG() << "saveScreenshot() fileName=" << fileName;
    // Written aside and renamed, so two saves of one chart never mix.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    // A null picture, a buffer that will not open, a failed encode or a failed write all give
    // false; quality -1 uses the encoder's default.
    const bool saved = !picture.isNull() && buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "jpg", -1)
                       && AtomicFileWriter::write(fileName, jpeg).ok;
    if (saved)
        TYO7_DEBUG() << "saveScreenshot() succeeded to save screen shot picture";
    else
        TYO7_DEBUG() << "saveScreenshot() failed to save screen shot picture";
    return saved;
}

QImage Screenshot::placeholderPicture()
{
    QImage picture(QString::fromLatin1(kPlaceholder));
    if (!picture.isNull())
        return picture;
    // Without the resource (or the SVG reader) a plain grey picture stands in.
    TYO7_DEBUG() << "placeholder picture missing:" << kPlaceholder;
    // The fallback is 320 by 240 and never null, which keeps the promise in the header.
    QImage plain(320, 240, QImage::Format_RGB32);
    plain.fill(Qt::lightGray);
    return plain;
}

void Screenshot::waitForSaves()
{
    std::unique_lock<std::mutex> lock(m_saves->mutex);
    // The predicate is checked under the same mutex that startSave and the save threads use, so no
    // decrement can be missed.
    m_saves->finished.wait(lock, [this] { return m_saves->running == 0; });
}

void Screenshot::startSave(const QImage &picture, ShotType shot, unsigned int number, const QString &coursePath,
                           const QString &sessionName)
{
    {
        std::lock_guard<std::mutex> lock(m_saves->mutex);
        // The count is raised before the thread starts, so a waitForSaves that runs right after
        // this call already sees the save.
        ++m_saves->running;
    }
    // The thread holds its own shared_ptr to the counter, so the counter it decrements stays valid
    // whatever happens to the object.
    std::shared_ptr<SaveCounter> saves = m_saves;
    QPointer<Screenshot> self(this);
    std::thread([saves, self, picture, shot, number, coursePath, sessionName] {
        if (saveScreenshot(coursePath, sessionName, picture, shot, number)) {
            QMetaObject::invokeMethod(self.data(), "reportSaveSuccess", Qt::QueuedConnection);
        } else {
            const QString fileName = screenshotFileName(coursePath, sessionName, shot, number);
            // The destructor waits for this thread, so the object is still alive.
            QMetaObject::invokeMethod(self.data(), "reportSaveFailure", Qt::QueuedConnection,
                                      Q_ARG(QString, fileName));
        }
        // The count is lowered only after the result has been posted to the object.
        std::lock_guard<std::mutex> lock(saves->mutex);
        --saves->running;
        saves->finished.notify_all();
    }).detach();
}

void Screenshot::reportSaveFailure(const QString &fileName)
{
    // Ending the application here would take the class session's votes with it.
    if (!m_failureShown) {
        m_failureShown = true;
        WriteFailureBox::show(nullptr, WriteFailureBox::QuestionPicture, fileName);
    }
    if (m_failureHandler)
        m_failureHandler(fileName);
}

void Screenshot::reportSaveSuccess()
{
    m_failureShown = false;
}

QImage Screenshot::grabScreenOf(QWidget *window) const
{
    const int screenNumber = QApplication::desktop()->screenNumber(window);
    TYO7_DEBUG() << "takeScreenshotOnStart() screenNumber=" << screenNumber;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // An index outside the list, including a negative one, falls back to the primary screen.
    QScreen *screen = screens.value(screenNumber, QGuiApplication::primaryScreen());
    if (!screen)
        return placeholderPicture();
    const QRect rect = screen->geometry();
    TYO7_DEBUG() << "screenRect=" << rect;
    TYO7_DEBUG() << "screenRect=" << rect;
    TYO7_DEBUG() << "qApp->desktop()->winId()=" << QApplication::desktop()->winId();
    // Window 0 with the screen's geometry grabs the whole screen, not just the application's
    // window.
    const QImage picture = screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
    TYO7_DEBUG() << "takeScreenshotOnStart() " << picture;
    if (picture.isNull()) {
        // A platform that refuses screen grabs is no disk failure: keep the
        // question with the placeholder instead of ending the program.
        TYO7_DEBUG() << "takeScreenshotOnStart() screen grab gave no picture";
        return placeholderPicture();
    }
    return picture;
}

bool Screenshot::takeScreenshotOnStart(QWidget *window, bool freqAlertShown)
{
    TYO7_DEBUG() << "takeScreenshotOnStart()";
    m_lastScreenshot = grabScreenOf(window);
    // The question picture takes the next session number, the last ID plus one, or 1 with no
    // stack; chart pictures use the last ID itself.
    m_questionNumber = int(m_stack ? m_stack->getLastVoteSessionID() + 1 : 1);
    m_coursePath = m_settings ? m_settings->getCurrentCoursePath() : QString();
    m_sessionName = m_settings ? m_settings->getSessionName() : QString();
    // With the alert shown, the picture and the stored data are kept but nothing is saved, and
    // false is returned.
    if (freqAlertShown)
        return false;
    startSave(m_lastScreenshot, QuestionShot, unsigned(m_questionNumber), m_coursePath, m_sessionName);
    return true;
}

void Screenshot::takeScreenshotOnStartFromStoredData(QWidget *window)
{
    m_lastScreenshot = grabScreenOf(window);
    // Reuses the number, path and name stored by the last takeScreenshotOnStart, so only the
    // picture is new.
    startSave(m_lastScreenshot, QuestionShot, unsigned(m_questionNumber), m_coursePath, m_sessionName);
}

void Screenshot::takeScreenshotChartWindow(QWidget *window)
{
    TYO7_DEBUG() << "takeScreenshotChartWindow(QWidget *)";
    const VoteSessionID number = m_stack ? m_stack->getLastVoteSessionID() : 0;
    const QString coursePath = m_settings ? m_settings->getCurrentCoursePath() : QString();
    const QString sessionName = m_settings ? m_settings->getSessionName() : QString();
    // A last ID of 0 or a null window saves nothing.
    if (number == 0 || !window)
        return;
    // A rectangle with negative size grabs the whole widget.
    const QImage picture = window->grab(QRect(0, 0, -1, -1)).toImage();
    TYO7_DEBUG() << "takeScreenshotChartWindow() " << picture;
    startSave(picture, ChartShot, number, coursePath, sessionName);
}

void Screenshot::takeScreenshotChartWindowAndCopyPredefinedSppScreenshot(const QMap<int, QWidget *> &chartMap)
{
    TYO7_DEBUG() << "takeScreenshotChartWindow(const QMap<int, ChartContainer*>&)";
    const VoteSessionID number = m_stack ? m_stack->getLastVoteSessionID() : 0;
    const QString coursePath = m_settings ? m_settings->getCurrentCoursePath() : QString();
    const QString sessionName = m_settings ? m_settings->getSessionName() : QString();
    // The last session ID only gates the loop; every picture is numbered by its map key.
    if (number == 0)
        return;
    for (auto it = chartMap.cbegin(); it != chartMap.cend(); ++it) {
        // Keys that are zero or below and null widgets are skipped.
        if (it.key() <= 0 || !it.value())
            continue;
        const QImage chart = it.value()->grab(QRect(0, 0, -1, -1)).toImage();
        TYO7_DEBUG() << "takeScreenshotChartWindowAndCopyPredefinedSppScreenshot() " << chart;
        startSave(chart, ChartShot, unsigned(it.key()), coursePath, sessionName);
        // Each self-paced question gets the placeholder as its question picture, under the same
        // number as its chart.
        const QImage placeholder = placeholderPicture();
        TYO7_DEBUG() << "takeScreenshotChartWindowAndCopyPredefinedSppScreenshot() " << placeholder;
        startSave(placeholder, QuestionShot, unsigned(it.key()), coursePath, sessionName);
    }
}
