# interlock_library(NAME [LINK...]): a static library of everything in and below the current folder.
function(interlock_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# interlock_assets(TARGET PATTERN...): compiles files of assets/ into the target, where they are ":/assets/...".
function(interlock_assets target)
    list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/assets/)
    file(GLOB files CONFIGURE_DEPENDS ${ARGN})
    qt_add_resources(${target} ${target}_assets PREFIX / BASE ${PROJECT_SOURCE_DIR} FILES ${files})
endfunction()

# interlock_tests(NAME [LINK...] [BUSY PROCESSORS FILTER]...): a test program of the current folder's sources. Each
# case runs in its own process. The cases that a FILTER (a --gtest_filter pattern) picks keep that many processors busy
# with programs of their own, such as other apps, servers and encoders, so ctest runs that many fewer beside them.
function(interlock_tests name)
    set(links ${ARGN})
    set(busy)
    list(FIND links BUSY first)
    if(first GREATER -1)
        list(SUBLIST links ${first} -1 busy)
        list(SUBLIST links 0 ${first} links)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${links} GTest::gmock GTest::gtest_main)
    set(discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
    set(picked)
    while(busy)
        list(POP_FRONT busy keyword processors filter)
        gtest_discover_tests(${name} ${discovery} TEST_FILTER ${filter} PROPERTIES TIMEOUT 600 PROCESSORS ${processors})
        list(APPEND picked ${filter})
    endwhile()
    if(picked)
        list(JOIN picked ":" picked)
        gtest_discover_tests(${name} ${discovery} TEST_FILTER -${picked} PROPERTIES TIMEOUT 600)
    else()
        gtest_discover_tests(${name} ${discovery} PROPERTIES TIMEOUT 600)
    endif()
endfunction()

# What nearly every file of the application includes.
set(PRECOMPILED_HEADERS <QImage> <QProperty> <QQmlComponent> <QQmlEngine> <QQuickItem> <QQuickWindow> <algorithm>
                        <coroutine> <functional> <future> <glm/glm.hpp> <map> <memory> <optional> <set> <vector>)
