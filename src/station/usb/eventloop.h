#pragma once

#include "station/usb/ieventloop.h"

#include <boost/asio/executor_work_guard.hpp>

// Runs the I/O service on the calling thread until stop().
class EventLoop final : public IEventLoop
{
public:
    EventLoop();
    ~EventLoop() override;

    void run() override;
    boost::asio::io_context &getClickIoService() override { return m_io; }
    // Makes run() return.
    void stop();

private:
    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
};
