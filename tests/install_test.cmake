# Installs the build tree BUILD under PREFIX and checks that every installed file is there,
# and, where man is on the machine, that "man 5 corvane-input" finds and renders the page.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
foreach(f bin/corvane bin/corvane-plot share/man/man1/corvane.1 share/man/man1/corvane-plot.1
          share/man/man5/corvane-input.5
          share/doc/corvane/input-format.md share/doc/corvane/output-files.md)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# Every page of the installed manual that another one links to is installed beside it.
file(GLOB pages ${PREFIX}/share/doc/corvane/*.md)
foreach(page ${pages})
  file(READ ${page} text)
  # Links to files of the manual, "](name.md)" or "](name.md#part)", without the "]" that a
  # CMake list would take for a bracket.
  string(REGEX MATCHALL "\\]\\([A-Za-z0-9_./-]+[)#]" links "${text}")
  string(REPLACE "]" "" links "${links}")
  foreach(link ${links})
    string(REGEX REPLACE "^\\(([^)#]+)[)#]$" "\\1" target "${link}")
    if(NOT EXISTS ${PREFIX}/share/doc/corvane/${target})
      message(FATAL_ERROR "${page} links to ${target}, which is not installed")
    endif()
  endforeach()
endforeach()
find_program(MAN man)
if(MAN)
  execute_process(COMMAND ${MAN} -M ${PREFIX}/share/man -w 5 corvane-input
                  OUTPUT_VARIABLE where OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT where STREQUAL "${PREFIX}/share/man/man5/corvane-input.5")
    message(FATAL_ERROR "man 5 corvane-input finds '${where}' (status ${rc})")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANPAGER=cat MANWIDTH=80
                          ${MAN} -M ${PREFIX}/share/man 5 corvane-input
                  OUTPUT_VARIABLE page RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT page MATCHES "UNITS AND SIGNS")
    message(FATAL_ERROR "man 5 corvane-input does not render (status ${rc}): ${err}")
  endif()
endif()
