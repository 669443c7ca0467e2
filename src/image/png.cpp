#include "image/png.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/text_file.h"

namespace veltrin {

static_assert(sizeof(Rgb) == 3, "a row of Rgb is a row of RGB bytes");

Result<std::string> EncodePng(const Raster& picture) {
  using R = Result<std::string>;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width());
  image.height = static_cast<png_uint_32>(picture.height());
  image.format = PNG_FORMAT_RGB;
  // Written once into a buffer of the largest size the picture can take (asking libpng for the
  // size first would compress the whole picture twice).
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.data(), 0, nullptr)) {
    return R::Fail(std::string("the PNG encoder refused the picture: ") + image.message);
  }
  out.resize(size);
  return out;
}

Result<std::string> EncodePictureFile(const Raster& picture, const std::filesystem::path& name) {
  const std::string extension = LowercaseExtension(name);
  if (extension == ".png") return EncodePng(picture);
  if (extension == ".bmp") {
    const std::vector<uint8_t> bmp = EncodeBmp(picture);
    return std::string(reinterpret_cast<const char*>(bmp.data()), bmp.size());
  }
  return Result<std::string>::Fail("the name " + name.filename().string() +
                                   " does not end in .png or .bmp, the formats a picture is written in");
}

Result<Raster> DecodePng(const std::string& bytes) {
  using R = Result<Raster>;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    return R::Fail(std::string("not a PNG file: ") + image.message);
  }
  if (uint64_t{image.width} * image.height > (uint64_t{1} << 26)) {
    png_image_free(&image);
    return R::Fail("the PNG picture is too large");
  }
  image.format = PNG_FORMAT_RGB;
  Raster picture(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, &picture.at(0, 0), 0, nullptr)) {
    png_image_free(&image);
    return R::Fail(std::string("a broken PNG file: ") + image.message);
  }
  return picture;
}

}  // namespace veltrin
