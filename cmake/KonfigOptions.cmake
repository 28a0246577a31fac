# Everything that every target shares: standard, warnings, defines, build switches.

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_package(Qt6 6.2 QUIET COMPONENTS Widgets Test)
if(Qt6_FOUND)
  set(_konfig_qt_default ON)
else()
  set(_konfig_qt_default OFF)
endif()
option(KONFIG_WITH_QT "Build the windowed configurator and its widget tests (needs Qt 6 Widgets)"
       ${_konfig_qt_default})
option(KONFIG_BUILD_TESTS "Build the test suite" ON)
option(KONFIG_BUILD_BENCH "Build the benchmarks (needs Google Benchmark)" ON)
set(KONFIG_SANITIZE "" CACHE STRING "Sanitizers to build with: address,undefined or thread")
# The test programs' own code is compiled without optimization: the code under test keeps the build's
# optimization, while an optimizing compile of the tests' tables, matchers and fixtures takes two to
# three times as long (more under the sanitizers) and gains nothing in the time they run.
set(KONFIG_TEST_COMPILE_OPTIONS "-O0" CACHE STRING "Compile options of the tests' own code")
option(KONFIG_FUZZ "Build the libFuzzer targets of fuzz/ (needs -DCMAKE_CXX_COMPILER=clang++)" OFF)

if(KONFIG_WITH_QT AND NOT Qt6_FOUND)
  message(FATAL_ERROR "KONFIG_WITH_QT is ON but Qt 6 Widgets was not found (apt-get install qt6-base-dev)")
endif()

add_library(konfig_options INTERFACE)
target_compile_features(konfig_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
# Warnings that point at real faults: a name that hides another, a class with virtual functions
# without a virtual destructor, an overload that hides a base's virtual function, a cast that drops
# const, a format string that cannot be checked; with GCC also the same condition tested twice, two
# branches alike and a logical operator where a bitwise one was meant.
target_compile_options(konfig_options INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                       -Woverloaded-virtual -Wcast-qual -Wformat=2)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(konfig_options INTERFACE -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
endif()
option(KONFIG_WERROR "Fail the build on any compiler warning (scripts/test turns it on)" OFF)
if(KONFIG_WERROR)
  target_compile_options(konfig_options INTERFACE -Werror)
endif()
target_compile_definitions(konfig_options INTERFACE
  KONFIG_VERSION="${PROJECT_VERSION}"
  KONFIG_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  KONFIG_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  KONFIG_VERSION_PATCH=${PROJECT_VERSION_PATCH}
  $<$<BOOL:${KONFIG_WITH_QT}>:KONFIG_WITH_QT=1>)
if(KONFIG_WITH_QT)
  # Qt without its silent conversions (a signal's argument narrowed on its way to a slot, a string
  # taken for a URL, bytes taken for text or text for bytes) and without its deprecated API.
  target_compile_definitions(konfig_options INTERFACE
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_CAST_TO_ASCII QT_NO_FOREACH QT_NO_JAVA_STYLE_ITERATORS QT_DISABLE_DEPRECATED_BEFORE=0x060400)
endif()
if(KONFIG_SANITIZE)
  target_compile_options(konfig_options INTERFACE -fsanitize=${KONFIG_SANITIZE} -fno-omit-frame-pointer)
  if(NOT KONFIG_SANITIZE STREQUAL "thread")
    # A sanitizer report stops the program, so that it fails its test.
    target_compile_options(konfig_options INTERFACE -fno-sanitize-recover=all)
  endif()
  target_link_options(konfig_options INTERFACE -fsanitize=${KONFIG_SANITIZE})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis over the sanitizers' instrumentation at -O1 takes values for unset that are
    # set (a call through a table of member functions, std::function inside <regex>); the plain
    # build, which compiles the same sources, keeps the warning.
    target_compile_options(konfig_options INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
if(KONFIG_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KONFIG_FUZZ needs clang: cmake -DCMAKE_CXX_COMPILER=clang++ (scripts/fuzz does it)")
  endif()
  # Coverage feedback for the fuzzer in every library; a sanitizer finding stops the run.
  target_compile_options(konfig_options INTERFACE -fsanitize=fuzzer-no-link -fno-sanitize-recover=all)
endif()
find_package(Threads REQUIRED)
target_link_libraries(konfig_options INTERFACE Threads::Threads)
if(WIN32)
  # Wide-character system calls throughout (paths and names in Cyrillic); Windows 7 and later.
  # localtime_r and the other reentrant time functions of the MinGW runtime.
  target_compile_definitions(konfig_options INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                             _WIN32_WINNT=0x0601 _POSIX_THREAD_SAFE_FUNCTIONS=200112L)
endif()

# What differs between the systems lives in files of its own beside the interface they implement:
# NAME_posix.cpp for Linux, NAME_win.cpp for Windows. Only this system's files are built.
if(WIN32)
  set(KONFIG_OTHER_PLATFORM_FILES "_posix\\.(cpp|h)$")
else()
  set(KONFIG_OTHER_PLATFORM_FILES "_win\\.(cpp|h)$")
endif()

# Drops the other system's files from the list named LIST_VAR.
function(konfig_platform_filter list_var)
  set(_src ${${list_var}})
  list(FILTER _src EXCLUDE REGEX "${KONFIG_OTHER_PLATFORM_FILES}")
  set(${list_var} ${_src} PARENT_SCOPE)
endfunction()

# Sets OUT to every .cpp and .h file under DIR, at any depth, re-globbed when files come or go,
# so a new subsystem folder joins its library without anyone touching a CMake list.
function(konfig_glob_sources out dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  konfig_platform_filter(_src)
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# Precompiled headers: the Qt and GoogleTest headers cost more to parse than most of our sources, so
# each is parsed once for a library and taken over by the programs built on it (a program whose own
# defines differ still builds: GCC then parses the headers as usual).
option(KONFIG_PCH "Precompile the Qt and GoogleTest headers" ON)
set(KONFIG_PCH_STD <algorithm> <array> <cstdint> <functional> <map> <memory> <string> <vector>)
set(KONFIG_PCH_QT <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDialogButtonBox> <QFormLayout>
    <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu>
    <QPainter> <QPushButton> <QSpinBox> <QString> <QTreeView> <QVBoxLayout> <QWidget>)
set(KONFIG_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# Gives TARGET a precompiled header of the listed headers.
function(konfig_precompile target)
  if(KONFIG_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# TARGET takes over the precompiled header of FROM.
function(konfig_reuse_precompiled target from)
  if(KONFIG_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
