#pragma once

#include "engine/audio/clip.h"

// The five sounds of play, synthesised when first asked for.
struct PuzzleSounds {
    static const PuzzleSounds& Shared();

    Clip sound_deactivate_piece;  // cardboard set down on felt
    Clip sound_piece_placed;      // a piece pressed home in the picture
    Clip sound_snapped_outside;   // two loose pieces clicking together
    Clip sound_solved_1;          // a rising run while the finished picture fades in
    Clip sound_solved_2;          // the chord that answers it
};
