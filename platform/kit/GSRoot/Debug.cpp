/*
 * Formats debug text and hands it to one process-wide handler, with a shared lock guarding both
 * its replacement and its use.
 */
#include "GSRoot/Debug.hpp"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

std::mutex& HandlerLock()
{
    static std::mutex lock;
    return lock;
}

std::function<void(const std::string&)>& Handler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

}  // namespace

void DBPrintf(const char* format, ...)
{
    if (format == nullptr)
        return;
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so the first pass gets a copy and the second the
    // original.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    std::lock_guard<std::mutex> guard(HandlerLock());
    // The handler runs with the lock held, so it must not call DBPrintf or SetDebugOutputHandler
    // itself.
    if (Handler())
        Handler()(text);
}

namespace GS {

void SetDebugOutputHandler(std::function<void(const std::string&)> handler)
{
    std::lock_guard<std::mutex> guard(HandlerLock());
    Handler() = std::move(handler);
}

}  // namespace GS
