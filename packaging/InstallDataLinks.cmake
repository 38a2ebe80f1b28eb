# Part of the installation (install(SCRIPT)): one relative link in the program folder for each data folder and
# licence text of the portable folder, leading to its copy in the data folder. The program reads everything
# beside its executable; the links put it there without a second copy. Needs BRACKORA_DIST_DIR,
# BRACKORA_INSTALL_PROGRAM_DIR and BRACKORA_INSTALL_DATA_DIR (relative to the prefix), set just before.
file(RELATIVE_PATH target "/${BRACKORA_INSTALL_PROGRAM_DIR}" "/${BRACKORA_INSTALL_DATA_DIR}")
set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${BRACKORA_INSTALL_PROGRAM_DIR}")
file(GLOB names RELATIVE "${BRACKORA_DIST_DIR}" "${BRACKORA_DIST_DIR}/*")
list(SORT names)
foreach(name IN LISTS names)
    if(NOT IS_DIRECTORY "${BRACKORA_DIST_DIR}/${name}" AND NOT name MATCHES "^license\\.[^/]+\\.txt$")
        continue()
    endif()
    set(link "${folder}/${name}")
    # A real folder or file in the way is an older installation's copy, perhaps changed by hand: it is the
    # person's to remove, not ours.
    if(EXISTS "${link}" AND NOT IS_SYMLINK "${link}")
        message(FATAL_ERROR "${link} is in the way of the link to ${target}/${name}: remove it (the data now "
            "lives in ${CMAKE_INSTALL_PREFIX}/${BRACKORA_INSTALL_DATA_DIR}) and install again")
    endif()
    message(STATUS "Installing: ${link} -> ${target}/${name}")
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${target}/${name}" "${link}" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
endforeach()
