// Any bytes as the settings file: loading gives settings or one error line, never
// a crash, and the line is short and free of control bytes whatever the file
// holds (it goes to the user's terminal).
#include "platform/system/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using platform::system::Settings;
using platform::system::SettingsFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Settings settings;
    auto error = Settings::load(
        [](const char* name) -> const char* { return name[0] == 'H' ? "/h" : nullptr; }, {}, settings,
        [&](const std::string&) {
            SettingsFile::Contents contents;
            contents.found = true;
            contents.text = text;
            return contents;
        });
    if (error) {
        if (error->message.size() > 700) __builtin_trap();
        for (char c : error->message)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) __builtin_trap();
    }
    return 0;
}
