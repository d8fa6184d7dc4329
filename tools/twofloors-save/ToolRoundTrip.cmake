# Run with -DTOOL=<twofloors-save> -DWORK=<scratch dir>: encodes one value of
# every kind, dumps it back and compares, then checks the failure statuses.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(expect_status want)
    execute_process(COMMAND "${TOOL}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL want)
        message(FATAL_ERROR "twofloors-save ${ARGN}: status ${status}, expected ${want}\n${out}${err}")
    endif()
    set(last_out "${out}" PARENT_SCOPE)
    set(last_err "${err}" PARENT_SCOPE)
endfunction()

function(round_trip key json)
    set(file "${WORK}/${key}.txt")
    expect_status(0 encode "${key}" "${json}" "${file}")
    expect_status(0 dump "${file}")
    string(STRIP "${last_out}" dumped)
    if(NOT dumped STREQUAL json)
        message(FATAL_ERROR "${key}: dumped\n  ${dumped}\nexpected\n  ${json}")
    endif()
endfunction()

round_trip(savedTimesEnd "3")
round_trip(savedEndings "{\"list\":[4,1,7]}")
round_trip(settingsData "{\"list\":[400,300,2,99,20,15,6]}")
round_trip(savedata "{\"endings\":[],\"charas\":[\"ro_m\",\"va_s\"],\"time\":9999,\"hasBook\":false}")
round_trip(rankingListData "{\"list\":[{\"playerID\":\"小明\",\"charaNum\":3,\"costTime\":120,\"worldTime\":\"12:05　05/20\",\"hasBook\":true},{\"playerID\":\"b\",\"charaNum\":0,\"costTime\":99,\"worldTime\":\"\",\"hasBook\":false}]}")

# The counter file is the well-known 54 bytes; the settings file 476.
file(SIZE "${WORK}/savedTimesEnd.txt" size)
if(NOT size EQUAL 54)
    message(FATAL_ERROR "savedTimesEnd.txt is ${size} bytes, expected 54")
endif()
file(SIZE "${WORK}/settingsData.txt" size)
if(NOT size EQUAL 476)
    message(FATAL_ERROR "settingsData.txt is ${size} bytes, expected 476")
endif()

# Unreadable files and bad JSON: status 1 with a reason.
file(WRITE "${WORK}/garbage.txt" "not a save file")
expect_status(1 dump "${WORK}/garbage.txt")
if(last_err STREQUAL "")
    message(FATAL_ERROR "dump of a bad file said nothing")
endif()
expect_status(1 dump "${WORK}/missing.txt")
expect_status(1 encode savedata "{\"endings\":[]" "${WORK}/x.txt")
expect_status(1 encode savedata "{\"endings\":[],\"charas\":[1],\"time\":1,\"hasBook\":false}" "${WORK}/x.txt")
expect_status(1 encode savedTimesEnd "4294967296" "${WORK}/x.txt")
expect_status(1 encode savedEndings "{\"list\":[1],\"extra\":0}" "${WORK}/x.txt")

# Command-line mistakes: status 2.
expect_status(2)
expect_status(2 dump)
expect_status(2 encode nosuchkey "1" "${WORK}/x.txt")
