# The platform from a real Flutter Windows embedding and real plugin builds,
# laid out as the README describes ("Building against the real platform").
# Everything missing is named at once, and the configuration stops.
set(CORVANE_FLUTTER_PLUGINS "" CACHE PATH
  "With CORVANE_FLUTTER_SDK: the plugins' builds, one folder per package")
set(CORVANE_FLUTTER_APP "" CACHE PATH
  "With CORVANE_FLUTTER_SDK: the compiled Dart application (flutter_assets/ and app.so)")
set(CORVANE_FLUTTER_PLUGIN_SYSTEM_LIBRARIES "" CACHE STRING
  "With CORVANE_FLUTTER_SDK: system libraries that the firebase_core plugin's static libraries need")

if(NOT WIN32)
  message(FATAL_ERROR "CORVANE_FLUTTER_SDK is for the Windows build; the native build tests the stand-ins only.")
endif()

set(missing)

# Notes `path` as missing unless it exists.
function(corvane_expect path what)
  if(NOT EXISTS "${path}")
    set(missing ${missing} "  ${path} (${what})" PARENT_SCOPE)
  endif()
endfunction()

# Sets `out` to the first of the names found in `folder`; notes them all as
# missing when there is none.
function(corvane_expect_one_of out folder what)
  foreach(name IN LISTS ARGN)
    if(EXISTS "${folder}/${name}")
      set(${out} "${folder}/${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  list(JOIN ARGN " or " names)
  set(missing ${missing} "  ${folder}/${names} (${what})" PARENT_SCOPE)
endfunction()

# Sets `out` to the folder that the path variable names when it is one;
# otherwise notes that and leaves `out` empty, so nothing is looked for in it.
function(corvane_expect_folder out variable what)
  set(folder "${${variable}}")
  set(${out} "" PARENT_SCOPE)
  if(folder STREQUAL "")
    set(missing ${missing} "  ${variable} is not set (${what})" PARENT_SCOPE)
  elseif(NOT IS_DIRECTORY "${folder}")
    set(missing ${missing} "  ${folder} (${variable}, ${what}): no such folder" PARENT_SCOPE)
  else()
    set(${out} "${folder}" PARENT_SCOPE)
  endif()
endfunction()

corvane_expect_folder(sdk CORVANE_FLUTTER_SDK "the Flutter Windows embedding")
corvane_expect_folder(plugins CORVANE_FLUTTER_PLUGINS "the plugins' builds")
corvane_expect_folder(app CORVANE_FLUTTER_APP "the compiled Dart application")

# The client wrapper's headers that the product includes.
set(wrapper_headers
  dart_project.h encodable_value.h flutter_view_controller.h method_call.h method_channel.h method_result.h
  plugin_registry.h standard_method_codec.h)

if(sdk)
  # The engine: its C interface, flutter_windows.dll with its import library,
  # and the ICU data it reads at start.
  foreach(header flutter_windows.h flutter_messenger.h flutter_plugin_registrar.h)
    corvane_expect(${sdk}/${header} "engine header")
  endforeach()
  corvane_expect(${sdk}/flutter_windows.dll "engine library")
  corvane_expect_one_of(engine_import ${sdk} "import library of flutter_windows.dll"
    flutter_windows.dll.lib flutter_windows.lib libflutter_windows.dll.a)
  corvane_expect(${sdk}/icudtl.dat "ICU data")

  # The client wrapper, as sources built with the product.
  set(wrapper ${sdk}/cpp_client_wrapper)
  foreach(header IN LISTS wrapper_headers)
    corvane_expect(${wrapper}/include/flutter/${header} "client wrapper header")
  endforeach()
  file(GLOB wrapper_sources ${wrapper}/*.cc)
  if(NOT wrapper_sources)
    list(APPEND missing "  ${wrapper}/*.cc (client wrapper sources)")
  endif()
endif()

if(plugins)
  # The plugins in libraries of their own: each package's registration
  # header, its library and the library's import library.
  foreach(row IN LISTS CORVANE_PLUGIN_LIBRARIES)
    separate_arguments(row UNIX_COMMAND "${row}")
    list(GET row 0 package)
    list(GET row 1 library)
    list(GET row 2 header)
    corvane_expect(${plugins}/${package}/include/${header} "${package}'s registration header")
    corvane_expect(${plugins}/${package}/${library}.dll "${package}'s library")
    corvane_expect_one_of(import_${package} ${plugins}/${package} "import library of ${library}.dll"
      ${library}.lib lib${library}.dll.a)
  endforeach()

  # The plugin linked into the executable: its registration header and its
  # static libraries (the plugin's and its SDK's).
  separate_arguments(linked UNIX_COMMAND "${CORVANE_LINKED_PLUGIN}")
  list(GET linked 0 linked_package)
  list(GET linked 1 linked_header)
  corvane_expect(${plugins}/${linked_package}/include/${linked_header} "${linked_package}'s registration header")
  file(GLOB linked_libraries ${plugins}/${linked_package}/lib/*.lib ${plugins}/${linked_package}/lib/*.a)
  if(NOT linked_libraries)
    list(APPEND missing "  ${plugins}/${linked_package}/lib/*.lib (${linked_package}'s static libraries)")
  endif()
endif()

if(app)
  # The Dart application, which the engine reads from data/ beside the
  # executable.
  corvane_expect(${app}/flutter_assets "the application's assets")
  corvane_expect(${app}/app.so "the application's compiled code")
endif()

if(missing)
  list(JOIN missing "\n" missing)
  message(FATAL_ERROR
    "The real platform lacks what the build needs:\n${missing}\n"
    "See the README, \"Building against the real platform\".")
endif()

add_library(corvane_flutter_engine SHARED IMPORTED GLOBAL)
set_target_properties(corvane_flutter_engine PROPERTIES
  IMPORTED_LOCATION ${sdk}/flutter_windows.dll
  IMPORTED_IMPLIB ${engine_import}
  INTERFACE_INCLUDE_DIRECTORIES ${sdk})

add_library(corvane_flutter_client_wrapper STATIC ${wrapper_sources})
target_include_directories(corvane_flutter_client_wrapper PUBLIC ${wrapper}/include)
target_link_libraries(corvane_flutter_client_wrapper PUBLIC corvane_flutter_engine)
target_link_libraries(corvane_platform_wrapper INTERFACE corvane_flutter_client_wrapper)
corvane_delay_load(corvane_platform flutter_windows.dll DLL ${sdk}/flutter_windows.dll)

foreach(row IN LISTS CORVANE_PLUGIN_LIBRARIES)
  separate_arguments(row UNIX_COMMAND "${row}")
  list(GET row 0 package)
  list(GET row 1 library)
  add_library(corvane_plugin_${package} SHARED IMPORTED GLOBAL)
  set_target_properties(corvane_plugin_${package} PROPERTIES
    IMPORTED_LOCATION ${plugins}/${package}/${library}.dll
    IMPORTED_IMPLIB ${import_${package}}
    INTERFACE_INCLUDE_DIRECTORIES ${plugins}/${package}/include)
  target_link_libraries(corvane_platform INTERFACE corvane_plugin_${package})
  corvane_delay_load(corvane_platform ${library}.dll DLL ${plugins}/${package}/${library}.dll)
  install(FILES ${plugins}/${package}/${library}.dll DESTINATION . COMPONENT bundle)
endforeach()

add_library(corvane_plugin_${linked_package} INTERFACE)
target_include_directories(corvane_plugin_${linked_package} INTERFACE ${plugins}/${linked_package}/include)
target_link_libraries(corvane_plugin_${linked_package} INTERFACE
  ${linked_libraries} ${CORVANE_FLUTTER_PLUGIN_SYSTEM_LIBRARIES})
target_link_libraries(corvane_platform INTERFACE corvane_plugin_${linked_package})

# The bundle: the engine beside the executable, data/ as the engine reads it.
install(FILES ${sdk}/flutter_windows.dll DESTINATION . COMPONENT bundle)
install(FILES ${sdk}/icudtl.dat ${app}/app.so DESTINATION data COMPONENT bundle)
install(DIRECTORY ${app}/flutter_assets DESTINATION data COMPONENT bundle)
