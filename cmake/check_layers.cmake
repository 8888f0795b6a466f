# cmake -DSOURCE_DIR=src -P check_layers.cmake: fails when a file includes a folder that its layer may not use.
# Linking catches a call that points the wrong way, but not a header that needs nothing linked, so this reads them.

set(application "board engine/audio engine/core engine/platform engine/render engine/widgets engine/world wire \
voice_wire app net ui play pages social music")
set(layers
    "wire: wire"
    "voice_wire: voice_wire"
    "engine/core: engine/core wire"
    "engine/world: engine/world engine/core wire"
    "engine/render: engine/render engine/world engine/core wire"
    "engine/widgets: engine/widgets engine/core wire"
    "engine/platform: engine/platform engine/world engine/core wire"
    "engine/audio: engine/audio engine/core voice_wire wire"
    "board: board engine/world engine/core wire"
    "server: server voice_wire wire")
foreach(folder app net ui play pages social music)
    list(APPEND layers "${folder}: ${application}")
endforeach()

set(faults "")
foreach(layer IN LISTS layers)
    if(NOT layer MATCHES "^([^:]+): (.*)$")
        message(FATAL_ERROR "Not a layer: ${layer}")
    endif()
    set(folder ${CMAKE_MATCH_1})
    string(REPLACE " " ";" allowed "${CMAKE_MATCH_2}")
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${file} includes REGEX "^#include \"[^\"]+/")
        foreach(line IN LISTS includes)
            string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
            set(included ${CMAKE_MATCH_1})
            set(permitted FALSE)
            foreach(target IN LISTS allowed)
                string(FIND "${included}" "${target}/" at)
                if(at EQUAL 0)
                    set(permitted TRUE)
                endif()
            endforeach()
            if(NOT permitted)
                file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
                string(APPEND faults "\n  ${name} includes ${included}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "These includes point against the layers:${faults}")
endif()
