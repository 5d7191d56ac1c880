# The media engine, libmpv. The program does not link it: the engine's library and the ~200
# libraries it pulls in would be loaded and bound before main() on every start. It is opened
# at run time by the name the linker would have recorded (its SONAME), found here from what
# pkg-config reports; only its header is used at build time.
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)

add_library(mpv_headers INTERFACE)
target_include_directories(mpv_headers INTERFACE ${MPV_INCLUDE_DIRS})

list(GET MPV_LINK_LIBRARIES 0 _mpv_library)
if(NOT EXISTS "${_mpv_library}")
    message(FATAL_ERROR "pkg-config names no libmpv file (got '${MPV_LINK_LIBRARIES}')")
endif()
execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${_mpv_library}" OUTPUT_VARIABLE _mpv_dump
                RESULT_VARIABLE _mpv_dump_result ERROR_QUIET)
if(NOT _mpv_dump_result EQUAL 0 OR NOT _mpv_dump MATCHES "SONAME +([^ \n]+)")
    message(FATAL_ERROR "cannot read the SONAME of ${_mpv_library}")
endif()
set(TAVELO_MPV_SONAME "${CMAKE_MATCH_1}")
message(STATUS "Media engine: ${TAVELO_MPV_SONAME} (opened at run time)")

# The package's dependency on the engine, as dpkg-shlibdeps would have written it from the
# shlibs entry of the package that holds the library (e.g. "libmpv2 (>= 0.35.1)").
set(TAVELO_MPV_DEB_DEPENDS "")
find_program(DPKG_QUERY_PROGRAM dpkg-query)
if(DPKG_QUERY_PROGRAM)
    file(REAL_PATH "${_mpv_library}" _mpv_real)
    get_filename_component(_mpv_dir "${_mpv_real}" DIRECTORY)
    execute_process(COMMAND "${DPKG_QUERY_PROGRAM}" -S "${_mpv_dir}/${TAVELO_MPV_SONAME}"
                    OUTPUT_VARIABLE _mpv_owner RESULT_VARIABLE _mpv_owner_result ERROR_QUIET)
    if(_mpv_owner_result EQUAL 0 AND _mpv_owner MATCHES "^([^:, ]+)(:[^:, ]+)?: ")
        set(_mpv_package "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
        execute_process(COMMAND "${DPKG_QUERY_PROGRAM}" --control-path "${_mpv_package}" shlibs
                        OUTPUT_VARIABLE _mpv_shlibs_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        # libmpv.so.2 is written "libmpv 2 <dependency>" in a shlibs file.
        string(REGEX REPLACE "^(.+)\\.so\\.([^.]+).*$" "\\1 \\2" _mpv_shlibs_key "${TAVELO_MPV_SONAME}")
        if(_mpv_shlibs_file AND EXISTS "${_mpv_shlibs_file}")
            file(STRINGS "${_mpv_shlibs_file}" _mpv_shlibs)
            foreach(_line IN LISTS _mpv_shlibs)
                if(_line MATCHES "^${_mpv_shlibs_key} (.+)$")
                    set(TAVELO_MPV_DEB_DEPENDS "${CMAKE_MATCH_1}")
                    break()
                endif()
            endforeach()
        endif()
    endif()
    if(NOT TAVELO_MPV_DEB_DEPENDS)
        message(WARNING "no Debian package found for ${TAVELO_MPV_SONAME}: `make package` will lack it")
    endif()
endif()
