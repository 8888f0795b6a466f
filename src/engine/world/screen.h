#pragma once

// What is known of the screen, in pixels from its bottom left. The window keeps it current.
struct Screen {
    struct Area {
        bool operator==(const Area&) const = default;

        float x = 0, y = 0, width = 0, height = 0;
    };

    // What no notch or camera hole covers.
    static Area SafeArea() { return {0, 0, static_cast<float>(width), height - topInset}; }

    static inline int width = 1280;
    static inline int height = 720;
    static inline bool fullScreen = false;
    static inline float dpi = 96;  // 0 when unknown.
    static inline float topInset = 0;
    static inline int systemMemoryMegabytes = 8192;
};
