/*
 * Body of the parser thread. listenWait alternates between draining the shared raw-report deque
 * through listenLoop and sleeping on the queue-events condition. Each element is moved out of the
 * deque under that mutex and handled after the mutex is released. Events from the instructor-key
 * type through the quiz-answer type become votes or instructor commands, and the rest go to
 * management handling. The session pointer, the capture flag and the instructor ID all share
 * m_sessionMutex with the vote path.
 */
#include "inputreportsparser.h"

#include "platform/loghandlers.h"
#include "station/usb/ibasedataevents.h"
#include "station/usb/ibasemanagement.h"
#include "station/usb/irawdata.h"
#include "station/usb/isettingsapi.h"
#include "votemodel/ivotesessionmutators.h"
#include "votemodel/voteelement.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

// Each byte goes through unsigned char first, so bytes above 127 never reach std::toupper as
// negative values.
std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// strnlen caps the copy at the field size, so a text field filled to the end without a terminator
// still yields at most size characters.
std::string boundedText(const char *text, size_t size)
{
    return std::string(text, strnlen(text, size));
}

} // namespace

InputReportsParser::InputReportsParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *queueEvents,
                                       IBaseManagement *baseManagement, ISettingsAPI *settings)
    : m_eventLoop(eventLoop)
    , m_rawData(rawData)
    , m_queueEvents(queueEvents)
    , m_baseManagement(baseManagement)
    , m_settings(settings)
{
    // Without settings the instructor ID stays empty, and then no remote is ever treated as the
    // instructor's.
    if (m_settings)
        m_instructorRemoteId = upperCase(m_settings->getInstructorRemoteIdInit());
}

void InputReportsParser::listenWait()
{
    while (!m_stop) {
        listenLoop();
        boost::unique_lock<boost::mutex> lock(m_queueEvents->mutex());
        // The empty check and m_stop are read under the same mutex that stop() takes before
        // notifying, so a stop cannot fall between the check and the wait. A spurious wake-up only
        // sends the loop back to listenLoop.
        if (m_rawData->queue().empty() && !m_stop) {
            TYO7_DEBUG() << "listenWait waiting";
            m_queueEvents->condition().wait(lock);
            TYO7_DEBUG() << "listenWait running";
        }
    }
}

void InputReportsParser::stop()
{
    m_stop = true;
    boost::lock_guard<boost::mutex> lock(m_queueEvents->mutex());
    m_queueEvents->condition().notify_all();
}

void InputReportsParser::initializeParser()
{
}

void InputReportsParser::updateIVoteSessionMutatorsReference(IVoteSessionMutators *session)
{
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    m_session = session;
    m_captureSession = false;
}

void InputReportsParser::updateCaptureSessionReference(IVoteSessionMutators *session)
{
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    m_session = session;
    m_captureSession = session != nullptr;
}

void InputReportsParser::setInstructorRemoteId(const std::string &id)
{
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    m_instructorRemoteId = upperCase(id);
}

std::string InputReportsParser::instructorRemoteId() const
{
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    return m_instructorRemoteId;
}

void InputReportsParser::listenLoop()
{
    for (;;) {
        std::unique_ptr<IRawDataElement> element;
        {
            boost::lock_guard<boost::mutex> lock(m_queueEvents->mutex());
            if (m_rawData->queue().empty())
                return;
            // Ownership moves to this loop before the pop, so the record is handled without the
            // queue mutex and the reader can keep appending meanwhile.
            element = std::move(m_rawData->queue().front());
            m_rawData->queue().pop_front();
        }
        const int32_t type = element->getEventData()->type;
        // This depends on the vote event types lying between TALLYO_EVENT_INSTRUCTOR_KEY and
        // TALLYO_EVENT_QUIZ_ANSWER in the enum; any other type counts as a management report.
        if (type >= TALLYO_EVENT_INSTRUCTOR_KEY && type <= TALLYO_EVENT_QUIZ_ANSWER)
            voteResult(element.get());
        else
            managementReport(element.get());
        // Counts every element handled, including types that managementReport only logs.
        ++m_handled;
    }
}

bool InputReportsParser::voteResult(IRawDataElement *element)
{
    // voteAnswer ignores the counter and the last argument; they are passed only to fit its
    // signature.
    unsigned int counter = 0;
    return voteAnswer(element, counter, 0);
}

