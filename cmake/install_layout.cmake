# Where an installed copy puts its parts, and the values the programs take from the
# build: the version and the data folder relative to the programs.
include(GNUInstallDirs)

set(CRVN_APP_ID "org.crvnedit.crvnedit")
set(CRVN_PACKAGE_NAME corvane-edit)
set(CRVN_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/${CRVN_PACKAGE_NAME})
# The programs look for the data lists beside themselves first, then here.
file(RELATIVE_PATH CRVN_DATA_FROM_PROGRAMS /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${CRVN_DATA_INSTALL_DIR})

configure_file(${PROJECT_SOURCE_DIR}/res/build_config.h.in
               ${PROJECT_BINARY_DIR}/generated/res/build_config.h @ONLY)
add_library(crvn_build_config INTERFACE)
target_include_directories(crvn_build_config INTERFACE ${PROJECT_BINARY_DIR}/generated)
