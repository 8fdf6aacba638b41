# Run by cpack after it has installed into its staging folder and before it
# archives it: every folder there becomes rwxr-xr-x. Folders are made with
# mkdir, which the umask of whoever builds trims (0755 becomes 0700 under umask
# 077, whatever CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS says), and the
# package must not depend on it. Files get their modes from the install rules.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
    message(FATAL_ERROR "no staging folder: '${CPACK_TEMPORARY_INSTALL_DIRECTORY}'")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
        file(CHMOD "${entry}" DIRECTORY_PERMISSIONS
            OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
