#pragma once
// PNG pictures, through libpng: the canvas written as a file other programs open everywhere.

#include <filesystem>
#include <string>

#include "common/raster.h"
#include "common/result.h"

namespace veltrin {

// The bytes of an 8-bit RGB PNG file of a picture.
Result<std::string> EncodePng(const Raster& picture);

// The same, some five times faster and a little larger: no row filters, the quickest
// compression. For big pictures made in bulk (a sweep's sheet of every variant).
Result<std::string> EncodePngQuickly(const Raster& picture);

// The bytes of a picture file in the format its name asks for: ".png" or ".bmp", in any case.
Result<std::string> EncodePictureFile(const Raster& picture, const std::filesystem::path& name);

// Reads an 8-bit RGB PNG back into a picture (for checks of what was written).
Result<Raster> DecodePng(const std::string& bytes);

}  // namespace veltrin
