// Sound that is encoded ahead of time, with no clock involved.
#pragma once

#include <span>
#include <string>
#include <vector>

// A stand-in for a voice: a buzz of wandering pitch and even loudness, with some breath in it.
std::vector<int16_t> VoiceLikeSound(double seconds);

// The packets that the client would send if its microphone heard this.
std::vector<std::string> Encode(std::span<const int16_t> sound);
