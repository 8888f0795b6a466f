// Pictures are decoded and encoded afresh before they are stored, so that the server hands out only JPEG files of
// its own making: upright, of bounded size, and without the place and time that a camera writes into them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Below the data directory, and below the base URL.
inline constexpr std::string_view IMAGES_DIRECTORY = "images";
inline constexpr std::string_view THUMBNAILS_DIRECTORY = "thumbnails";
inline constexpr std::string_view LOBBY_DIRECTORY = "lobby";

struct Picture {
    int width = 0;
    int height = 0;
    std::string image;
    std::string thumbnail;
};

// Gives nothing for what is no PNG or JPEG file, declares more than maxPixels, or has more scans than a camera writes.
// Of a PNG file only the chunks that make its pixels are decoded.
std::optional<Picture> PreparePicture(std::string_view file, int64_t maxPixels);

// The scans that a decoder meets in a JPEG file before the end of its picture; 0 for what is no JPEG file.
size_t CountJpegScans(std::string_view file);

// A PNG file with only the chunks that make its pixels, or nothing when it holds no others or is no PNG file; empty
// when its chunks are broken.
std::optional<std::string> PngWithoutExtras(std::string_view file);

void SavePuzzlePicture(const std::filesystem::path& dataDirectory, int puzzleID, const Picture& picture);
void DeletePuzzlePicture(const std::filesystem::path& dataDirectory, int puzzleID);

}  // namespace server
