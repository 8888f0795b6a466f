// Puts the fuzzer in a network of its own, with nothing but its own loopback: a fuzzed reply or event may name any
// address for the app to reach, and none of them must be reached.
#pragma once

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline void EnterOwnNetwork() {
    const auto bringUpLoopback = [] {
        const int probe = socket(AF_INET, SOCK_DGRAM, 0);
        if (probe < 0) return false;
        ifreq loopback{};
        std::strcpy(loopback.ifr_name, "lo");
        bool up = ioctl(probe, SIOCGIFFLAGS, &loopback) == 0;
        loopback.ifr_flags |= IFF_UP | IFF_RUNNING;
        up = up && ioctl(probe, SIOCSIFFLAGS, &loopback) == 0;
        close(probe);
        return up;
    };
    if (unshare(CLONE_NEWNET) == 0 && bringUpLoopback()) return;
    std::fprintf(stderr, "Cannot make a network of its own (%s); run it as root.\n", std::strerror(errno));
    std::exit(1);
}
