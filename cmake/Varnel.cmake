# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared build settings for every target of the suite.

# Our own code builds without warnings. Every target of ours passes here,
# so here it is also noted for its precompiled header.
function(varnel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  set_property(GLOBAL APPEND PROPERTY VARNEL_TARGETS ${target})
endfunction()

# A Qt Test executable registered with CTest, headless.
#   varnel_add_test(NAME name SOURCES a.cpp ... LIBS lib ...)
function(varnel_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT VARNEL_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE varnel_qt_test varnel_test_support ${T_LIBS})
  varnel_warnings(${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  # Settings (the recent images) go to the build folder, never the user's;
  # the images open in running programs too, one folder per test program,
  # so tests run side by side see no one else's.
  set(runtime ${CMAKE_BINARY_DIR}/test-runtime/${T_NAME})
  file(MAKE_DIRECTORY ${runtime})
  file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;XDG_RUNTIME_DIR=${runtime}"
    TIMEOUT 300)
endfunction()

# Qt Test without the definitions Qt6::Test gives each test of its own
# folders (QT_TESTCASE_BUILDDIR and _SOURCEDIR, for QFINDTESTDATA, which no
# test uses): with them no two folders could share one precompiled header.
function(varnel_define_qt_test)
  add_library(varnel_qt_test INTERFACE)
  target_link_libraries(varnel_qt_test INTERFACE $<LINK_ONLY:Qt6::Test>)
  target_include_directories(varnel_qt_test SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(varnel_qt_test INTERFACE QT_TESTLIB_LIB)
endfunction()

# Precompiled headers: the Qt and standard headers most units include,
# parsed once per build instead of once per unit. GCC takes one only with
# the same flags and definitions, so there is one per kind of unit: code
# over Qt Core, code over Qt Widgets, and tests of each (Qt Test pulls in
# the whole of Qt Core). Each is built by a holder target and reused by
# every target of its kind. The headers stay included where they are used:
# clang-tidy reads every unit without them (scripts/check_tidy.sh).
set(VARNEL_PCH_core
  <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QString> <QStringList>
  <algorithm> <array> <cstdint> <cstring> <functional> <memory> <optional> <span> <string>
  <utility> <vector>)
set(VARNEL_PCH_widgets ${VARNEL_PCH_core}
  <QAction> <QApplication> <QClipboard> <QCloseEvent> <QGroupBox> <QKeyEvent> <QLabel>
  <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPainterPath> <QPushButton> <QScrollBar>
  <QUrl> <QWidget>)
# Tests of windows include many widgets each: the whole module pays there.
set(VARNEL_PCH_test_core <QtTest>)
set(VARNEL_PCH_test_widgets <QtTest> <QtWidgets>)

# The Qt modules whose definitions a target gets: through what it links,
# and what those pass on (a static library's private links pass on none).
function(varnel_qt_modules target out)
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending "")
  endif()
  set(seen "")
  set(modules "")
  while(pending)
    list(POP_FRONT pending item)
    if(item IN_LIST seen OR item MATCHES "^\\$<LINK_ONLY:")
      continue()
    endif()
    list(APPEND seen ${item})
    if(item STREQUAL "varnel_qt_test")
      list(APPEND modules Test)
    elseif(item MATCHES "^Qt6::(.+)$")
      list(APPEND modules ${CMAKE_MATCH_1})
    elseif(TARGET ${item})
      get_target_property(imported ${item} IMPORTED)
      get_target_property(passed ${item} INTERFACE_LINK_LIBRARIES)
      if(NOT imported AND passed)
        list(APPEND pending ${passed})
      endif()
    endif()
  endwhile()
  set(${out} ${modules} PARENT_SCOPE)
endfunction()

# After every target is defined: one holder per kind, and each target of
# ours reuses the one of its kind.
function(varnel_precompile_headers)
  set(anchor ${CMAKE_BINARY_DIR}/varnel_pch.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// Only the precompiled header is built from here.\n")
  set(links_core Qt6::Core)
  set(links_widgets Qt6::Widgets)
  set(links_test_core varnel_qt_test Qt6::Core)
  set(links_test_widgets varnel_qt_test Qt6::Widgets)
  set(kinds core widgets)
  if(TARGET varnel_qt_test)
    list(APPEND kinds test_core test_widgets)
  endif()
  foreach(kind IN LISTS kinds)
    add_library(varnel_pch_${kind} OBJECT ${anchor})
    set_target_properties(varnel_pch_${kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(varnel_pch_${kind} PRIVATE ${links_${kind}})
    target_compile_options(varnel_pch_${kind} PRIVATE -Wall -Wextra -Wpedantic)
    target_precompile_headers(varnel_pch_${kind} PRIVATE ${VARNEL_PCH_${kind}})
  endforeach()
  get_property(targets GLOBAL PROPERTY VARNEL_TARGETS)
  foreach(target IN LISTS targets)
    varnel_qt_modules(${target} modules)
    set(kind "")
    if("Widgets" IN_LIST modules)
      set(kind widgets)
    elseif("Gui" IN_LIST modules)
      continue()  # no kind of its own: it builds without one
    elseif("Core" IN_LIST modules)
      set(kind core)
    else()
      continue()
    endif()
    if("Test" IN_LIST modules)
      set(kind test_${kind})
    endif()
    target_precompile_headers(${target} REUSE_FROM varnel_pch_${kind})
    # Moc's unit is empty in most targets (tests include their own moc
    # output): loading the header would cost more than the unit.
    get_target_property(folder ${target} BINARY_DIR)
    set_source_files_properties(${folder}/${target}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
endfunction()
