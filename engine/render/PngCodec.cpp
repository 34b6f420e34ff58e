/*
 * Reads and writes PNG files through libpng's simplified API, as four bytes per pixel. ReadPng
 * loads the whole file under a size cap, checks the header's dimensions before allocating, then
 * decodes; WritePng hands the pixels straight to libpng. Both return false and set error on
 * failure.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <optional>

#include "engine/files/SafeFile.h"

namespace engine {

namespace {
// An image of kMaxPngSide squared, stored without compression, fits well within this.
constexpr size_t kMaxPngFileBytes = size_t{256} << 20;
}  // namespace

bool ReadPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
             std::string& error) {
    // Read whole first: a named pipe or a device at the path must not stop or flood the load.
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = SafeFile::Read(path, kMaxPngFileBytes, &why);
    if (!bytes) {
        error = why;
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) {
        error = "'" + path + "' is not a readable PNG: " + image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide || image.height > kMaxPngSide) {
        // A successful begin leaves decoder state in image, so returning before the finishing read
        // must free it.
        png_image_free(&image);
        error = "'" + path + "' has an unsupported size";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // Sized from the checked header: a 64 x 32 image takes 8192 bytes.
    rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        error = "'" + path + "': " + image.message;
        png_image_free(&image);
        return false;
    }
    // Set only on success, whereas a failed decode may already have replaced rgba.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 means tightly packed rows, so rgba must hold width * height * 4 bytes.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, 0, nullptr)) {
        error = "cannot write '" + path + "': " + image.message;
        return false;
    }
    return true;
}

}  // namespace engine
