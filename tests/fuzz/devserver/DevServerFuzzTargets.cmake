# The stand-in server's request parsers, each fuzzed with the few core sources it needs: they
# use Qt Core alone, unlike the rest of the server's core.
include("${CMAKE_CURRENT_LIST_DIR}/../api/FuzzTarget.cmake")
set(TAVELO_DEVSERVER_FUZZ_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(TAVELO_DEVSERVER_FUZZ_TARGETS fuzz_http_request fuzz_byte_range fuzz_json_member_order)

function(tavelo_devserver_fuzz_targets source_dir)
    set(_core "${source_dir}/tools/devserver/core")
    set(_dir "${TAVELO_DEVSERVER_FUZZ_DIR}")
    tavelo_api_fuzz_target(fuzz_http_request "${_dir}/fuzz_http_request.cpp" "${_core}"
        "${_core}/HttpRequestParser.cpp" "${_core}/HttpRequest.cpp")
    tavelo_api_fuzz_target(fuzz_byte_range "${_dir}/fuzz_byte_range.cpp" "${_core}"
        "${_core}/ByteRange.cpp")
    tavelo_api_fuzz_target(fuzz_json_member_order "${_dir}/fuzz_json_member_order.cpp" "${_core}"
        "${_core}/JsonMemberOrder.cpp")
endfunction()
