# The bundle: the folder "app:///" resolves to (build/bundle), made from assets/
# by the asset tools whenever a source changes.
#   assets/atlases/<name>/  -> bundle/assets/<name>.atf (or .png, "page png" in atlas.txt) + <name>.xml
#   assets/fonts/<name>.txt -> bundle/fonts/<name>.fnt + <name>_0.png
#   assets/sounds/<id>.txt  -> bundle/sounds/<id>.mp3
#   assets/pictures/*.svg   -> bundle/pictures/*.png; *.png copied
#   assets/conf/**          -> bundle/conf/** (copied)
#   assets/data/**          -> bundle/data/** (copied)
#   assets/fonts/<name>.recipe -> bundle/fonts/<name>.ttf (an outline font cut from a Debian font)
#   assets/data/toolBox.xml -> bundle/toolBox.xml (the catalogue, packed; the plain copy is copied too)
set(LAB_BUNDLE_DIR "${CMAKE_BINARY_DIR}/bundle")
set(lab_assets "${CMAKE_SOURCE_DIR}/assets")
set(lab_bundle_outputs "")

# Atlases. An atlas.txt may include another folder's pictures ("include ../x").
file(GLOB atlas_dirs CONFIGURE_DEPENDS LIST_DIRECTORIES true "${lab_assets}/atlases/*")
foreach(dir ${atlas_dirs})
    if(NOT IS_DIRECTORY "${dir}")
        continue()
    endif()
    get_filename_component(name "${dir}" NAME)
    set(folders "${dir}")
    set(page atf)
    if(EXISTS "${dir}/atlas.txt")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dir}/atlas.txt")
        file(STRINGS "${dir}/atlas.txt" settings)
        foreach(line ${settings})
            if(line MATCHES "^[ \t]*include[ \t]+(.*[^ \t])[ \t]*$")
                list(APPEND folders "${dir}/${CMAKE_MATCH_1}")
            elseif(line MATCHES "^[ \t]*page[ \t]+png[ \t]*$")
                set(page png)
            endif()
        endforeach()
    endif()
    set(sources "")
    foreach(folder ${folders})
        file(GLOB pictures CONFIGURE_DEPENDS "${folder}/*.svg" "${folder}/*.png" "${folder}/atlas.txt")
        list(APPEND sources ${pictures})
    endforeach()
    set(xml "${LAB_BUNDLE_DIR}/assets/${name}.xml")
    set(image "${LAB_BUNDLE_DIR}/assets/${name}.${page}")
    add_custom_command(OUTPUT "${image}" "${xml}"
        COMMAND atlas-pack --${page} "${image}" --xml "${xml}" "${dir}"
        DEPENDS atlas-pack ${sources}
        COMMENT "Packing atlas ${name}"
        VERBATIM)
    list(APPEND lab_bundle_outputs "${image}" "${xml}")
endforeach()

# Bitmap fonts; their glyph lists may name texts of the language tables.
file(GLOB font_recipes CONFIGURE_DEPENDS "${lab_assets}/fonts/*.txt")
file(GLOB_RECURSE language_tables CONFIGURE_DEPENDS "${lab_assets}/conf/*.xml")
foreach(recipe ${font_recipes})
    get_filename_component(name "${recipe}" NAME_WE)
    set(fnt "${LAB_BUNDLE_DIR}/fonts/${name}.fnt")
    set(png "${LAB_BUNDLE_DIR}/fonts/${name}_0.png")
    add_custom_command(OUTPUT "${fnt}" "${png}"
        COMMAND font-make --fnt "${fnt}" --png "${png}" "${recipe}"
        DEPENDS font-make "${recipe}" ${language_tables}
        COMMENT "Making bitmap font ${name}"
        VERBATIM)
    list(APPEND lab_bundle_outputs "${fnt}" "${png}")
endforeach()

