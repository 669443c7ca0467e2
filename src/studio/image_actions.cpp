// The Load Image and Save Image windows, and "Show Image".

#include <algorithm>
#include <system_error>

#include "common/number_text.h"
#include "common/text_file.h"
#include "image/png.h"
#include "studio/studio.h"

namespace veltrin {

namespace {

// The lowercased extension must equal one pattern exactly, so a pattern matches only when written
// in the same form that LowercaseExtension returns.
bool Matches(const std::string& name, const std::vector<std::string>& patterns) {
  return std::ranges::find(patterns, LowercaseExtension(name)) != patterns.end();
}

std::string Join(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

}  // namespace

// Rebuilds both lists from w.Folder: ".." first, then the subfolders in sorted order, and
// separately the sorted files whose extension is in w.Patterns.
void Studio::refreshImageWindow(ImageWindow& w) {
  w.Folders = {".."};
  w.Files.clear();
  std::error_code ec;
  std::vector<std::string> folders;
  // The error_code overload makes an unreadable folder end the loop with ec set instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(w.Folder, ec)) {
    std::error_code typeError;
    const std::string name = entry.path().filename().string();
    // When the entry's type cannot be read, is_directory returns false and the entry is tested as
    // a file by its extension.
    if (entry.is_directory(typeError)) {
      folders.push_back(name);
    } else if (Matches(name, w.Patterns)) {
      w.Files.push_back(name);
    }
  }
  if (ec) {
    // The lists stay with ".." alone, so the user can go back up.
    messages.BreakLine();
    messages.PrintLine(" Cannot read the folder " + w.Folder + ": " + ec.message() + ".");
  }
  // The subfolders are sorted on their own and appended after "..", so ".." always stays at the
  // top of the list.
  std::sort(folders.begin(), folders.end());
  std::sort(w.Files.begin(), w.Files.end());
  w.Folders.insert(w.Folders.end(), folders.begin(), folders.end());
}

namespace {
// Each call brings the window up, but only the first one fills it: it starts in the home root and
// preselects the first listed file, overwriting the folder that chooseImageFolder put into Text1.
void OpenImageWindow(Studio& s, ImageWindow& w) {
  s.bringUp(w);
  if (w.Opened) return;
  w.Opened = true;
  s.chooseImageFolder(w, s.home.Root().string());
  if (!w.Files.empty()) w.Text1 = Join(w.Folder, w.Files.front());
}
}  // namespace

void Studio::openLoadImage() {
  OpenImageWindow(*this, loadImage);
}
void Studio::openSaveImage() {
  OpenImageWindow(*this, saveImage);
}

// ".." moves to the parent of the current folder, a relative name is joined to the current folder,
// and an absolute path is used as given. When weakly_canonical fails, the path is kept
// unnormalised. Text1 ends up holding the folder, so any previously chosen file is dropped.
void Studio::chooseImageFolder(ImageWindow& w, const std::string& folder) {
  std::filesystem::path next = folder;
  if (folder == "..")
    next = std::filesystem::path(w.Folder).parent_path();
  else if (next.is_relative() && !w.Folder.empty())
    next = std::filesystem::path(w.Folder) / folder;
  std::error_code ec;
  std::filesystem::path normal = std::filesystem::weakly_canonical(next, ec);
  w.Folder = (ec ? next : normal).string();
  refreshImageWindow(w);
  w.Text1 = w.Folder;
}

void Studio::chooseImageFile(ImageWindow& w, const std::string& file) {
  w.Text1 = Join(w.Folder, file);
}

// The read is capped at 18 bytes plus three per pixel of kMaxInputPixels plus 1 MiB. inputImage is
// replaced only after both the read and the decode succeed, so any failure leaves the previous
// image and its path in place.
Status Studio::loadInputImage() {
  settleWait();
  messages.Clear();
  const std::string& path = loadImage.Text1;
  auto cannot = [&](const std::string& why) {
    return refuse(Strip::Cleared, " Cannot load " + path + ": " + why + ". The previous image is kept.");
  };
  auto bytes = ReadBytes(path, 18 + kMaxInputPixels * 3 + (size_t{1} << 20));
  if (!bytes.ok()) return cannot(bytes.error());
  auto image = TgaDecoder::Decode(*bytes);
  if (!image.ok()) return cannot(image.error());
  inputImage = std::move(*image);
  inputImagePath_ = path;
  messages.Print(inputImage.header().bitsPerPixel == 32 ? " This is a valid 32 bit TGA file..."
                                                        : " This is a valid 24 bit TGA file...");
  if (inputImage.header().descriptor == 0) messages.Print(" Mode 0");
  messages.Print(PrintedNumber(inputImage.width()) + " " + PrintedNumber(inputImage.height()));
  messages.EndLine();
  // Loading an image is what enables the Options window's Z-buffer box; until then setImageOptions
  // refuses a Z-buffer request.
  ensureOptionsCreated();
  options.ZCheckEnabled = true;
  return {};
}

Status Studio::saveOutputTga() {
  settleWait();
  Status s = reportWrite(WriteFileAtomically(saveImage.Text1, EncodeOutputTga(outputImage)), saveImage.Text1,
                         "TGA picture of the output image");
  if (s.ok()) messages.PrintLine(" ...Done!");
  return s;
}

namespace {
// The part of the output image the pictures hold.
Raster UsedColumns(const OutputImage& image) {
  // Copies only the first kUsedColumns columns of every row; the BMP and PNG pictures are written
  // from this copy.
  Raster used(OutputImage::kUsedColumns, OutputImage::kRows);
  for (int y = 0; y < OutputImage::kRows; ++y) {
    for (int x = 0; x < OutputImage::kUsedColumns; ++x) used.at(x, y) = image.Pixels().at(x, y);
  }
  return used;
}
}  // namespace

Status Studio::saveOutputBmp() {
  settleWait();
  const std::string& path = saveImage.Text1;
  // The extension is compared in lowercase, so "x.PNG" goes to the PNG writer and "x.BMP" is saved
  // as a BMP.
  const std::string ext = LowercaseExtension(path);
  if (ext == ".png") return saveOutputPng();
  if (ext != ".bmp") {
    messages.PrintLine(" Wrong name or extension...");
    return Status::Fail(messages.LastLine());
  }
  messages.Print(" Saving Output image with BMP format...");
  std::vector<uint8_t> bmp = EncodeBmp(UsedColumns(outputImage));
  Status s =
      reportWrite(WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bmp.data()), bmp.size())),
                  path, "BMP picture of the output image");
  if (s.ok()) messages.PrintLine(" ...Done!");
  return s;
}

Status Studio::saveOutputPng() {
  settleWait();
  const std::string& path = saveImage.Text1;
  messages.Print(" Saving Output image with PNG format...");
  Result<std::string> png = EncodePng(UsedColumns(outputImage));
  // A failed encode becomes a failed Status, so reportWrite reports encode and write failures in
  // the same way.
  Status written = png.ok() ? WriteFileAtomically(path, png.value())
                            : Status::Fail("Cannot write " + path + ": " + png.error() + ".");
  Status s = reportWrite(written, path, "PNG picture of the output image");
  if (s.ok()) messages.PrintLine(" ...Done!");
  return s;
}

void Studio::showInputImage() {
  settleWait();
  // Copies the input image to the surface pixel for pixel, with its top left corner at the surface
  // origin.
  for (int row = 0; row < inputImage.height(); ++row) {
    for (int column = 0; column < inputImage.width(); ++column)
      surface.SetPixel(column, row, inputImage.at(column, row));
  }
}

}  // namespace veltrin
