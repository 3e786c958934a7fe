# Compiles a target's C++ files in batches: each batch is one generated file that includes its
# sources, so the headers, templates and inline functions they share are compiled once per batch
# instead of once per file. The generated files name their sources by paths relative to
# themselves, so a compiler cache keyed on the checkout's root serves every clone alike.
# Files with compile definitions of their own are compiled alone.
# A batch is one translation unit, so what one file declares is seen by the files after it, and
# which files share a batch changes as files are added. A test file therefore keeps its local
# names in a namespace named after the file (`namespace veldrin::test::device_profile_coding_tests
# { namespace {` in DeviceProfileCodingTests.cpp). A library file's local helpers serve member
# functions defined in the library's own namespace, so there they need names that no other file
# of the library gives a helper of its own. -DVELDRIN_UNITY_BATCH=1000 compiles each target as a
# single batch, which shows every clash at once.
option(VELDRIN_UNITY "Compile the large targets in batches of files" ON)
set(VELDRIN_UNITY_BATCH 8 CACHE STRING "Files per batch of a batched target")

function(veldrin_compile_in_batches target)
    if(NOT VELDRIN_UNITY)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(batched)
    foreach(source IN LISTS sources)
        get_source_file_property(own_definitions ${source} COMPILE_DEFINITIONS)
        if(source MATCHES "\\.cpp$" AND NOT own_definitions)
            list(APPEND batched ${source})
        endif()
    endforeach()
    list(SORT batched)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/batches/${target})
    set(index 0)
    set(count 0)
    set(content "")
    set(generated)
    list(LENGTH batched total)
    foreach(source IN LISTS batched)
        file(RELATIVE_PATH relative ${folder} ${source})
        string(APPEND content "#include \"${relative}\"\n")
        math(EXPR count "${count} + 1")
        list(LENGTH generated done_batches)
        math(EXPR remaining "${total} - ${done_batches} * ${VELDRIN_UNITY_BATCH} - ${count}")
        if(count EQUAL VELDRIN_UNITY_BATCH OR remaining EQUAL 0)
            set(batch_file ${folder}/batch_${index}.cpp)
            file(CONFIGURE OUTPUT ${batch_file} CONTENT "${content}" @ONLY)
            list(APPEND generated ${batch_file})
            math(EXPR index "${index} + 1")
            set(count 0)
            set(content "")
        endif()
    endforeach()
    if(batched)
        set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
        target_sources(${target} PRIVATE ${generated})
    endif()
endfunction()
