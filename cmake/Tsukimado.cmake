# Shared helpers for the folder CMakeLists.

set(TSUKIMADO_WARNINGS -Wall -Wextra -Wpedantic)

# tsukimado_export_folder(<target> <folder> [PRIVATE] [WHOLE])
# Headers are included by their path from the top, "folder/Header.h". Each
# exported folder gets an include folder of its own in the build tree, so
# that a target sees the headers of its own folder and of the libraries it
# links, and an include of any other folder fails the build. The include
# folder holds links to the files of the folder alone: a subfolder is a
# library of its own (board/testing, games/texts) and shows only to what
# links it. WHOLE links the folder with its subfolders (the tests' helpers).
function(tsukimado_export_folder target folder)
  cmake_parse_arguments(ARG "PRIVATE;WHOLE" "" "" ${ARGN})
  string(REPLACE "/" "." key ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${key})
  get_property(done GLOBAL PROPERTY tsukimado_exported_${key})
  if(NOT done)
    set_property(GLOBAL PROPERTY tsukimado_exported_${key} TRUE)
    set(source ${PROJECT_SOURCE_DIR}/${folder})
    file(REMOVE_RECURSE ${root})
    if(ARG_WHOLE)
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${source} ${root}/${folder} SYMBOLIC)
    else()
      file(MAKE_DIRECTORY ${root}/${folder})
      file(GLOB files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${source}/*)
      foreach(file ${files})
        get_filename_component(name ${file} NAME)
        file(CREATE_LINK ${file} ${root}/${folder}/${name} SYMBOLIC)
      endforeach()
    endif()
  endif()
  if(ARG_PRIVATE)
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The folder of the calling CMakeLists from the top ("board/testing").
function(tsukimado_current_folder out)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${rel} PARENT_SCOPE)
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
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/HarnessFailure.cpp)
  target_compile_options(${name} PRIVATE ${TSUKIMADO_WARNINGS})
  # Its own folder's helpers and the headers of what it links, nothing else.
  tsukimado_export_folder(${name} tests PRIVATE WHOLE)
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

# tsukimado_program(<name> SOURCES ... LIBS ...): a tool or benchmark that
# sees the headers of its own folder and of what it links.
function(tsukimado_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TSUKIMADO_WARNINGS})
  tsukimado_current_folder(folder)
  tsukimado_export_folder(${name} ${folder} PRIVATE)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# tsukimado_fuzz(<name> SOURCES ... LIBS ...): a libFuzzer target; configure
# with CC=clang CXX=clang++ -DTSUKIMADO_FUZZ=ON. fuzz/FuzzSupport.h is
# shared by all of them.
function(tsukimado_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  tsukimado_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  tsukimado_export_folder(${name} fuzz PRIVATE)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

# tsukimado_bench(<name> SOURCES ... LIBS ...): a Google Benchmark program.
function(tsukimado_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  tsukimado_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} benchmark::benchmark)
endfunction()
