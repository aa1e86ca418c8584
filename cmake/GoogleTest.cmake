# GoogleTest from Debian's source package, built for this build's own target.
set(CORVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
if(WIN32)
  # MinGW's posix thread model gives GoogleTest real threads.
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
endif()
add_subdirectory(${CORVANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

# A GoogleTest executable whose cases CTest lists by asking it (through Wine
# for the Windows build). PROPERTIES are further test properties for every
# case, as name-value pairs. UNLISTED is a GoogleTest filter of cases that
# CTest must not run alone (they run only where a script or a parent test
# sets them up, and fail when started without it).
function(corvane_add_test name)
  cmake_parse_arguments(T "" "UNLISTED" "SOURCES;LIBRARIES;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  corvane_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBRARIES} GTest::gtest GTest::gtest_main)
  set(properties ${T_PROPERTIES})
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  set(property_argument)
  if(properties)
    set(property_argument PROPERTIES ${properties})
  endif()
  set(filter_argument)
  if(T_UNLISTED)
    set(filter_argument TEST_FILTER "-${T_UNLISTED}")
  endif()
  gtest_discover_tests(${name}
    ${filter_argument}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    ${property_argument})
endfunction()
