# Qt's and the standard library's headers, parsed once per target instead of once per file:
# most of a cold build's time goes into them.
set(QUILLANE_PCH_COMMON <algorithm> <functional> <memory> <optional> <vector> <QObject> <QString>
    <QStringList> <QList> <QHash> <QVariant> <QDateTime> <QTimer> <QJsonArray> <QJsonDocument>
    <QJsonObject> <QFile> <QDir> <QUrl> <QUuid> <QColor> <QImage> <QPainter> <QRectF>)
set(QUILLANE_PCH_WIDGETS <QWidget> <QApplication>)

# Xlib's macros (None, Bool, Status …) would break Qt's headers read after them in the same unity
# batch: the files that include Xlib are compiled on their own.
function(quillane_keep_xlib_apart)
  foreach(source IN LISTS ARGN)
    file(STRINGS ${source} xlib REGEX "^#include <X11/")
    if(xlib)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# One static library per source folder; every .cpp/.h in the folder belongs to it.
function(quillane_library target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    quillane_keep_xlib_apart(${sources})
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    if("Qt6::Widgets" IN_LIST ARG_LINKS)
      target_precompile_headers(${target} PRIVATE ${QUILLANE_PCH_COMMON} ${QUILLANE_PCH_WIDGETS})
    else()
      target_precompile_headers(${target} PRIVATE ${QUILLANE_PCH_COMMON})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# What the tests exercise is the libraries, built at -O2; the tests' own code needs no more, and
# compiles in a fifth less time at -O1.
set(QUILLANE_TEST_OPTIMIZATION -O1)

# One GoogleTest executable per test folder; every .cpp in the folder belongs to it.
# Each test runs in its own process (ctest -j), with its own temporary home. Folders whose
# tests use an X desktop (clipboard, pointer, keyboard grabs, focus) pass NEEDS_DESKTOP: each
# of their tests is given a desktop of its own for its run (a ctest resource, one of the
# session's X servers; scripts/session.sh), so that no two of them share one. Folders whose
# tests record from or play into the session's PulseAudio (and set its source's volume) pass
# SHARES_AUDIO so that their tests never run at the same time as each other. Folders whose tests
# start the built program pass STARTS_PROGRAM: those starts wait while another test has a probe
# request at the fixed paths in /tmp, which any start would run (ProbeRequestLock). Folders whose
# tests play or record through Qt Multimedia pass USES_SOUND: their processes end without the
# libraries' static teardown (support/TestMain.cpp says why).
function(quillane_tests target)
  cmake_parse_arguments(ARG "NEEDS_DESKTOP;SHARES_AUDIO;STARTS_PROGRAM;USES_SOUND" "" "LINKS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  quillane_keep_xlib_apart(${sources})
  # Every test executable's main (support/TestMain.cpp) brings up a QApplication, offscreen
  # where no display is needed, on the desktop ctest gave the test where one is.
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  if(ARG_STARTS_PROGRAM)
    target_compile_definitions(${target} PRIVATE QUILLANE_TESTS_START_THE_PROGRAM)
  endif()
  if(ARG_USES_SOUND OR ARG_SHARES_AUDIO)
    target_compile_definitions(${target} PRIVATE QUILLANE_TESTS_USE_SOUND)
  endif()
  # Test files each keep their helpers under short names of their own (Case, writeFile …):
  # they are compiled one by one.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} quillane_testsupport GTest::gtest)
  target_precompile_headers(${target} REUSE_FROM quillane_testsupport)
  target_compile_options(${target} PRIVATE ${QUILLANE_TEST_OPTIMIZATION})
  # Tesseract's OpenMP would take every core in each of the tests ctest runs side by side; the
  # program runs with one thread (OpenMPThreadLimit), and so does each test process.
  set(properties ENVIRONMENT OMP_THREAD_LIMIT=1)
  # An empty value would vanish from the list and shift every property after it by one.
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_NEEDS_DESKTOP)
    list(APPEND properties RESOURCE_GROUPS desktop:1)
  elseif(ARG_SHARES_AUDIO)
    list(APPEND properties RESOURCE_LOCK pulseaudio)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
