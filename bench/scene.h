#pragma once

#include <map>
#include <string>

#include "wire/json_writer.h"

// A measurement that interlock-bench runs by name. Each source file defines one as a constant.
struct BenchScene {
    using Run = JsonObject (*)();

    BenchScene(const char* name, Run run) { All()[name] = run; }

    static std::map<std::string, Run>& All() {
        static std::map<std::string, Run> scenes;
        return scenes;
    }
};