# Outline fonts: subsets of the Debian fonts, renamed to a family of their own.
find_program(LAB_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
file(GLOB outline_recipes CONFIGURE_DEPENDS "${lab_assets}/fonts/*.recipe")
foreach(recipe ${outline_recipes})
    get_filename_component(name "${recipe}" NAME_WE)
    set(ttf "${LAB_BUNDLE_DIR}/fonts/${name}.ttf")
    add_custom_command(OUTPUT "${ttf}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${LAB_BUNDLE_DIR}/fonts"
        COMMAND "${LAB_SYSTEM_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/note-font/make-note-font.py" "${recipe}" "${ttf}"
        DEPENDS "${recipe}" "${CMAKE_SOURCE_DIR}/tools/note-font/make-note-font.py" ${language_tables}
        COMMENT "Cutting outline font ${name}"
        VERBATIM)
    list(APPEND lab_bundle_outputs "${ttf}")
endforeach()

# Sounds.
file(GLOB sound_recipes CONFIGURE_DEPENDS "${lab_assets}/sounds/*.txt")
foreach(recipe ${sound_recipes})
    get_filename_component(id "${recipe}" NAME_WE)
    set(mp3 "${LAB_BUNDLE_DIR}/sounds/${id}.mp3")
    add_custom_command(OUTPUT "${mp3}"
        COMMAND sound-make --mp3 "${mp3}" "${recipe}"
        DEPENDS sound-make "${recipe}"
        COMMENT "Making sound ${id}"
        VERBATIM)
    list(APPEND lab_bundle_outputs "${mp3}")
endforeach()

# Loose pictures (splash, background tile, loading bar).
find_program(LAB_RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB svg_pictures CONFIGURE_DEPENDS "${lab_assets}/pictures/*.svg")
foreach(svg ${svg_pictures})
    get_filename_component(name "${svg}" NAME_WE)
    set(png "${LAB_BUNDLE_DIR}/pictures/${name}.png")
    add_custom_command(OUTPUT "${png}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${LAB_BUNDLE_DIR}/pictures"
        COMMAND "${LAB_RSVG_CONVERT}" --format png --output "${png}" "${svg}"
        DEPENDS "${svg}"
        COMMENT "Drawing picture ${name}"
        VERBATIM)
    list(APPEND lab_bundle_outputs "${png}")
endforeach()

# Files copied as they are.
file(GLOB png_pictures CONFIGURE_DEPENDS "${lab_assets}/pictures/*.png")
file(GLOB_RECURSE conf_files CONFIGURE_DEPENDS "${lab_assets}/conf/*" "${lab_assets}/data/*")
foreach(source ${png_pictures} ${conf_files})
    file(RELATIVE_PATH relative "${lab_assets}" "${source}")
    set(target "${LAB_BUNDLE_DIR}/${relative}")
    add_custom_command(OUTPUT "${target}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${target}"
        DEPENDS "${source}"
        VERBATIM)
    list(APPEND lab_bundle_outputs "${target}")
endforeach()

# The apparatus catalogue, packed as the program reads it from the bundle.
set(catalogue_source "${lab_assets}/data/toolBox.xml")
set(catalogue_packed "${LAB_BUNDLE_DIR}/toolBox.xml")
add_custom_command(OUTPUT "${catalogue_packed}"
    COMMAND catalogue-pack "${catalogue_source}" "${catalogue_packed}"
    DEPENDS catalogue-pack "${catalogue_source}"
    COMMENT "Packing the apparatus catalogue"
    VERBATIM)
list(APPEND lab_bundle_outputs "${catalogue_packed}")


# The application descriptor, its versionNumber taken from the version data.
set(app_descriptor "${LAB_BUNDLE_DIR}/application.xml")
add_custom_command(OUTPUT "${app_descriptor}"
    COMMAND "${CMAKE_COMMAND}" -D "VERSION_FILE=${lab_assets}/data/version.dat" -D "OUTPUT=${app_descriptor}"
            -P "${CMAKE_SOURCE_DIR}/cmake/AppDescriptor.cmake"
    DEPENDS "${lab_assets}/data/version.dat" "${CMAKE_SOURCE_DIR}/cmake/AppDescriptor.cmake"
    COMMENT "Writing the application descriptor"
    VERBATIM)
list(APPEND lab_bundle_outputs "${app_descriptor}")

add_custom_target(bundle ALL DEPENDS ${lab_bundle_outputs})
