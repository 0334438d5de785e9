# Included by lab_layer(platform): the Debian libraries the runtime layer wraps.
# The picture codecs are Debian's libpng, libjpeg-turbo and giflib, the libraries
# made and fuzzed for reading pictures from outside.
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET GLOBAL libpng)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET GLOBAL libjpeg)
pkg_check_modules(LIBGIF REQUIRED IMPORTED_TARGET GLOBAL libgif)
# Only to keep the sound library's own messages off standard error.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET GLOBAL alsa)
# The X11 window's own connection, for sending a software-drawn frame's changed
# area through shared memory instead of swapping the whole window
# (platform/runtime/ShmPresenter).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
pkg_check_modules(XEXT REQUIRED IMPORTED_TARGET GLOBAL xext)
set_source_files_properties("${CMAKE_SOURCE_DIR}/platform/runtime/ShmPresenter.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# Its headers define short macros that would leak into the files batched with it.
set_source_files_properties("${CMAKE_SOURCE_DIR}/platform/media/AlsaMessages.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_link_libraries(platform PUBLIC
    PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EGL PkgConfig::GLES
    PkgConfig::PANGOCAIRO PkgConfig::FONTCONFIG PkgConfig::PCRE2 PkgConfig::CURL
    ZLIB::ZLIB pugixml::pugixml nlohmann_json::nlohmann_json)
target_link_libraries(platform PRIVATE PkgConfig::LIBPNG PkgConfig::LIBJPEG PkgConfig::LIBGIF PkgConfig::ALSA
    PkgConfig::X11 PkgConfig::XEXT)
