# Draws every group again into a fresh folder, all groups at once, and compares each file
# with the build's own drawing of it: two runs of the generator must give the same bytes.
#
# cmake -DARTGEN=... -DREFERENCE=dir -DWORK=dir -DGROUPS=a,b,c -P CheckDeterminism.cmake

file (REMOVE_RECURSE "${WORK}")
file (MAKE_DIRECTORY "${WORK}")
string (REPLACE "," ";" groups "${GROUPS}")

set (commands)

foreach (group IN LISTS groups)
    list (APPEND commands COMMAND "${ARTGEN}" --out "${WORK}" --group "${group}")
endforeach()

# The commands of one execute_process run side by side.
execute_process (${commands} RESULTS_VARIABLE results OUTPUT_QUIET)

foreach (result IN LISTS results)
    if (NOT result EQUAL 0)
        message (FATAL_ERROR "artgen failed: ${results}")
    endif()
endforeach()

file (GLOB drawn RELATIVE "${WORK}" "${WORK}/*.png" "${WORK}/*.psd" "${WORK}/*.txt")
list (LENGTH drawn count)

if (count EQUAL 0)
    message (FATAL_ERROR "artgen drew nothing")
endif()

set (different)

foreach (name IN LISTS drawn)
    file (SHA256 "${WORK}/${name}" second)

    if (EXISTS "${REFERENCE}/${name}")
        file (SHA256 "${REFERENCE}/${name}" first)
    else()
        set (first "missing")
    endif()

    if (NOT first STREQUAL second)
        list (APPEND different "${name}")
    endif()
endforeach()

if (different)
    message (FATAL_ERROR "These files differ between two runs of artgen: ${different}")
endif()

message (STATUS "${count} files drawn twice, byte for byte the same")
file (REMOVE_RECURSE "${WORK}")
