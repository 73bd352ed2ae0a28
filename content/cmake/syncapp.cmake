# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the content pack into the application folder beside the executable. What an earlier
# copy put there (listed in MANIFEST) is removed first, so words taken out of the pack do not
# linger; anything else in the folder, the executable above all, is left alone.
#   cmake -DPACK=dir -DAPP=dir -DMANIFEST=file -P syncapp.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var PACK APP MANIFEST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "syncapp: ${var} not given")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${PACK}")
  message(FATAL_ERROR "syncapp: no pack at ${PACK}")
endif()

if(EXISTS "${MANIFEST}")
  file(STRINGS "${MANIFEST}" previous)
  foreach(name IN LISTS previous)
    if(NOT name STREQUAL "" AND NOT name MATCHES "[/\\\\]|^\\.\\.?$")
      file(REMOVE_RECURSE "${APP}/${name}")
    endif()
  endforeach()
endif()

file(MAKE_DIRECTORY "${APP}")
file(GLOB entries RELATIVE "${PACK}" "${PACK}/*" "${PACK}/.*")
set(copied "")
foreach(name IN LISTS entries)
  file(COPY "${PACK}/${name}" DESTINATION "${APP}")
  string(APPEND copied "${name}\n")
endforeach()
file(WRITE "${MANIFEST}" "${copied}")
