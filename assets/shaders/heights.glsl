// Heights above the ground are stored in eight bits, finest near the ground.
uniform float groundLevel;
uniform float reliefHeight;

const float HALFWAY = 3.0;  // The height that is stored as one half, in relief heights.

float EncodeHeight(float z) {
    float height = max(z - groundLevel, 0.0);
    return height / (height + HALFWAY * reliefHeight);
}

float DecodeHeight(float code) { return groundLevel + HALFWAY * reliefHeight * code / max(1.0 - code, 0.004); }

// How far one stored height is above another, in relief heights while both are low. Rounding does not count.
float Rise(float lower, float upper) {
    float room = 1.0 - lower;
    return max(upper - lower - 0.004, 0.0) / max(room * room / (HALFWAY + room), 0.03);
}

// From 0 for what lies on the ground to 1 for what is carried above it, or stands as tall.
float Aloft(float z) { return clamp((z - groundLevel) / reliefHeight - 2.7, 0.0, 1.0); }
