#include "eventloop.h"

#include "platform/loghandlers.h"

EventLoop::EventLoop()
    : m_work(boost::asio::make_work_guard(m_io))
{
}

EventLoop::~EventLoop()
{
    stop();
}

void EventLoop::run()
{
    TYO7_DEBUG() << "EventLoop: going to io.run()";
    m_io.run(); // an error of the service is raised on this thread
    TYO7_DEBUG() << "EventLoop: finished io.run()";
}

void EventLoop::stop()
{
    m_work.reset();
    m_io.stop();
}
