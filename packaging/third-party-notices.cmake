# Writes THIRD_PARTY_NOTICES.txt: the licence of every component of other authors that the program
# carries, each under a heading that names it.
#
#   cmake -DPRODUCT=NAME -DVERSION=V -DPAGE_PACKAGES=FILE -DLINKED_LIBRARIES=FILE -DOUTPUT=FILE -P third-party-notices.cmake
#
# PAGE_PACKAGES: the npm packages bundled into the page, as the page's build recorded them from the
# bundler's inputs (empty when the program is built without the page); each package's own licence
# file is copied from its folder in node_modules.
# LINKED_LIBRARIES: the libraries the program links ("library PATH", "headers NAME CONFIG-FILE",
# packaging/CMakeLists.txt); the static archives and the header-only libraries are carried, each
# with the copyright file of the Debian package that holds it. Shared libraries are not carried:
# the package depends on them.
#
# A component whose licence cannot be found stops the build: the notices are never written
# without it.

cmake_minimum_required(VERSION 3.25)

function(fail)
    string(JOIN "" message ${ARGN})
    message(FATAL_ERROR "third-party notices: ${message}")
endfunction()

set(rule "================================================================================")

# The notice of one component: its heading between two rules, then its licence text.
function(append_notice heading text)
    string(STRIP "${text}" text)
    set_property(GLOBAL APPEND_STRING PROPERTY notices "\n\n${rule}\n${heading}\n${rule}\n\n${text}\n")
endfunction()

# The Debian package that installed PATH ("" when none did); dpkg may know it by another name of
# the same file (a merged /usr).
function(debian_package path out)
    file(REAL_PATH "${path}" real)
    foreach(candidate "${path}" "${real}")
        execute_process(COMMAND dpkg-query --search "${candidate}" OUTPUT_VARIABLE found ERROR_QUIET
                        RESULT_VARIABLE status)
        if(status EQUAL 0 AND found MATCHES "^([^:,]+)(:[^:,]+)?: ")
            set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The Debian package's version and its copyright file.
function(debian_copyright package out_version out_text)
    execute_process(COMMAND dpkg-query --show "--showformat=\${Version}" ${package} OUTPUT_VARIABLE version
                    RESULT_VARIABLE status ERROR_QUIET)
    set(copyright /usr/share/doc/${package}/copyright)
    if(NOT status EQUAL 0 OR NOT EXISTS ${copyright})
        fail("the Debian package ${package} has no ${copyright}")
    endif()
    file(READ ${copyright} text)
    set(${out_version} ${version} PARENT_SCOPE)
    set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

# A text member of the JSON document, "" when it is null or absent.
function(json_text out json)
    string(JSON value ERROR_VARIABLE absent GET "${json}" ${ARGN})
    if(NOT absent STREQUAL "NOTFOUND")
        set(value "")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The standard texts of common licences, as Debian ships them.
set(common_licences /usr/share/common-licenses)

foreach(variable PRODUCT VERSION LINKED_LIBRARIES OUTPUT)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
        fail("-D${variable}= is required")
    endif()
endforeach()
set_property(GLOBAL PROPERTY notices "")

# The page's npm packages.
if(NOT "${PAGE_PACKAGES}" STREQUAL "")
    file(READ "${PAGE_PACKAGES}" json)
    string(JSON count LENGTH "${json}" packages)
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(index RANGE ${last})
            string(JSON name GET "${json}" packages ${index} name)
            string(JSON version GET "${json}" packages ${index} version)
            string(JSON folder GET "${json}" packages ${index} folder)
            json_text(licence "${json}" packages ${index} license)
            json_text(author "${json}" packages ${index} author)
            set(heading "${name} ${version}: npm package, bundled into the page")
            if(NOT licence STREQUAL "")
                string(APPEND heading " (licence: ${licence})")
            endif()
            # The package's licence and notice files, as it ships them.
            file(GLOB licence_files LIST_DIRECTORIES false
                 "${folder}/[Ll][Ii][Cc][Ee][NnSs][CcSs][Ee]*" "${folder}/[Cc][Oo][Pp][Yy][Ii][Nn][Gg]*"
                 "${folder}/[Nn][Oo][Tt][Ii][Cc][Ee]*")
            list(SORT licence_files)
            set(text "")
            foreach(licence_file IN LISTS licence_files)
                file(READ "${licence_file}" part)
                string(APPEND text "${part}\n")
            endforeach()
            if(text STREQUAL "")
                # Some packages ship no licence file and only name a standard licence in their
                # package.json: its standard text then stands for it.
                if(licence MATCHES "^[A-Za-z][A-Za-z0-9.+-]*$" AND EXISTS "${common_licences}/${licence}"
                   AND NOT IS_DIRECTORY "${common_licences}/${licence}")
                    file(READ "${common_licences}/${licence}" standard)
                    set(text "The package ships no licence file. Its package.json declares the licence ${licence}")
                    if(NOT author STREQUAL "")
                        string(APPEND text "\nand the author ${author}")
                    endif()
                    string(APPEND text ". The licence's standard text follows.\n\n${standard}")
                else()
                    fail("the page bundles the npm package ${name} ${version}, but ${folder} holds no licence file "
                         "and its package.json names no standard licence (\"${licence}\")")
                endif()
            endif()
            append_notice("${heading}" "${text}")
        endforeach()
    endif()
endif()

# The native libraries carried in the program, grouped by the Debian package that holds them.
file(STRINGS "${LINKED_LIBRARIES}" lines)
set(packages)
foreach(line IN LISTS lines)
    if(line MATCHES "^library (.+)$")
        set(path ${CMAKE_MATCH_1})
        if(NOT path MATCHES "\\.a$")
            continue()  # a shared library: loaded, not carried
        endif()
        get_filename_component(name "${path}" NAME_WE)
        set(what "${name}: linked statically from ${path}")
    elseif(line MATCHES "^headers ([^ ]+) (.+)$")
        set(name ${CMAKE_MATCH_1})
        set(path ${CMAKE_MATCH_2})
        set(what "${name}: header-only library compiled into the program")
    else()
        fail("${LINKED_LIBRARIES}: a line that is no library: ${line}")
    endif()
    debian_package("${path}" package)
    if(package STREQUAL "")
        fail("${path} (${name}) belongs to no Debian package, so its licence is unknown")
    endif()
    list(APPEND packages ${package})
    set_property(GLOBAL APPEND PROPERTY "carried_${package}" "${what}")
endforeach()
list(REMOVE_DUPLICATES packages)
list(SORT packages)
foreach(package IN LISTS packages)
    get_property(parts GLOBAL PROPERTY "carried_${package}")
    list(REMOVE_DUPLICATES parts)
    debian_copyright(${package} version text)
    string(JOIN "; " heading ${parts})
    append_notice("${heading} (Debian package ${package} ${version}, its copyright file)" "${text}")
endforeach()

get_property(notices GLOBAL PROPERTY notices)
file(WRITE "${OUTPUT}"
     "Third-party notices of ${PRODUCT} ${VERSION}\n\n"
     "${PRODUCT} contains components of other authors, each under its own licence. Their notices\n"
     "follow, each under a heading that names the component.${notices}")
