# Where an installation puts what it installs, in the layout Debian gives its games: the two
# programs in <prefix>/games (/usr/games), named in lower case as commands are; the bundled data in
# <prefix>/share/pelmora; the manual pages in section 6 (games), in English and Japanese; the
# copyright file and the change log in <prefix>/share/doc/pelmora. The programs find the bundled
# data relative to their own folder (widgets/), so an installation under any prefix finds its own.
#
# Every folder an installation makes is rwxr-xr-x and every file rw-r--r-- (rwxr-xr-x for the
# programs), whatever the umask of whoever builds or installs.

set(PELMORA_INSTALL_GAMESDIR games CACHE PATH "Where the installed programs go, relative to the prefix")
if(IS_ABSOLUTE "${PELMORA_INSTALL_GAMESDIR}")
  set(PELMORA_INSTALL_FULL_GAMESDIR "${PELMORA_INSTALL_GAMESDIR}")
else()
  set(PELMORA_INSTALL_FULL_GAMESDIR "${CMAKE_INSTALL_PREFIX}/${PELMORA_INSTALL_GAMESDIR}")
endif()
set(PELMORA_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/pelmora)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# pelmora_install_program(TARGET COMMAND): installs the program TARGET as <gamesdir>/COMMAND. A
# stripping install (cmake --install --strip, and the package) strips it, as it strips the
# targets that install(TARGETS) names: the renamed copy is a plain file to install(), which would
# leave it alone. It is stripped as Debian strips programs: the symbols, the debugging information,
# and the compiler's .comment and .note sections, which nothing at run time reads.
function(pelmora_install_program target command)
  install(PROGRAMS $<TARGET_FILE:${target}> DESTINATION ${PELMORA_INSTALL_GAMESDIR} RENAME ${command})
  if(NOT CMAKE_STRIP)
    return()
  endif()
  # The prefix is the one of the install (cmake --install --prefix), not the configured one.
  if(IS_ABSOLUTE "${PELMORA_INSTALL_GAMESDIR}")
    set(installed "\$ENV{DESTDIR}${PELMORA_INSTALL_GAMESDIR}/${command}")
  else()
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${PELMORA_INSTALL_GAMESDIR}/${command}")
  endif()
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note \"${installed}\" RESULT_VARIABLE pelmora_strip_result)
      if(NOT pelmora_strip_result EQUAL 0)
        message(FATAL_ERROR \"Stripping ${installed} failed\")
      endif()
    endif()")
endfunction()

# pelmora_gzip(OUTPUT INPUT): OUTPUT is INPUT compressed as Debian wants documentation compressed:
# gzip -9n, so neither the name nor the time of INPUT is stored and the bytes depend only on INPUT.
function(pelmora_gzip output input)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/gzip.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/gzip.cmake
    VERBATIM)
endfunction()
