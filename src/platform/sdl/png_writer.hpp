#pragma once
// A small PNG writer for screenshots: RGBA8 rows in uncompressed deflate blocks,
// so no compression library is needed. Files are larger than a real encoder's but
// any PNG reader opens them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hg::sdl {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

// `rgba` holds height rows of width * 4 bytes, top row first.
std::vector<std::uint8_t> encodePng(int width, int height, const std::uint8_t* rgba);
// False when the file cannot be written; `error` says why.
bool writePng(const std::string& path, int width, int height, const std::uint8_t* rgba, std::string& error);

}  // namespace hg::sdl
