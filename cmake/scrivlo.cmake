# Helpers shared by every folder: one static library per folder, one test binary per library.

set(SCRIVLO_WARNINGS -Wall -Wextra -Werror)

# Every render, screenshot and other file a test keeps for a reviewer goes here, through
# test_support::artifact_path or, for tests run as commands, this variable; never into the source
# checkout.
set(SCRIVLO_ARTIFACTS_DIR "${PROJECT_BINARY_DIR}/artifacts")

# scrivlo_library(<target> DEPENDS <targets...>)
# Builds every .cpp of the calling folder into a static library. Includes carry the path from the
# repository root, so the root is the only include directory.
function(scrivlo_library target)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT sources)
        # A folder whose code is all in headers still gives a target that others can link.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_compile_options(${target} PRIVATE ${SCRIVLO_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# scrivlo_tests(<library>)
# Builds every *_test.cpp of the calling folder into one GoogleTest binary for the library.
# Renders a reviewer should see go to test_support::artifact_path.
# The folder's own data (fixtures/, oracle scripts) is reachable through SCRIVLO_TEST_DIR.
function(scrivlo_tests library)
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
    if(NOT sources)
        return()
    endif()
    set(target ${library}_tests)
    add_executable(${target} ${sources})
    target_compile_options(${target} PRIVATE ${SCRIVLO_WARNINGS})
    target_compile_definitions(${target} PRIVATE
        SCRIVLO_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        SCRIVLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE ${library} scrivlo_test_support GTest::gtest GTest::gmock)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TZ=UTC")
endfunction()

# scrivlo_helper_program(<name> LINKS <libraries...> [FOR <test target> AS <definition>])
# A second process that tests start, built from <name>.cpp of the calling folder. With FOR, the test
# binary is built after it and finds it through the compile definition <definition>.
function(scrivlo_helper_program name)
    cmake_parse_arguments(ARG "" "FOR;AS" "LINKS" ${ARGN})
    add_executable(${name} ${name}.cpp)
    target_compile_options(${name} PRIVATE ${SCRIVLO_WARNINGS})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
    if(ARG_FOR)
        add_dependencies(${ARG_FOR} ${name})
        target_compile_definitions(${ARG_FOR} PRIVATE ${ARG_AS}="$<TARGET_FILE:${name}>")
    endif()
endfunction()

# scrivlo_place_quick_pdf(<target>)
# Copies the PDF library beside a program that loads it. Programs load it from their own folder
# only, so nothing sets a library path or an rpath for it.
function(scrivlo_place_quick_pdf target)
    add_dependencies(${target} quickpdf)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:quickpdf>" "$<TARGET_FILE_DIR:${target}>/"
        VERBATIM)
endfunction()
