# SPDX-License-Identifier: GPL-3.0-or-later
# Each library exports only its own folder. Its headers are reached as
# "folder/name.h" through a folder of the build that holds nothing but a link to
# the source folder, so a target sees the folders of the libraries it links and
# no others: an include that runs up a layer does not compile.
function(crvn_export_folder target folder)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
