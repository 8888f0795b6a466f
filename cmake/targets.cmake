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

# interlock_tests(NAME [LINK...]): a test program of the current folder's sources. Each case runs in its own process.
function(interlock_tests name)
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# What nearly every file of the application includes.
set(PRECOMPILED_HEADERS <QImage> <QProperty> <QQmlComponent> <QQmlEngine> <QQuickItem> <QQuickWindow> <algorithm>
                        <coroutine> <functional> <future> <glm/glm.hpp> <map> <memory> <optional> <set> <vector>)
