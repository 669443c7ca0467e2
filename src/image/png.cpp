/*
 * Turns a Raster into PNG bytes in one of two ways: libpng's simplified API, or a write struct
 * with no filters and compression level 1 for speed. It can also pick PNG or BMP by the file's
 * extension. Decoding reads PNG bytes back into an RGB Raster through the simplified API. Every
 * path treats the raster's pixels as packed 3-byte RGB rows, which the static_assert guarantees.
 */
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
  // Row stride 0 tells libpng the rows are packed at width x 3 bytes. size comes back as the real
  // length, to which the buffer is then cut.
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.data(), 0, nullptr)) {
    return R::Fail(std::string("the PNG encoder refused the picture: ") + image.message);
  }
  out.resize(size);
  return out;
}

namespace {
void AppendPngBytes(png_structp png, png_bytep data, png_size_t size) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void FlushNothing(png_structp) {}
}  // namespace

Result<std::string> EncodePngQuickly(const Raster& picture) {
  // libpng reports errors by longjmp back here: nothing constructed after setjmp needs a
  // destructor.
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return Result<std::string>::Fail("the PNG encoder could not start");
  }
  // A libpng error jumps back here after setjmp, and the struct is destroyed before failing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return Result<std::string>::Fail("the PNG encoder failed");
  }
  // Bytes are appended to out, and flushing has nothing to do for a string.
  png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < picture.height(); ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(picture.data() + static_cast<size_t>(y) * picture.width()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

Result<std::string> EncodePictureFile(const Raster& picture, const std::filesystem::path& name) {
  // The extension is lowercased, so ".PNG" and ".Bmp" are matched too.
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
  // This is checked before any allocation. The cap of 2^26 = 67108864 pixels is about 192 MiB of
  // RGB.
  if (uint64_t{image.width} * image.height > (uint64_t{1} << 26)) {
    png_image_free(&image);
    return R::Fail("the PNG picture is too large");
  }
  // The format is set after the header is read, so libpng delivers 8-bit RGB whatever the file
  // stores.
  image.format = PNG_FORMAT_RGB;
  Raster picture(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, &picture.at(0, 0), 0, nullptr)) {
    png_image_free(&image);
    return R::Fail(std::string("a broken PNG file: ") + image.message);
  }
  return picture;
}

}  // namespace veltrin
