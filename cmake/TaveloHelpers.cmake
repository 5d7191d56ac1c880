# Shared build helpers.

# Adds every direct sub-folder of the current folder that holds a CMakeLists.txt.
function(tavelo_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# tavelo_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [DBUS] [TIMEOUT s] [LABELS l ...])
# One QtTest executable registered with CTest. Every test runs in its own temporary profile
# (HOME, XDG_*), offscreen with the software Qt Quick renderer; DBUS tests get a private
# session bus with an unlocked keyring.
function(tavelo_add_test)
    cmake_parse_arguments(T "DBUS" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    # Shared test helpers (the test program's registry).
    target_include_directories(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
    set(wrapper "${PROJECT_SOURCE_DIR}/tests/run-isolated")
    if(T_DBUS)
        add_test(NAME ${T_NAME} COMMAND ${wrapper} --dbus $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${wrapper} $<TARGET_FILE:${T_NAME}>)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;QT_QUICK_CONTROLS_STYLE=Basic;TAVELO_BUILD_DIR=${PROJECT_BINARY_DIR};TAVELO_SOURCE_DIR=${PROJECT_SOURCE_DIR};${T_ENV}")
    if(T_LABELS)
        set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()
