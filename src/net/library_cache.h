// The library is the largest part of the bootstrap's reply, so the service sends it only when our copy is out of date.
#pragma once

#include "wire/json.h"

class LibraryCache {
public:
    // 0 when there is no copy to be trusted.
    static int Version();
    // The reply's puzzles, which then replace the copy, or else those of the copy. Missing if neither can be had.
    static Json Resolve(const Json& bootstrapReply);
};
