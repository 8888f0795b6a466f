#pragma once

class Frame {
public:
    // One frame of logic: the clocks advance, every active component is updated, then the tasks are resumed.
    static void Run(double seconds);

    // The frames a second that the window's loop aims for; 0 or less for no cap.
    static inline int targetRate = 60;
};
