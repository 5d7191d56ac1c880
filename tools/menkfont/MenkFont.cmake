# Build rules of the application's fonts. Included by the room that bundles them, because a
# custom command's output can only feed targets of the folder that declares it.
#
# menkfont_add_outputs(<out-dir>) declares the commands and sets, in the caller's scope:
#   MENKFONT_FONTS          OnonSans.ttf MenkQagan.ttf NotoSansSCSubset.otf MaterialIcons-Regular.ttf
#   MENKFONT_LICENSES       the licence texts that travel with them
#   MENKFONT_UNICODE_TABLE  the generated Menk -> Unicode table (a C++ include)
#   MENKFONT_GLYPH_TABLE    the generated glyph table of the Menk <-> Unicode converter (a C++ include)
#   MENKFONT_SHAPING_FONT   the Noto Sans Mongolian file the converter shapes with

set(MENKFONT_DIR "${CMAKE_CURRENT_LIST_DIR}")

# The system fonts that the build takes from Debian packages (scripts/install-deps installs them).
find_file(MENKFONT_CJK_TTC NotoSansCJK-Regular.ttc
    PATHS /usr/share/fonts/opentype/noto NO_DEFAULT_PATH
    DOC "Noto Sans CJK collection (Debian package fonts-noto-cjk)")
find_file(MENKFONT_MATERIAL_ICONS MaterialIcons-Regular.ttf
    PATHS /usr/share/fonts/truetype/material-design-icons-iconfont NO_DEFAULT_PATH
    DOC "Material Icons (Debian package fonts-material-design-icons-iconfont)")
# Index of the Simplified Chinese face inside the collection.
set(MENKFONT_CJK_SC_INDEX 2 CACHE STRING "Face number of Noto Sans CJK SC in the .ttc")

function(menkfont_add_outputs out_dir)
    foreach(var MENKFONT_CJK_TTC MENKFONT_MATERIAL_ICONS)
        if(NOT ${var})
            message(FATAL_ERROR "${var} not found: run scripts/install-deps (fonts-noto-cjk, "
                                "fonts-material-design-icons-iconfont)")
        endif()
    endforeach()
    execute_process(COMMAND "${Python3_EXECUTABLE}" -c "import fontTools"
        RESULT_VARIABLE have_fonttools OUTPUT_QUIET ERROR_QUIET)
    if(NOT have_fonttools EQUAL 0)
        message(FATAL_ERROR "${Python3_EXECUTABLE} lacks fontTools: install python3-fonttools")
    endif()

    set(script "${MENKFONT_DIR}/menkfont.py")
    set(table "${MENKFONT_DIR}/menk_glyphs.json")
    set(noto "${MENKFONT_DIR}/NotoSansMongolian-Regular.ttf")
    set(checksum "${MENKFONT_DIR}/NotoSansMongolian-Regular.ttf.sha256")

    # Refuse a changed source at configure time too, not only when the font is rebuilt.
    file(SHA256 "${noto}" actual)
    file(READ "${checksum}" expected)
    string(SUBSTRING "${expected}" 0 64 expected)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${noto}: sha256 ${actual} differs from ${checksum}")
    endif()

    add_custom_command(
        OUTPUT "${out_dir}/OnonSans.ttf" "${out_dir}/MenkQagan.ttf"
        COMMAND "${Python3_EXECUTABLE}" "${script}" menk --source "${noto}" --checksum "${checksum}"
                --table "${table}" --out-dir "${out_dir}"
        DEPENDS "${script}" "${table}" "${noto}" "${checksum}"
        COMMENT "Building the Menk fonts OnonSans and MenkQagan"
        VERBATIM)
    add_custom_command(
        OUTPUT "${out_dir}/NotoSansSCSubset.otf"
        COMMAND "${Python3_EXECUTABLE}" "${script}" cjk --source "${MENKFONT_CJK_TTC}"
                --font-number ${MENKFONT_CJK_SC_INDEX} --text-file "${MENKFONT_DIR}/fixed_chinese.txt"
                --out "${out_dir}/NotoSansSCSubset.otf"
        DEPENDS "${script}" "${MENKFONT_DIR}/fixed_chinese.txt" "${MENKFONT_CJK_TTC}"
        COMMENT "Building NotoSansSCSubset"
        VERBATIM)
    add_custom_command(
        OUTPUT "${out_dir}/MenkUnicodeTable.inc" "${out_dir}/MenkGlyphTable.inc"
        COMMAND "${Python3_EXECUTABLE}" "${script}" unicode --table "${table}"
                --blocks "${MENKFONT_DIR}/menk_blocks.json" --out "${out_dir}/MenkUnicodeTable.inc"
                --glyphs-out "${out_dir}/MenkGlyphTable.inc" --source "${noto}"
        DEPENDS "${script}" "${table}" "${MENKFONT_DIR}/menk_blocks.json" "${noto}"
        COMMENT "Generating the tables of the Menk <-> Unicode converter"
        VERBATIM)
    configure_file("${MENKFONT_MATERIAL_ICONS}" "${out_dir}/MaterialIcons-Regular.ttf" COPYONLY)
    # The converter shapes Unicode with the very file the glyph table fits (checked above).
    configure_file("${noto}" "${out_dir}/NotoSansMongolian-Regular.ttf" COPYONLY)

    set(MENKFONT_FONTS
        "${out_dir}/OnonSans.ttf" "${out_dir}/MenkQagan.ttf" "${out_dir}/NotoSansSCSubset.otf"
        "${out_dir}/MaterialIcons-Regular.ttf" PARENT_SCOPE)
    set(MENKFONT_LICENSES
        "${MENKFONT_DIR}/licenses/OFL-OnonSans.txt" "${MENKFONT_DIR}/licenses/OFL-NotoSansSCSubset.txt"
        "${MENKFONT_DIR}/licenses/Apache-2.0-MaterialIcons.txt" PARENT_SCOPE)
    set(MENKFONT_UNICODE_TABLE "${out_dir}/MenkUnicodeTable.inc" PARENT_SCOPE)
    set(MENKFONT_GLYPH_TABLE "${out_dir}/MenkGlyphTable.inc" PARENT_SCOPE)
    set(MENKFONT_SHAPING_FONT "${out_dir}/NotoSansMongolian-Regular.ttf" PARENT_SCOPE)
endfunction()
