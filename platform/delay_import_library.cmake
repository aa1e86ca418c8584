# Script mode: makes a MinGW-w64 delay-import library for the DLL DLL_NAME,
# from the functions the DLL file DLL exports, or from those an ordinary
# import library IMPORT_LIBRARY imports from it. Names that the import
# libraries in EXCLUDE already import are left out: two libraries taken
# whole must not both define one.
#
#   cmake -DOBJDUMP=... -DNM=... -DDLLTOOL=... -DDLL_NAME=<name.dll>
#         (-DDLL=<file> | -DIMPORT_LIBRARY=<file>) [-DEXCLUDE=<files, |-separated>]
#         -DOUTPUT=<lib...a> -P delay_import_library.cmake

# The names an import library imports: its "__imp_" symbols.
function(imported_names out library)
  execute_process(COMMAND ${NM} ${library} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${library}")
  endif()
  string(REGEX MATCHALL "[ \t]I __imp_[^ \t\r\n]+" found "${symbols}")
  list(TRANSFORM found REPLACE "^[ \t]I __imp_" "")
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

if(DLL)
  execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${DLL}")
  endif()
  # The export table's name list: "[   n] Name", one a line, up to a blank
  # line.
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
else()
  imported_names(exports ${IMPORT_LIBRARY})
endif()
string(REPLACE "|" ";" EXCLUDE "${EXCLUDE}")
foreach(other IN LISTS EXCLUDE)
  imported_names(taken ${other})
  list(REMOVE_ITEM exports ${taken})
endforeach()
if(NOT exports)
  message(FATAL_ERROR "Nothing of ${DLL_NAME} could be delay-loaded")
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
