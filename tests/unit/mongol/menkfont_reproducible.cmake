# Builds the Menk fonts twice into fresh folders and requires identical bytes.
# -DPYTHON=… -DSCRIPT=… -DSOURCE_DIR=<tools/menkfont> -DWORK_DIR=…
set(ENV{SOURCE_DATE_EPOCH} 1700000000)
foreach(run a b)
    file(REMOVE_RECURSE "${WORK_DIR}/${run}")
    execute_process(
        COMMAND "${PYTHON}" "${SCRIPT}" menk --source "${SOURCE_DIR}/NotoSansMongolian-Regular.ttf"
                --checksum "${SOURCE_DIR}/NotoSansMongolian-Regular.ttf.sha256"
                --table "${SOURCE_DIR}/menk_glyphs.json" --out-dir "${WORK_DIR}/${run}"
        RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "font build ${run} failed")
    endif()
endforeach()
foreach(font OnonSans.ttf MenkQagan.ttf)
    file(SHA256 "${WORK_DIR}/a/${font}" first)
    file(SHA256 "${WORK_DIR}/b/${font}" second)
    if(NOT first STREQUAL second)
        message(FATAL_ERROR "${font} differs between two builds")
    endif()
    message(STATUS "${font} ${first}")
endforeach()
