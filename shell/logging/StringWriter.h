#pragma once

#include "shell/logging/ILog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shell::logging {

// Keeps everything logged in memory. "String" mode grows one text for the whole
// run; "Array" mode starts a new chunk once the current one is wrapLength
// characters long, so no single text grows without end. Errors go to their own
// text unless the writer was told to mix them in.
class StringWriter : public ILog {
  public:
    explicit StringWriter(std::string outputType = "String", bool diffErrors = true)
        : outType(std::move(outputType)), seperateErrors(diffErrors) {}

    void print(std::span<const platform::lang::Value> rest) override;
    void errorPrint(std::span<const platform::lang::Value> rest) override;
    void clear() override;

    std::string output;
    std::string errorOutput;
    std::vector<std::string> outArray;
    uint32_t wrapLength = 75000;

  private:
    void append(const std::string& text);

    std::string outType;
    int32_t currentIndex = 0;
    bool seperateErrors;
    size_t mChunkUnits = 0;
};

} // namespace shell::logging
