# The modes of the Debian package's members, the same whatever the umask cpack runs under
# (packaging/CMakeLists.txt): run by cpack before it packages the staged install
# (CPACK_PRE_BUILD_SCRIPTS) and again once it has written the package (CPACK_POST_BUILD_SCRIPTS,
# the only ones that are given the package's files).
#
# install() gives every file its mode (0644, the program 0755) whatever the umask, and the DEB
# generator the control archive's members theirs (CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION);
# but the folders install() creates on its way to the files, and the files cpack writes the package
# from (debian-binary and the two archives, its ar members), take the umask's modes.
# CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS does not hold them: cmake asks for 0755 when it
# creates a folder, and the umask still takes its bits from that (0700 under 0077).
if(NOT DEFINED CPACK_PACKAGE_FILES)
    # The staged tree's folders, 0755: the data archive takes its members' modes from them.
    file(GLOB_RECURSE folders LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*)
    set(staged_folders)
    foreach(entry IN LISTS folders)
        if(IS_DIRECTORY ${entry} AND NOT IS_SYMLINK ${entry})
            list(APPEND staged_folders ${entry})
        endif()
    endforeach()
    if(staged_folders)
        file(CHMOD ${staged_folders} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                 WORLD_READ WORLD_EXECUTE)
    endif()
    return()
endif()

# The Debian package's ar members, 0644: each header's mode field (the 8 characters at 40 of its
# 60), written over in place.
set(mode_field ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode)
file(WRITE ${mode_field} "100644  ")
set(packages ${CPACK_PACKAGE_FILES})
list(FILTER packages INCLUDE REGEX "\\.deb$")
foreach(package IN LISTS packages)
    file(READ ${package} magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is no ar archive")
    endif()
    file(SIZE ${package} package_size)
    set(at 8)
    while(at LESS package_size)
        file(READ ${package} header OFFSET ${at} LIMIT 60)
        string(LENGTH "${header}" header_length)
        string(SUBSTRING "${header}" 48 10 member_size)
        string(STRIP "${member_size}" member_size)
        if(NOT header_length EQUAL 60 OR NOT header MATCHES "`\n$" OR NOT member_size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package} has no ar member's header at byte ${at}")
        endif()
        math(EXPR mode_at "${at} + 40")
        execute_process(COMMAND dd of=${package} bs=1 seek=${mode_at} conv=notrunc status=none
                        INPUT_FILE ${mode_field} COMMAND_ERROR_IS_FATAL ANY)
        # The next header, at an even byte.
        math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2")
    endwhile()
endforeach()
file(REMOVE ${mode_field})
