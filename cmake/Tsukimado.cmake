# Shared helpers for the folder CMakeLists.

set(TSUKIMADO_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# tsukimado_export_folder(<target> <folder> [PRIVATE])
# Headers are included as "folder/Header.h". Each folder gets an include
# folder of its own in the build tree, holding only a link to it, so that a
# target sees the headers of its own folder and of the libraries it links,
# and an include of any other folder fails the build.
function(tsukimado_export_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  if(ARGV2 STREQUAL "PRIVATE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The top folder of the calling CMakeLists ("board" for board/ and its subfolders).
function(tsukimado_current_folder out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" top "${rel}")
  set(${out} ${top} PARENT_SCOPE)
endfunction()

# tsukimado_library(<name> SOURCES ... DEPS ... [PUBLIC_DEPS ...])
# A static library whose headers are included as "folder/Header.h". DEPS
# are used inside only; PUBLIC_DEPS are what its own headers include.
function(tsukimado_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  tsukimado_current_folder(folder)
  tsukimado_export_folder(${name} ${folder})
  target_compile_options(${name} PRIVATE ${TSUKIMADO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# tsukimado_test(<name> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s])
# A GoogleTest executable registered with ctest, run from its build folder.
function(tsukimado_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TSUKIMADO_WARNINGS})
  # Its own folder's helpers and the headers of what it links, nothing else.
  tsukimado_export_folder(${name} tests PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    TSUKIMADO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TSUKIMADO_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# tsukimado_fuzz(<name> SOURCES ... LIBS ...): a libFuzzer target; configure
# with CC=clang CXX=clang++ -DTSUKIMADO_FUZZ=ON.
function(tsukimado_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# tsukimado_bench(<name> SOURCES ... LIBS ...): a Google Benchmark program.
function(tsukimado_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
