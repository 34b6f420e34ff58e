#pragma once
// PNG files to and from 8-bit RGBA pixels (rows top to bottom), through libpng.
//
//   std::vector<uint8_t> rgba; int w, h; std::string error;
//   if (!ReadPng("assets/sprites/hero.png", rgba, w, h, error)) Log::Error(error);
//   WritePng("shot.png", rgba.data(), w, h, error);
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Images larger than this on a side are refused (a damaged or hostile header cannot make us allocate GBs).
inline constexpr int kMaxPngSide = 16384;

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string& error);
bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);

}  // namespace engine
