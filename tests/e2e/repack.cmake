# SPDX-License-Identifier: GPL-3.0-or-later
# CPack pre-build script of the upgrade check: the second package carries a freshly packed
# sample (new databases, new password), as a release with changed content would.
# Set with cpack -D: WS_WORDPACK (the packer), WS_CONTENT_SRC (its source folder), WS_OUT.
execute_process(COMMAND ${WS_WORDPACK} build ${WS_CONTENT_SRC} ${WS_OUT}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wordpack build failed: ${rc}")
endif()
file(COPY ${WS_OUT}/ DESTINATION ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/share/wordstudy/pack)
