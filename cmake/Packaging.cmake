# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installing Quillmar and making its Debian package.
#
#   cmake --install <build> --prefix <prefix>     the programs, the data folder and the desktop
#                                                 integration under <prefix>
#   cmake --workflow --preset deb                 a release build and build/package/*.deb
#
# Installed tree (paths relative to the prefix):
#   bin/quillmar, bin/quillmar-cli
#   share/quillmar/                     the program folder: Skins/, language files, Help/, Package/
#   share/applications/, share/metainfo/, share/icons/hicolor/<N>x<N>/apps/quillmar.png
#   share/dbus-1/interfaces/example.quillmar.Quillmar.Keyboard1.xml   the program's D-Bus interface
#   share/man/man1/quillmar.1.gz, quillmar-cli.1.gz
#   share/doc/quillmar/: copyright, changelog.gz, README.md, udev-rule.md
#   lib/udev/rules.d/70-quillmar.rules
#   etc/xdg/autostart/quillmar-autostart.desktop (for the prefix /usr: /etc/xdg/autostart)
include(GNUInstallDirs)

# The AppStream id. The menu entry is quillmar.desktop, named after the window class (X11) and
# app id (Wayland) that Qt gives the program, so desktops match its windows with the entry.
set(QUILLMAR_APP_ID example.quillmar.Quillmar)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

install(FILES ${packaging_dir}/desktop/quillmar.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_dir}/desktop/${QUILLMAR_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The running program's D-Bus interface, where D-Bus tools and bindings look for it.
install(FILES ${packaging_dir}/dbus/${QUILLMAR_APP_ID}.Keyboard1.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/interfaces)
# udev reads rules from <prefix>/lib/udev/rules.d for /usr and /usr/local, never from the
# multiarch library folder, so this is "lib" and not CMAKE_INSTALL_LIBDIR.
install(FILES ${packaging_dir}/udev/70-quillmar.rules DESTINATION lib/udev/rules.d)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging_dir}/udev/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
    RENAME udev-rule.md)

# The autostart entry belongs in the system configuration folder: /etc/xdg/autostart when the
# prefix is /usr (as the Debian package has it), <prefix>/etc/xdg/autostart otherwise. Decided
# when installing, so `cmake --install --prefix DIR` and DESTDIR keep it inside their tree.
set(autostart_entry ${packaging_dir}/desktop/quillmar-autostart.desktop)
install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        set(quillmar_autostart_dir \"/etc/xdg/autostart\")
    else()
        set(quillmar_autostart_dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}/xdg/autostart\")
    endif()
    file(INSTALL DESTINATION \"\${quillmar_autostart_dir}\" TYPE FILE
        FILES \"${autostart_entry}\")
")

# Man pages, with the version filled in and compressed as Debian keeps them.
find_program(QUILLMAR_GZIP gzip)
set(man_pages)
foreach(page quillmar.1 quillmar-cli.1)
    configure_file(${packaging_dir}/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
    if(QUILLMAR_GZIP)
        add_custom_command(
            OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
            COMMAND ${QUILLMAR_GZIP} -9nf -k ${PROJECT_BINARY_DIR}/man/${page}
            DEPENDS ${PROJECT_BINARY_DIR}/man/${page}
            VERBATIM)
        list(APPEND man_pages ${PROJECT_BINARY_DIR}/man/${page}.gz)
    else()
        list(APPEND man_pages ${PROJECT_BINARY_DIR}/man/${page})
    endif()
endforeach()
add_custom_target(quillmar_man ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file (Debian's machine-readable format) and the changelog go with every install,
# not only the package: they tell whoever receives the programs under which licence they are.
# Debian keeps the changelog of a native package as changelog.gz, compressed without a time
# stamp so that every build gives the same bytes.
install(FILES ${packaging_dir}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${packaging_dir}/debian/changelog ${PROJECT_BINARY_DIR}/doc/changelog COPYONLY)
if(QUILLMAR_GZIP)
    add_custom_command(
        OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
        COMMAND ${QUILLMAR_GZIP} -9nf -k ${PROJECT_BINARY_DIR}/doc/changelog
        DEPENDS ${PROJECT_BINARY_DIR}/doc/changelog
        VERBATIM)
    set(changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
else()
    set(changelog ${PROJECT_BINARY_DIR}/doc/changelog)
endif()
add_custom_target(quillmar_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Everything the install rules take from the build tree; build it before installing or packaging
# when the whole tree (tests, benchmarks) is not wanted.
add_custom_target(quillmar_dist)
add_dependencies(quillmar_dist quillmar quillmar-cli quillmar_data quillmar_icons quillmar_man
    quillmar_changelog)

# The Debian package. Its dependencies are found by dpkg-shlibdeps from the programs' libraries
# (Qt, the C++ runtime, and libudev1 for the hotplug events of the desktop program);
# Wayland sessions need Qt's Wayland plugin, which is recommended rather than required so that
# X11-only systems do not pull it in.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmar)
set(CPACK_PACKAGE_VENDOR "Quillmar")
set(CPACK_PACKAGE_CONTACT "Quillmar developers <maintainers@quillmar.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "settings program of the Tarnel TK7400QX keyboard")
# Lines of the long description as the control file wants them (CPack indents each).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quillmar configures the Tarnel TK7400QX USB gaming keyboard: what every key"
    "does in each of its three on-board profiles, recorded macros, the backlight,"
    "the USB report rate and the active profile, and backup and restore of the"
    "whole configuration. It lives in the notification area and opens its window"
    "when the keyboard is plugged in; quillmar-cli offers the same from the"
    "command line. A udev rule gives the user at the seat access to the keyboard.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Install with DESTDIR so the autostart entry can go to /etc beside the /usr tree.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quillmar.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (message box buttons, file and colour dialogs) in the Chinese window; the
# libraries found by dpkg-shlibdeps are added to this.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${packaging_dir}/debian/postinst ${packaging_dir}/debian/postrm
    ${packaging_dir}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
