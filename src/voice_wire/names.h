// What accounts and channels are called, and where the relay is found.
#pragma once

#include <string>

// Under the service's base URL: {"port": N}, the relay's UDP port on the same host.
inline constexpr char VOICE_ENDPOINT[] = "voice.json";

inline std::string VoiceAccountPrefix(int segment) { return "seg" + std::to_string(segment) + "-user"; }

inline std::string VoiceAccountName(int segment, int userID) {
    return VoiceAccountPrefix(segment) + std::to_string(userID);
}

inline std::string PuzzleChannelName(int segment, int instanceID) {
    return "channel-" + std::to_string(segment) + "-" + std::to_string(instanceID);
}

inline std::string WorkshopChannelName(int segment, int workshopID) {
    return "channel-workshop-" + std::to_string(segment) + "-" + std::to_string(workshopID);
}
