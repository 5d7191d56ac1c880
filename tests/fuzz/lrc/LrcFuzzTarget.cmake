# The lyrics parser lives in LrcService, a QML singleton that also follows the play service.
# The target compiles only the service's own sources; the linker drops the functions that reach
# the play service and the registry, which the harness never calls, so the parser is fuzzed as
# the application builds it without the whole playback stack. It has to be lld: the BFD linker
# keeps those functions alive through their coverage tables and then misses their symbols.
include("${CMAKE_CURRENT_LIST_DIR}/../api/FuzzTarget.cmake")
set(TAVELO_LRC_FUZZ_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(tavelo_lrc_fuzz_target name source_dir)
    set(_app "${source_dir}/app")
    qt6_wrap_cpp(_moc "${_app}/playback/LrcService.h" "${_app}/playback/LrcLineBo.h"
        TARGET ${name})
    tavelo_api_fuzz_target(${name} "${TAVELO_LRC_FUZZ_DIR}/fuzz_lrc.cpp" "${_app}"
        "${_app}/playback/LrcService.cpp" "${_app}/playback/LrcLineBo.cpp" ${_moc})
    target_include_directories(${name} PRIVATE "${source_dir}/platform")
    target_compile_options(${name} PRIVATE -ffunction-sections -fdata-sections)
    target_link_options(${name} PRIVATE -fuse-ld=lld -Wl,--gc-sections)
    target_link_libraries(${name} PRIVATE Qt6::Qml QCoro6::Core)
endfunction()
