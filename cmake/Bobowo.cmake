# Shared build settings for every target of the project.

add_library(bobowo_build_flags INTERFACE)

# The compiler cache, where it is installed. The shared precompiled header
# needs these sloppiness settings for its users to be cached.
find_program(BOBOWO_CCACHE ccache)
if(BOBOWO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    "${CMAKE_COMMAND}" -E env "CCACHE_SLOPPINESS=pch_defines,time_macros" "${BOBOWO_CCACHE}")
endif()

# Each target compiles its sources in batches: most of a file's compile time
# is spent on what every file shares (the Qt headers, the templates it
# instantiates), paid once a batch instead of once a file.
set(BOBOWO_UNITY_BATCH 8 CACHE STRING "Sources of a target compiled as one (1: each file alone)")
if(BOBOWO_UNITY_BATCH GREATER 1)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${BOBOWO_UNITY_BATCH})
  # A test fixture in a file's anonymous namespace is that file's own; in a
  # batch it is no longer in the main file, which the warning takes for a
  # header shared by several files.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(bobowo_build_flags INTERFACE -Wno-subobject-linkage)
  endif()
endif()

# lld links a sanitized test program in a third of the time ld takes, and
# there are some eighty of them.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" BOBOWO_HAVE_LLD)
if(BOBOWO_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
target_compile_options(bobowo_build_flags INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(BOBOWO_WERROR)
  target_compile_options(bobowo_build_flags INTERFACE -Werror)
endif()
if(BOBOWO_SANITIZE)
  # vptr checks misfire on Qt's own uninstrumented classes.
  target_compile_options(bobowo_build_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer)
  target_link_options(bobowo_build_flags INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr)
  # The sanitizers' data comes with a million relocations a position-independent
  # executable applies at every start, page by page: most of a test process's
  # start and a third of its size. The code itself stays -fPIC, as Qt needs.
  target_link_options(bobowo_build_flags INTERFACE $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
if(BOBOWO_FUZZ)
  # Every library carries the fuzzer's coverage counters; only the fuzz
  # targets link libFuzzer's driver (fuzz/CMakeLists.txt).
  target_compile_options(bobowo_build_flags INTERFACE
    -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize=vptr -fno-omit-frame-pointer)
  target_link_options(bobowo_build_flags INTERFACE -fsanitize=address,undefined -fno-sanitize=vptr)
endif()
target_compile_definitions(bobowo_build_flags INTERFACE
  QT_NO_KEYWORDS
  BOBOWO_VERSION_SHORT="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}"
  BOBOWO_VERSION_BUILD="${PROJECT_VERSION_MAJOR}${PROJECT_VERSION_MINOR}${PROJECT_VERSION_PATCH}")
if(BOBOWO_RELEASE_BUILD)
  target_compile_definitions(bobowo_build_flags INTERFACE BOBOWO_RELEASE_BUILD=1)
endif()

# Absolute paths of the source and build folders go only to the files that
# read them: in every target's flags they would make each work tree's objects
# differ, and the compiler cache could not share them.
#   bobowo_path_defines(SOURCES file ... DEFINES NAME="path" ...)
function(bobowo_path_defines)
  cmake_parse_arguments(P "" "" "SOURCES;DEFINES" ${ARGN})
  set_property(SOURCE ${P_SOURCES} APPEND PROPERTY COMPILE_DEFINITIONS ${P_DEFINES})
endfunction()
set(BOBOWO_BUNDLE_DEFINES
  BOBOWO_BUNDLE_SOURCE_DIR="${BOBOWO_BUNDLE_SOURCE_DIR}"
  BOBOWO_BUNDLE_BUILD_DIR="${BOBOWO_BUNDLE_BUILD_DIR}")

# One Qt precompiled header, compiled once and reused by every target: a copy
# per target costs hundreds of megabytes of disk and a minute of CPU each.
# The PCH target carries only the shared flags; targets that add Qt modules
# only add -D options the header never reads, which GCC accepts.
target_link_libraries(bobowo_build_flags INTERFACE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network)
file(WRITE "${CMAKE_BINARY_DIR}/bobowo_pch.cpp" "// holds the shared precompiled header\n")
add_library(bobowo_pch STATIC "${CMAKE_BINARY_DIR}/bobowo_pch.cpp")
target_link_libraries(bobowo_pch PRIVATE bobowo_build_flags)
set_target_properties(bobowo_pch PROPERTIES AUTOMOC OFF)
target_precompile_headers(bobowo_pch PRIVATE "${CMAKE_SOURCE_DIR}/cmake/pch.h")
function(bobowo_use_pch target)
  target_precompile_headers(${target} REUSE_FROM bobowo_pch)
  bobowo_moc_without_pch(${target})
endfunction()
# Most targets have no class for moc, and loading the header would be nearly
# all of their moc file's compile time.
function(bobowo_moc_without_pch target)
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# A test's own code is glue around the code it tests: optimizing it takes half
# of its compile time and speeds up nothing a test waits for. The header must
# be compiled at the same -O level as its users, so tests get their own.
add_library(bobowo_test_pch STATIC "${CMAKE_BINARY_DIR}/bobowo_pch.cpp")
target_link_libraries(bobowo_test_pch PRIVATE bobowo_build_flags)
target_compile_options(bobowo_test_pch PRIVATE -O0)
set_target_properties(bobowo_test_pch PROPERTIES AUTOMOC OFF)
target_precompile_headers(bobowo_test_pch PRIVATE "${CMAKE_SOURCE_DIR}/cmake/pch.h")

# bobowo_library(NAME SOURCES... [DEPS...])
# A static library for one source folder, reusing the shared Qt PCH.
function(bobowo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC bobowo_build_flags ${ARG_DEPS})
  bobowo_use_pch(${name})
endfunction()

# bobowo_test(NAME SOURCES... [DEPS...] [LABELS...] [TIMEOUT seconds]
#             [ISOLATED suite...] [PER_CASE])
# A GoogleTest executable run through ctest, one ctest entry per suite: its
# cases share one process, which starts the application once instead of once
# a case. A suite whose cases must each start afresh (a case starts the
# client, or leaves process-wide state behind that the next would trip over)
# is named in ISOLATED, or PER_CASE for all of the program's suites: one
# entry per case. TIMEOUT is per case.
function(bobowo_test name)
  cmake_parse_arguments(ARG "PER_CASE" "TIMEOUT" "SOURCES;DEPS;LABELS;ISOLATED" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE bobowo_test_support ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -O0)
  target_precompile_headers(${name} REUSE_FROM bobowo_test_pch)
  bobowo_moc_without_pch(${name})
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # A web page brings Chromium's renderer and its threads: counted as three
  # slots of ctest -j, so a crowd of pages starting at once cannot starve
  # each other past their waits.
  set(processors 1)
  if("webengine" IN_LIST labels)
    set(processors 3)
  endif()
  set(per_case "")
  if(ARG_PER_CASE)
    set(per_case PER_CASE)
  endif()
  # The suites are listed when ctest runs, from the program as built.
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"include([=[${CMAKE_SOURCE_DIR}/cmake/TestSuites.cmake]=])
bobowo_register_suites(EXE [=[$<TARGET_FILE:${name}>]=] OUT [=[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]=]
  TIMEOUT ${ARG_TIMEOUT} PROCESSORS ${processors} LABELS ${labels} ISOLATED ${ARG_ISOLATED} ${per_case})
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# bobowo_bench(NAME SOURCES... [DEPS...])
# A Google Benchmark executable; benchmarks report ratios against a baseline
# measured in the same run.
function(bobowo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE bobowo_build_flags benchmark::benchmark ${ARG_DEPS})
  bobowo_use_pch(${name})
endfunction()

# A library opened at run time on first use, as <build>/modules/lib<NAME>.so,
# so that the heavy Qt modules it links are not loaded at every start.
# PATH_DEFINE gives the source file DEFINE_IN the module's build path (the last
# place the loader looks); every target in USERS is built after the module.
#   bobowo_module(target NAME name SOURCES ... DEPS ... PATH_DEFINE NAME_PATH DEFINE_IN file.cpp USERS lib ...)
function(bobowo_module target)
  cmake_parse_arguments(M "" "NAME;PATH_DEFINE;DEFINE_IN" "SOURCES;DEPS;USERS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE bobowo_build_flags ${M_DEPS})
  set_target_properties(${target} PROPERTIES
    AUTOMOC OFF
    PREFIX "lib"
    OUTPUT_NAME "${M_NAME}"
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/modules")
  bobowo_path_defines(SOURCES ${M_DEFINE_IN} DEFINES ${M_PATH_DEFINE}="$<TARGET_FILE:${target}>")
  foreach(user IN LISTS M_USERS)
    add_dependencies(${user} ${target})
  endforeach()
endfunction()

# bobowo_art(TOOL SOURCE LIBRARY)
# A picture tool built from SOURCE and run at build time, drawing into the
# bundle before LIBRARY builds.
function(bobowo_art tool source library)
  add_executable(${tool} "${source}")
  set_property(GLOBAL APPEND PROPERTY BOBOWO_ART_TOOLS ${tool})
  target_include_directories(${tool} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${tool} PRIVATE bobowo_build_flags)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${tool}.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:${tool}> "${BOBOWO_BUNDLE_BUILD_DIR}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${tool}
    COMMENT "Drawing the pictures of ${tool}")
  add_custom_target(${tool}_run ALL DEPENDS "${stamp}")
  add_dependencies(${library} ${tool}_run)
endfunction()
