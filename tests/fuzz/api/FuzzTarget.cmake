# The reply-decoder fuzz target: the harness and the decoder sources, built with clang's
# libFuzzer and AddressSanitizer (which also finds leaks at exit).
function(tavelo_api_fuzz_target name harness app_dir)
    add_executable(${name} ${harness} ${ARGN})
    target_include_directories(${name} PRIVATE "${app_dir}")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address -fno-omit-frame-pointer -g -O1)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address)
    target_link_libraries(${name} PRIVATE Qt6::Core)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
endfunction()
