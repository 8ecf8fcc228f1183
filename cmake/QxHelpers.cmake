# Every folder is one GUI-free library made of all its sources, plus (outside the fuzz build) one Qt library
# made of the sources under any "qt/" subfolder. New units only add files; no CMake list needs editing.
#
#   qx_folder_library(NAME <target> [SHARED] [EXCLUDE <regex>...] [DEPS <targets>...] [UI_DEPS <targets>...])
#
# The GUI-free library is <target>; the Qt one is <target>_ui, linking <target>, Qt Widgets and UI_DEPS.
function(qx_folder_library)
  cmake_parse_arguments(A "SHARED" "NAME" "EXCLUDE;DEPS;UI_DEPS" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  set(plain "")
  set(ui "")
  foreach(src IN LISTS all_sources)
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
    set(skip FALSE)
    foreach(rx IN LISTS A_EXCLUDE)
      if(rel MATCHES "${rx}")
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    if(rel MATCHES "(^|/)qt/")
      list(APPEND ui ${src})
    elseif(rel MATCHES "(^|/)main\\.cpp$")
      # program entries are added by the folder itself
    else()
      list(APPEND plain ${src})
    endif()
  endforeach()
  if(NOT plain)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_empty.cpp)
    file(WRITE ${stub} "// this folder has no GUI-free units yet\n")
    list(APPEND plain ${stub})
  endif()
  if(A_SHARED)
    add_library(${A_NAME} SHARED ${plain})
  else()
    add_library(${A_NAME} STATIC ${plain})
  endif()
  target_include_directories(${A_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${A_NAME} PUBLIC ${A_DEPS} Threads::Threads)
  if(NOT QX_FUZZ)
    if(NOT ui)
      set(stub ${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_ui_empty.cpp)
      file(WRITE ${stub} "// this folder has no Qt units yet\n")
      list(APPEND ui ${stub})
    endif()
    add_library(${A_NAME}_ui STATIC ${ui})
    target_link_libraries(${A_NAME}_ui PUBLIC ${A_NAME} ${A_UI_DEPS} Qt6::Widgets)
  endif()
endfunction()

# Subfolders that carry their own CMakeLists.txt (the outside-library stand-ins, say) are added one by one.
function(qx_add_child_projects dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The suites' own code was half of the build's time: it is compiled without optimisation or debug tables, which
# halves that share (what it tests, the libraries, keeps the build type's flags). A precompiled header of gtest and
# Qt gained nothing more.
function(qx_quick_test_build target)
  target_compile_options(${target} PRIVATE -O0 -g0)
endfunction()

# One GoogleTest executable per test folder, made of every .cpp in it (its qt/ tests included).
function(qx_test_folder)
  cmake_parse_arguments(A "" "NAME" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${A_NAME} ${srcs})
  target_include_directories(${A_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${A_NAME} PRIVATE ${A_DEPS} qx_test_support GTest::gtest GTest::gmock Qt6::Test)
  set_target_properties(${A_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  qx_quick_test_build(${A_NAME})
  # Only one environment value can pass here (this CMake splits a list-valued property); the test main sets
  # QX_PROGRAM_DIR and QX_SOURCE_DIR itself.
  gtest_discover_tests(${A_NAME}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# An outside-library stand-in: the shared library "<name>.so" (no "lib" prefix) in the program folder, made of the
# .cpp files of the calling folder. It links the shared platform library, so that it works on the programs' one
# copy of the layer's state. Call it only outside the fuzz build.
function(qx_outside_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} SHARED ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE qx_platform)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name} SUFFIX ".so"
                        LIBRARY_OUTPUT_DIRECTORY ${QX_PROGRAM_DIR})
endfunction()

# A program's string table is the sum of the strings/*.inc files of the calling folder: they are gathered into one
# generated include (OUTPUT, on the target's private include path) so that adding strings, or a new file of them,
# never means editing a list.
#
#   qx_string_table(TARGET <target> OUTPUT <file name>.inc)
function(qx_string_table)
  cmake_parse_arguments(A "" "TARGET;OUTPUT" "" ${ARGN})
  file(GLOB tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/strings/*.inc)
  list(SORT tables)
  set(includes "// generated: every string table of ${CMAKE_CURRENT_SOURCE_DIR}/strings\n")
  foreach(inc IN LISTS tables)
    string(APPEND includes "#include \"${inc}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/${A_OUTPUT} CONTENT "${includes}")
  target_include_directories(${A_TARGET} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endfunction()
