/*
 * Fills numbered placeholders, making one pass over the whole text for each argument.
 */
#include "scene/utils/FormatString.h"

namespace scene::utils {

std::string formatString(std::string_view format, std::span<const platform::lang::Value> args) {
    std::string text(format);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        const std::string replacement = args[i].toString();
        std::string out;
        size_t from = 0;
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, from)) {
            out.append(text, from, at - from);
            out += replacement;
            // Searching on in the old text keeps a replacement that contains its own placeholder
            // from being expanded endlessly.
            from = at + placeholder.size();
        }
        // Any match moves `from` past zero, so zero means no match.
        if (from == 0) continue;
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

} // namespace scene::utils
