# A library made of every source file in the given folders (one library per area keeps a
# half-finished area from breaking the build of the others).
function(rugolith_library name kind)
  set(dirs ${ARGN})
  set(sources "")
  foreach(d IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources AND NOT kind STREQUAL "INTERFACE")
    # An area that has no code yet still links: it builds from one empty unit.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// empty\n")
    set(sources ${stub})
  endif()
  if(kind STREQUAL "INTERFACE")
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} ${kind} ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC 12 reports a literal prepended to a std::string as an overlapping copy once the
      # concatenation is inlined (a known false positive), which the output code does for quotes.
      target_compile_options(${name} PRIVATE -Wno-restrict)
    endif()
  endif()
endfunction()

# One GoogleTest executable made of every test source in the given folder, linked to the
# libraries that follow. TIMEOUT gives the seconds after which ctest stops it as hung (60 unless
# given): a few times what the program takes on two processors under the sanitizers, and still
# more than it takes there with eight busy loops beside it, so that a hang ends at its own limit
# and names the program while a slow machine passes.
function(rugolith_test name folder label)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    RUGOLITH_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    RUGOLITH_EXAMPLES="${PROJECT_SOURCE_DIR}/examples"
    RUGOLITH_BUILD_DIR="${PROJECT_BINARY_DIR}")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's false overlapping-copy report on std::string concatenation, as for the libraries.
    target_compile_options(${name} PRIVATE -Wno-restrict)
  endif()
  # Test code is compiled for a short build, not for speed: the code under test keeps its own
  # optimisation in its libraries.
  # Under the sanitizers the test code itself is left unoptimised: that build is there for what
  # the sanitizers find in the libraries, and optimising instrumented test code triples its time.
  if(RUGOLITH_SANITIZE OR RUGOLITH_FUZZ)
    target_compile_options(${name} PRIVATE -O0)
  else()
    target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O1>)
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                       TIMEOUT ${arg_TIMEOUT})
endfunction()

# The Qt headers nearly every window, dialog and drawing file includes, parsed once per target:
# they are most of what compiling such a file costs. (The tests, built in batches of six files,
# gain nothing from it.)
function(rugolith_qt_precompiled name)
  target_precompile_headers(${name} PRIVATE
    <string> <vector> <memory> <functional>
    <QString> <QObject> <QWidget> <QDialog> <QPainter> <QLabel> <QPushButton> <QGroupBox>
    <QBoxLayout> <QGridLayout> <QApplication>)
endfunction()
