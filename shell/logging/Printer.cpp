/*
 * Passes each message first to the logger kept in a function-local static, if there is one, and
 * then to the trace output in either case.
 */
#include "shell/logging/Printer.h"

#include "platform/Trace.h"
#include "shell/logging/ILog.h"

namespace shell::logging {

namespace {
std::shared_ptr<ILog>& installed() {
    static std::shared_ptr<ILog> log;
    return log;
}

std::string joined(std::span<const platform::lang::Value> values, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        // No separator leads: 1 and 2 give "1 - 2", and an empty list gives "".
        if (i) text += separator;
        text += values[i].toString();
    }
    return text;
}
} // namespace

void Printer::setLogger(std::shared_ptr<ILog> logger) {
    installed() = std::move(logger);
}

void Printer::print(std::span<const platform::lang::Value> rest) {
    // This copy keeps the logger alive through the call, even if it replaces itself.
    if (auto log = installed()) {
        const platform::lang::Value line(joined(rest, " - "));
        log->print(std::span<const platform::lang::Value>(&line, 1));
    }
    platform::trace(joined(rest, ","));
}

} // namespace shell::logging