std::string InputReportsParser::keyName(int32_t code, bool instructorKey)
{
    // Codes 1 to 26 map to letters, for example 1 gives "A" and 3 gives "C". Codes 0x81 to 0x86
    // have names only for instructor-key events, so a vote key with 0x81 yields "<uknown>".
    if (code >= 1 && code <= 26)
        return std::string(1, static_cast<char>('A' + code - 1));
    if (code == 0)
        return "UNKNOWN";
    if (code == 0x80)
        return "LOGIN";
    if (instructorKey) {
        switch (code) {
        case 0x81:
            return "ARROW_LEFT";
        case 0x82:
            return "ARROW_RIGHT";
        case 0x83:
            return "ARROW_UP";
        case 0x84:
            return "ARROW_DOWN";
        case 0x85:
            return "PREV";
        case 0x86:
            return "NEXT";
        default:
            break;
        }
    }
    return "<uknown>";
}

bool InputReportsParser::isLetter(const std::string &name)
{
    // Only a single capital letter counts, so names such as "LOGIN" or "ARROW_UP" set notLetter in
    // voteAnswer.
    return name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z';
}

bool InputReportsParser::voteAnswer(IRawDataElement *element, unsigned int &, unsigned int)
{
    const TallyoEventData &event = *element->getEventData();
    // The vote mode is read once per record; it falls back to MultipleChoice when there are no
    // settings.
    const IVoteConstants::VoteMode mode = m_settings ? m_settings->getVoteMode() : IVoteConstants::MultipleChoice;
    std::string answer;
    bool keyFlag = false;
    bool notLetter = false;
    int quizId = -1;
    int quizQuestion = 0;
    switch (event.type) {
    case TALLYO_EVENT_INSTRUCTOR_KEY:
    case TALLYO_EVENT_VOTE_KEY:
        answer = keyName(event.data.key.code, event.type == TALLYO_EVENT_INSTRUCTOR_KEY);
        keyFlag = true;
        notLetter = !isLetter(answer);
        break;
    case TALLYO_EVENT_VOTE_TEXT:
        answer = boundedText(event.data.vote.text, sizeof event.data.vote.text);
        TYO7_DEBUG() << "voteAnswer=" << QString::fromStdString(answer);
        break;
    // Covers quiz answers and any other type in the vote range that has no case of its own.
    default:
        quizId = event.data.quiz.quiz_id;
        quizQuestion = event.data.quiz.question_num;
        answer = boundedText(event.data.quiz.text, sizeof event.data.quiz.text);
        TYO7_DEBUG() << "quizId=" << quizId << "quizQuestionNum=" << quizQuestion;
        TYO7_DEBUG() << "voteAnswer=" << QString::fromStdString(answer);
        break;
    }
    const ClickerID clickerId = IVoteConstants::convertCharToStringyClickerID(event.data.key.remote_id);
    TYO7_DEBUG().noquote() << "Answer is: " << ("\"" + QString::fromStdString(answer) + "\"");

    std::unique_lock<std::mutex> lock(m_sessionMutex);
    // Both sides are compared in upper case. An empty instructor ID matches no remote.
    const bool fromInstructor = !m_instructorRemoteId.empty() && upperCase(clickerId) == m_instructorRemoteId;
    if (fromInstructor) {
        if (m_captureSession)
            return true; // during a capture the instructor's keys do nothing
        // std::mutex is not recursive, so releasing it first lets the base-management handler call
        // setInstructorRemoteId or a session update without deadlocking.
        lock.unlock();
        m_baseManagement->instructorRemoteCommandReceived(clickerId, answer);
        return true;
    }
    // With no session the vote is dropped, yet true is still returned, like every other path.
    if (!m_session) {
        TYO7_DEBUG() << "Trying to add a vote to a NULL voteSessionMutators. This could happen when application is "
                        "launched and base already configured listening to incoming votes";
        return true;
    }
    // The lock is still held here, so the session cannot be replaced while addVote runs.
    m_session->addVote(new VoteElement(element->getDate(), clickerId, answer, mode, 0, keyFlag, notLetter, quizId,
                                       quizQuestion));
    return true;
}

bool InputReportsParser::managementReport(IRawDataElement *element)
{
    const TallyoEventData &event = *element->getEventData();
    switch (event.type) {
    case TALLYO_EVENT_DISCONNECTED:
        TYO7_DEBUG() << "Base disconnected";
        m_baseManagement->baseDisconnected();
        break;
    case TALLYO_EVENT_PACKET_GAP:
        TYO7_DEBUG() << "Packet loss detected";
        break;
    case TALLYO_EVENT_RECORD_GAP:
        TYO7_DEBUG() << "Vote loss detected";
        break;
    case TALLYO_EVENT_FREQUENCY_CHECK:
        TYO7_DEBUG() << "Frequency check result";
        if (event.data.freq.is_free)
            m_baseManagement->frequenceFree();
        else
            m_baseManagement->frequenceOccupied("Occupied");
        break;
    default:
        TYO7_DEBUG() << "Unknown event type";
        break;
    }
    // Always false; listenLoop ignores the result of both handlers.
    return false;
}
