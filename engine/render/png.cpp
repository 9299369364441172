/*
 * Writes and reads PNG files through libpng's simplified API, with pixels held as tightly packed
 * RGBA bytes, four to a pixel. Both functions report failure by returning false; only writing logs
 * the reason.
 */
#include <png.h>

#include <cstring>

#include "engine/log/log.h"
#include "engine/render/render_system.h"

namespace eng::render {

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height) {
  // Widening before the multiplication keeps large sizes from overflowing int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    logError("screenshot '", path, "': no picture to write");
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 means rows without padding.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    logError("screenshot '", path, "' cannot be written: ", image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

bool readPng(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    png_image_free(&image);
    return false;
  }
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
  image.format = PNG_FORMAT_RGBA;
  rgba.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // Set on success only, though a failed decode has already resized `rgba`.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace eng::render
