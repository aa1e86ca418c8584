# The engine and the plugin libraries are imported by the executable, but
# loaded on their first call rather than before its first instruction: a
# second start that only hands over to the running instance needs none but
# the library whose function it calls, and every library loads after the
# process has narrowed where libraries come from.
#
# corvane_platform carries this to whatever links it, and with it the order
# that makes the delay-import libraries before that link.
add_custom_target(corvane_platform_delay_libraries)
add_dependencies(corvane_platform corvane_platform_delay_libraries)

# corvane_delay_load(<file name, e.g. x.dll> <the DLL: path or generator
# expression> [<target that builds it>])
function(corvane_delay_load dll_name dll)
  if(MSVC)
    # The linker makes the delay-import tables from the ordinary import
    # library, which the platform's targets already link.
    target_link_options(corvane_platform INTERFACE "/DELAYLOAD:${dll_name}")
    target_link_libraries(corvane_platform INTERFACE delayimp)
    return()
  endif()
  if(NOT MINGW)
    message(FATAL_ERROR "Delay-loading ${dll_name} is only set up for MinGW-w64 and MSVC.")
  endif()
  if(NOT CMAKE_DLLTOOL OR NOT CMAKE_OBJDUMP)
    message(FATAL_ERROR "Delay-loading ${dll_name} needs the toolchain's dlltool and objdump.")
  endif()
  get_filename_component(name ${dll_name} NAME_WE)
  set(library ${CMAKE_BINARY_DIR}/platform-delay/lib${name}.delay.a)
  add_custom_command(OUTPUT ${library}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/platform-delay
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLLTOOL=${CMAKE_DLLTOOL} -DDLL=${dll}
            -DDLL_NAME=${dll_name} -DOUTPUT=${library} -P ${PROJECT_SOURCE_DIR}/platform/delay_import_library.cmake
    DEPENDS ${dll} ${ARGN} ${PROJECT_SOURCE_DIR}/platform/delay_import_library.cmake
    COMMENT "Delay-import library of ${dll_name}"
    VERBATIM)
  add_custom_target(corvane_delay_${name} DEPENDS ${library})
  add_dependencies(corvane_platform_delay_libraries corvane_delay_${name})
  # Taken whole and ahead of every object and library, so that each of the
  # DLL's functions already has its delayed import when the linker meets
  # the ordinary import library, whose members it then never takes: the DLL
  # is not in the import table the system loads before the process starts.
  target_link_options(corvane_platform INTERFACE
    "SHELL:-Wl,--whole-archive ${library} -Wl,--no-whole-archive")
  set_property(TARGET corvane_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS ${library})
endfunction()
