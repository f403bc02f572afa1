#pragma once

#include <boost/asio/io_context.hpp>

// An I/O service on which timed work for the device stack can be posted.
class IEventLoop
{
public:
    virtual ~IEventLoop() = default;

    virtual void run() = 0;
    virtual boost::asio::io_context &getClickIoService() = 0;
    virtual void operator()() { run(); }
};
