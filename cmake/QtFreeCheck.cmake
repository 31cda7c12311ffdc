# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The core and desktop/ are free of Qt: their libraries are built and tested without it, and the
# desktop session is driven by views other than the Qt windows (the command line, a D-Bus service).
# quillmar_check_qt_free(targets...) fails the configure step when one of them links a Qt target,
# directly or through another target of the project.
function(quillmar_qt_links target out)
    get_property(visited GLOBAL PROPERTY quillmar_qt_free_visited)
    if(target IN_LIST visited)
        set(${out} "" PARENT_SCOPE)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY quillmar_qt_free_visited ${target})
    set(found "")
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
        if(link MATCHES "^Qt[0-9]*::" OR link MATCHES "Qt[0-9]*(Core|Gui|Widgets|DBus|Network)")
            list(APPEND found "${target} -> ${link}")
        elseif(TARGET ${link})
            quillmar_qt_links(${link} below)
            if(below)
                list(APPEND found "${target} -> ${below}")
            endif()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(quillmar_check_qt_free)
    foreach(target IN LISTS ARGN)
        if(NOT TARGET ${target})
            message(FATAL_ERROR "quillmar_check_qt_free: ${target} is not a target")
        endif()
        set_property(GLOBAL PROPERTY quillmar_qt_free_visited "")
        quillmar_qt_links(${target} qt)
        if(qt)
            message(FATAL_ERROR "${target} must not link Qt, but it does: ${qt}")
        endif()
    endforeach()
endfunction()
