#include "shell/logging/StringWriter.h"

#include "platform/lang/Utf16.h"

namespace shell::logging {

namespace {
std::string textOf(std::span<const platform::lang::Value> values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += ',';
        text += values[i].toString();
    }
    return text;
}
} // namespace

void StringWriter::append(const std::string& text) {
    if (outType != "Array") {
        output += text;
        return;
    }
    // The length test comes before the append, so a chunk may pass wrapLength by
    // its last entry. Lengths count characters as the runtime does (UTF-16 units),
    // kept as a running count so an append does not walk the chunk.
    if (outArray.empty()) {
        outArray.emplace_back();
        mChunkUnits = 0;
    } else if (mChunkUnits >= wrapLength) {
        outArray.emplace_back();
        ++currentIndex;
        mChunkUnits = 0;
    }
    outArray[static_cast<size_t>(currentIndex)] += text;
    mChunkUnits += platform::lang::Utf16::length(text);
}

void StringWriter::print(std::span<const platform::lang::Value> rest) {
    if (rest.empty()) return;
    append(textOf(rest));
}

void StringWriter::errorPrint(std::span<const platform::lang::Value> rest) {
    if (seperateErrors) {
        errorOutput += textOf(rest) + '\r';
        return;
    }
    append(textOf(rest));
}

void StringWriter::clear() {
    output.clear();
    errorOutput.clear();
    outArray.clear();
    currentIndex = 0;
    mChunkUnits = 0;
}

} // namespace shell::logging
