# Installs the build into a fresh prefix and runs the installed headless driver from a folder
# of its own: it must find the installed data files (a text changed in the installed copy only
# shows up in its state), with no QUILLAVO_ASSETS and no setting to point the way.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder to install into> -P InstalledRun.cmake
foreach(var BUILD_DIR PREFIX)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()

set(assets "${PREFIX}/share/quillavo/assets")
foreach(file bin/quillavo bin/quillavo-sim bin/ranking-server share/quillavo/assets/fonts.json
             share/quillavo/assets/texts/en.json)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed copy alone carries this wording of the first visit's hint.
set(original "Please touch a cat")
set(marked "Installed copy: touch a cat")
file(READ "${assets}/texts/en.json" texts)
string(FIND "${texts}" "${original}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the English texts no longer hold \"${original}\"")
endif()
string(REPLACE "${original}" "${marked}" texts "${texts}")
file(WRITE "${assets}/texts/en.json" "${texts}")

set(elsewhere "${PREFIX}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")
file(WRITE "${elsewhere}/commands.jsonl"
     "{\"cmd\":\"boot\",\"seed\":1,\"lang\":\"en\",\"scene\":\"Home\",\"save\":\"${elsewhere}/save.db\"}\n"
     "{\"cmd\":\"frames\",\"n\":30}\n"
     "{\"cmd\":\"state\",\"only\":[\"home\"]}\n"
     "{\"cmd\":\"quit\"}\n")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=QUILLAVO_ASSETS "${PREFIX}/bin/quillavo-sim"
  WORKING_DIRECTORY "${elsewhere}"
  INPUT_FILE "${elsewhere}/commands.jsonl"
  OUTPUT_VARIABLE answers
  ERROR_VARIABLE errors
  RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed driver failed (${ran}):\n${answers}\n${errors}")
endif()
string(FIND "${answers}" "${marked}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the installed driver did not read the installed texts:\n${answers}")
endif()
message(STATUS "the installed driver read ${assets}")
