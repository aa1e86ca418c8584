# Script mode: makes a MinGW-w64 delay-import library for DLL, named as
# DLL_NAME, from the functions the DLL exports.
#
#   cmake -DOBJDUMP=... -DDLLTOOL=... -DDLL=<file> -DDLL_NAME=<name.dll>
#         -DOUTPUT=<lib...a> -P delay_import_library.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL}
  OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${DLL}")
endif()

# The export table's name list: "[   n] Name", one a line, up to a blank line.
string(REPLACE "\n" ";" lines "${dump}")
set(exports)
set(in_table FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "\\[Ordinal/Name Pointer\\] Table")
    set(in_table TRUE)
  elseif(in_table)
    if(line MATCHES "^[ \t]*\\[[ 0-9]+\\].*[ \t]([^ \t]+)[ \t]*$")
      list(APPEND exports ${CMAKE_MATCH_1})
    else()
      break()
    endif()
  endif()
endforeach()
if(NOT exports)
  message(FATAL_ERROR "${DLL} exports nothing that could be delay-loaded")
endif()

get_filename_component(folder ${OUTPUT} DIRECTORY)
set(definition ${OUTPUT}.def)
list(JOIN exports "\n" names)
file(WRITE ${definition} "LIBRARY ${DLL_NAME}\nEXPORTS\n${names}\n")
execute_process(COMMAND ${DLLTOOL} --dllname ${DLL_NAME} --input-def ${definition} --output-delaylib ${OUTPUT}
  WORKING_DIRECTORY ${folder} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} could not make the delay-import library of ${DLL_NAME}")
endif()
