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

# Each GoogleTest binary runs in shards: ctest starts it SHARDS times, and each start runs every
# SHARDS-th test of its list (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), all in one process. A
# sanitized process takes up to a CPU-second to start, more than most tests take to run. A shard
# is named <binary>.shard-<i>-of-<n>, so that `ctest -R <binary>` runs a whole binary; its output
# names its failing tests, and GoogleTest's GTEST_FILTER, GTEST_SHUFFLE and GTEST_RANDOM_SEED reach
# it from ctest's environment. SHARDS is chosen so that no shard of a binary runs much longer than
# the slowest test file of the suite; CONTRIBUTING.md says how to measure it.
option(SCRIVLO_TEST_CASES
    "Register every GoogleTest test as a ctest entry of its own too, labelled 'case' (make test leaves them out)"
    OFF)

# scrivlo_gtest_shards(<binary> SHARDS <count> [TIMEOUT <seconds>])
# TIMEOUT limits each ctest entry of the binary, shard or single test.
function(scrivlo_gtest_shards target)
    cmake_parse_arguments(ARG "" "SHARDS;TIMEOUT" "" ${ARGN})
    foreach(shard RANGE 1 ${ARG_SHARDS})
        set(name "${target}.shard-${shard}-of-${ARG_SHARDS}")
        math(EXPR shard_index "${shard} - 1")
        add_test(NAME ${name} COMMAND ${target})
        set_property(TEST ${name} PROPERTY ENVIRONMENT
            "TZ=UTC" "GTEST_TOTAL_SHARDS=${ARG_SHARDS}" "GTEST_SHARD_INDEX=${shard_index}")
        if(ARG_TIMEOUT)
            set_property(TEST ${name} PROPERTY TIMEOUT ${ARG_TIMEOUT})
        endif()
    endforeach()
    # One entry per test, listed when ctest runs, for a developer who wants to run one by name.
    if(SCRIVLO_TEST_CASES)
        set(properties ENVIRONMENT "TZ=UTC" LABELS case)
        if(ARG_TIMEOUT)
            list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
        endif()
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
    endif()
endfunction()

# The test binaries compile their files in batches, one compiler run per batch: a small test file
# spends most of its compile in the same library headers, which a batch reads once. Each test file
# therefore keeps its own code in a namespace named after the file, so that two files of a batch
# never clash. On two cores, batches of 32 files compile the test code in a quarter of the time
# that single files take, and still leave the largest binaries two batches each to share out; a
# batch of a whole binary saves little more and needs a gigabyte per compiler. A developer who
# edits one test file again and again may prefer 1, which compiles it alone again.
set(SCRIVLO_TEST_UNITY_BATCH_SIZE 32 CACHE STRING
    "Test files compiled together as one unit in the test binaries (1 compiles each alone)")

# scrivlo_unity_tests(<target>)
function(scrivlo_unity_tests target)
    if(SCRIVLO_TEST_UNITY_BATCH_SIZE GREATER 1)
        set_target_properties(${target} PROPERTIES
            UNITY_BUILD ON
            UNITY_BUILD_BATCH_SIZE ${SCRIVLO_TEST_UNITY_BATCH_SIZE})
    endif()
endfunction()

# scrivlo_tests(<library> SHARDS <count>)
# Builds every *_test.cpp of the calling folder into one GoogleTest binary for the library, run in
# SHARDS shards.
# Renders a reviewer should see go to test_support::artifact_path.
# The folder's own data (fixtures/, oracle scripts) is reachable through SCRIVLO_TEST_DIR.
function(scrivlo_tests library)
    cmake_parse_arguments(ARG "" "SHARDS" "" ${ARGN})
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
    scrivlo_unity_tests(${target})
    scrivlo_gtest_shards(${target} SHARDS ${ARG_SHARDS})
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

# scrivlo_place_module(<target> <module>)
# Copies a library that a program loads at run time beside it. Programs load such libraries from
# their own folder only, so nothing sets a library path or an rpath for them.
function(scrivlo_place_module target module)
    add_dependencies(${target} ${module})
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:${module}>" "$<TARGET_FILE_DIR:${target}>/"
        VERBATIM)
endfunction()

# scrivlo_place_quick_pdf(<target>)
# Copies the PDF library beside a program that loads it.
function(scrivlo_place_quick_pdf target)
    scrivlo_place_module(${target} quickpdf)
endfunction()

# scrivlo_place_gtk_host(<target>)
# Copies the desktop host's module beside a program that loads it (AfxInitHost).
function(scrivlo_place_gtk_host target)
    scrivlo_place_module(${target} scrivlo_gtk_host)
endfunction()

# scrivlo_place_dyna_pdf(<target>)
# Copies the e-invoice PDF library and the sRGB profile of its output intent ("sRGB.icc", from
# icc-profiles-free) beside a program that loads it, which finds both in its own folder.
set(SCRIVLO_SRGB_ICC "/usr/share/color/icc/sRGB.icc" CACHE FILEPATH "The sRGB ICC profile placed beside the program")
function(scrivlo_place_dyna_pdf target)
    if(NOT EXISTS "${SCRIVLO_SRGB_ICC}")
        message(FATAL_ERROR "${SCRIVLO_SRGB_ICC} is missing: run scripts/install-deps (icc-profiles-free)")
    endif()
    add_dependencies(${target} dynapdf)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:dynapdf>" "$<TARGET_FILE_DIR:${target}>/"
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${SCRIVLO_SRGB_ICC}" "$<TARGET_FILE_DIR:${target}>/sRGB.icc"
        VERBATIM)
endfunction()

# scrivlo_place_manual(<target>)
# Copies the German manual (app/CMakeLists.txt builds it) into the "manual" folder beside a program
# that shows or reads it, where the program looks for it.
function(scrivlo_place_manual target)
    add_dependencies(${target} scrivlo_program_files)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E make_directory "$<TARGET_FILE_DIR:${target}>/manual"
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${SCRIVLO_MANUAL_PDF}" "$<TARGET_FILE_DIR:${target}>/manual/"
        VERBATIM)
endfunction()
