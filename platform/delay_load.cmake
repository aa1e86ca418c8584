# The engine and the plugin libraries are imported by the executable, but
# loaded on their first call rather than before its first instruction: a
# second start that only hands over to the running instance needs none but
# the library whose function it calls, and every library loads after the
# process has narrowed where libraries come from. The shell delays the
# system libraries that only a first instance needs in the same way
# (runner/CMakeLists.txt).
#
# With MinGW-w64 a delay-import library is made for each DLL and linked
# whole ahead of every object and library: each of the DLL's functions then
# already has its delayed import when the linker meets the ordinary import
# library, whose members it never takes, and the DLL is not in the import
# table the system loads before the process starts. MSVC's linker makes the
# same from the ordinary import library with /DELAYLOAD.

add_custom_target(corvane_delay_libraries)
# Whatever links the platform (the executable, and copies of it built for
# tests) finds every delay-import library made first.
add_dependencies(corvane_platform corvane_delay_libraries)

# corvane_delay_load(<target> <file name, e.g. x.dll>
#                    DLL <the DLL: path or generator expression>
#                    | IMPORT_LIBRARY <MinGW import library>
#                    [DEPENDS <targets>])
# <target> and whatever links it (when it is an INTERFACE library) import
# the DLL delay-loaded.
set_property(GLOBAL PROPERTY corvane_delayed_import_libraries "")
function(corvane_delay_load target dll_name)
  cmake_parse_arguments(D "" "DLL;IMPORT_LIBRARY" "DEPENDS" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PRIVATE)
  endif()
  if(MSVC)
    target_link_options(${target} ${scope} "/DELAYLOAD:${dll_name}")
    target_link_libraries(${target} ${scope} delayimp)
    return()
  endif()
  if(NOT MINGW)
    message(FATAL_ERROR "Delay-loading ${dll_name} is only set up for MinGW-w64 and MSVC.")
  endif()
  if(NOT CMAKE_DLLTOOL OR NOT CMAKE_OBJDUMP OR NOT CMAKE_NM)
    message(FATAL_ERROR "Delay-loading ${dll_name} needs the toolchain's dlltool, objdump and nm.")
  endif()
  get_filename_component(name ${dll_name} NAME_WE)
  set(library ${CMAKE_BINARY_DIR}/delay-import/lib${name}.delay.a)
  if(TARGET corvane_delay_${name})
    # Made already for another target.
  elseif(D_DLL)
    add_custom_command(OUTPUT ${library}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delay-import
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL}
              -DDLL=${D_DLL} -DDLL_NAME=${dll_name} -DOUTPUT=${library}
              -P ${PROJECT_SOURCE_DIR}/platform/delay_import_library.cmake
      DEPENDS ${D_DLL} ${D_DEPENDS} ${PROJECT_SOURCE_DIR}/platform/delay_import_library.cmake
      COMMENT "Delay-import library of ${dll_name}"
      VERBATIM)
  else()
    # System libraries share names (ole32 and oleaut32 both import
    # CreateErrorInfo): each name goes to the first that imports it.
    get_property(earlier GLOBAL PROPERTY corvane_delayed_import_libraries)
    string(REPLACE ";" "|" exclude "${earlier}")
    add_custom_command(OUTPUT ${library}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/delay-import
      COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL}
              -DIMPORT_LIBRARY=${D_IMPORT_LIBRARY} "-DEXCLUDE=${exclude}" -DDLL_NAME=${dll_name}
              -DOUTPUT=${library} -P ${PROJECT_SOURCE_DIR}/platform/delay_import_library.cmake
      DEPENDS ${D_IMPORT_LIBRARY} ${PROJECT_SOURCE_DIR}/platform/delay_import_library.cmake
      COMMENT "Delay-import library of ${dll_name}"
      VERBATIM)
    set_property(GLOBAL APPEND PROPERTY corvane_delayed_import_libraries ${D_IMPORT_LIBRARY})
  endif()
  if(NOT TARGET corvane_delay_${name})
    add_custom_target(corvane_delay_${name} DEPENDS ${library})
    add_dependencies(corvane_delay_libraries corvane_delay_${name})
  endif()
  # An interface library's order dependencies are followed by whatever
  # links it.
  add_dependencies(${target} corvane_delay_${name})
  target_link_options(${target} ${scope} "SHELL:-Wl,--whole-archive ${library} -Wl,--no-whole-archive")
  if(scope STREQUAL "INTERFACE")
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${library})
  else()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${library})
  endif()
endfunction()
