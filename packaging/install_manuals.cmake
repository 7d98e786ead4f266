# SPDX-License-Identifier: GPL-3.0-or-later
# Run by `cmake --install`: fills in each manual page for the prefix being installed
# to (CMAKE_INSTALL_PREFIX, which --prefix sets), compresses it and installs it.
cmake_path(ABSOLUTE_PATH CRVN_DATA_INSTALL_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           NORMALIZE OUTPUT_VARIABLE CRVN_INSTALLED_DATA_FOLDER)
cmake_path(ABSOLUTE_PATH CRVN_MAN_DESTINATION BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           NORMALIZE OUTPUT_VARIABLE destination)
file(MAKE_DIRECTORY "${CRVN_MAN_WORK}")
foreach(source ${CRVN_MAN_SOURCES})
    get_filename_component(page "${source}" NAME_WLE)
    configure_file("${source}" "${CRVN_MAN_WORK}/${page}" @ONLY)
    execute_process(COMMAND "${GZIP}" -9nkf "${CRVN_MAN_WORK}/${page}" COMMAND_ERROR_IS_FATAL ANY)
    file(INSTALL "${CRVN_MAN_WORK}/${page}.gz" DESTINATION "${destination}")
endforeach()
