# Fails when a source file of a library includes a header of a higher layer.
#
#   cmake -DLIBRARY=<path to libs/NAME> -P scripts/check-layers.cmake
#
# The layer order is the numbered list under "## Layers" in the library's README.md, lowest
# first: each item names its folders or modules in backticks before a colon or a dash, e.g.
# "3. `domain`: ..." or "6. `diagnostics/data` — ...". Names on one item form one layer and may
# include each other. A file belongs to the longest listed name that is its folder or its module
# (`text` holds text.hpp and text.cpp as well as text/...); a file with no listed name is an
# error too, so a new folder has to be given its place before it can be used. Only the library's
# own includes ("NAME/...") are checked.

if(NOT DEFINED LIBRARY)
    message(FATAL_ERROR "check-layers: pass -DLIBRARY=<path to the library's folder>")
endif()
get_filename_component(library "${LIBRARY}" ABSOLUTE)
get_filename_component(name "${library}" NAME)

file(STRINGS "${library}/README.md" readme)
set(in_layers FALSE)
set(layer 0)
set(folders "")
foreach(line IN LISTS readme)
    if(line MATCHES "^## ")
        if(line STREQUAL "## Layers")
            set(in_layers TRUE)
        else()
            set(in_layers FALSE)
        endif()
    elseif(in_layers AND line MATCHES "^[0-9]+\\. ")
        math(EXPR layer "${layer} + 1")
        # The folders are the backticked words before the first colon or dash.
        string(REGEX REPLACE "(:| —).*" "" head "${line}")
        string(REGEX MATCHALL "`[a-z0-9_/]+`" named "${head}")
        foreach(folder IN LISTS named)
            string(REPLACE "`" "" folder "${folder}")
            list(APPEND folders "${folder}")
            set(layer_of_${folder} ${layer})
        endforeach()
    endif()
endforeach()
file(GLOB_RECURSE any_source "${library}/*.hpp" "${library}/*.cpp")
if(layer EQUAL 0 AND any_source)
    message(FATAL_ERROR "check-layers: ${library}/README.md has no numbered list under \"## Layers\"")
endif()

# The layer of a path relative to the library: that of the longest listed folder holding it.
function(layer_of path out)
    set(best "")
    set(best_length 0)
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        string(FIND "${path}" "${folder}/" at)
        if((at EQUAL 0 OR path STREQUAL "${folder}.hpp" OR path STREQUAL "${folder}.cpp")
           AND length GREATER best_length)
            set(best ${layer_of_${folder}})
            set(best_length ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${library}" "${library}/*.hpp" "${library}/*.cpp")
list(SORT sources)
set(problems "")
foreach(source IN LISTS sources)
    layer_of("${source}" from)
    if(from STREQUAL "")
        list(APPEND problems "${source}: its folder has no place in the layer order")
        continue()
    endif()
    file(STRINGS "${library}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"${name}/")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"${name}/([^\"]+)\".*" "\\1" target "${include}")
        layer_of("${target}" to)
        if(to STREQUAL "")
            list(APPEND problems "${source}: includes ${target}, whose folder has no place in the layer order")
        elseif(to GREATER from)
            list(APPEND problems "${source} (layer ${from}) includes ${target} (layer ${to}): an upward include")
        endif()
    endforeach()
endforeach()

if(problems)
    list(LENGTH problems count)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "check-layers: ${count} problem(s) in ${name}, against the order in ${library}/README.md:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "check-layers: ${count} files of ${name} include only their own layer or lower ones")
