# Included by lab_layer(platform): the Debian libraries the runtime layer wraps.
target_link_libraries(platform PUBLIC
    PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EGL PkgConfig::GLES
    PkgConfig::PANGOCAIRO PkgConfig::FONTCONFIG PkgConfig::PCRE2 PkgConfig::CURL
    ZLIB::ZLIB pugixml::pugixml nlohmann_json::nlohmann_json)
target_include_directories(platform PUBLIC /usr/include/stb)
