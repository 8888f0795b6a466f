#pragma once

#include <fstream>
#include <stdexcept>
#include <string>

// A figure of another process's memory from /proc/PID/status, such as "VmRSS" (resident now) or "VmHWM" (the most
// ever resident).
inline double MebibytesOf(long long processID, const std::string& figure) {
    std::ifstream status("/proc/" + std::to_string(processID) + "/status");
    for (std::string word; status >> word && word != figure + ':';) continue;
    double kibibytes = 0;
    if (!(status >> kibibytes)) throw std::runtime_error("the process is gone");
    return kibibytes / 1024;
}
