# Read by cpack once per generator: the .deb packs the "deb" component at the root of the system,
# the .tar.gz the portable program folder.
if(CPACK_GENERATOR STREQUAL "DEB")
    # The package's dependencies on Qt and the C++ runtime come from dpkg-shlibdeps (dpkg-dev),
    # which reads them from the executable with the help of `file`. Without either cpack would
    # only say so and make a package that depends on libxlsxwriter alone, which apt installs
    # onto a system where the program cannot start: stop here instead.
    find_program(SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
    find_program(FILE_EXECUTABLE file)
    if(NOT SHLIBDEPS_EXECUTABLE OR NOT FILE_EXECUTABLE)
        message(FATAL_ERROR "The .deb needs dpkg-shlibdeps (package dpkg-dev) and file (package file) "
                            "to find the libraries it depends on: install them (bash scripts/setup-deps.sh).")
    endif()
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_INGRESSARIO_BUILD_DIR};Ingressario;deb;/")
    set(CPACK_PACKAGING_INSTALL_PREFIX "/")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_INGRESSARIO_BUILD_DIR};Ingressario;portable;/")
    set(CPACK_PACKAGE_FILE_NAME
        "${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-portatile-${CPACK_INGRESSARIO_ARCH}")
endif()
