/*
 * Tests how the studio reads and writes pictures. Tga assembles an uncompressed TGA from a header
 * and raw pixel bytes, and the fixture's Load writes such bytes to its folder, opens the load
 * window, puts the path in it and loads. The tests check row order from the descriptor, refusal of
 * bad files while the earlier image stays, one-to-one drawing, saving as TGA, BMP or PNG by the
 * extension, ImageMagick reading the output, heights sampled from the image, canvas export and the
 * file lists of the load window.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "image/png.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

using test::ReadFile;
using test::WriteFile;

// A TGA file written by hand: header, then blue, green, red per pixel, row after row.
std::string Tga(uint8_t idLength, uint8_t type, int w, int h, uint8_t descriptor, const std::string& pixels,
                uint8_t bits = 24) {
  // 18 header bytes in the TGA layout: id length, colour-map type 0, image type, nine zero bytes
  // for colour-map spec and origin, width and height low byte first, bits per pixel, then the
  // descriptor.
  std::string out = {static_cast<char>(idLength),
                     0,
                     static_cast<char>(type),
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     0,
                     static_cast<char>(w & 0xff),
                     static_cast<char>(w >> 8),
                     static_cast<char>(h & 0xff),
                     static_cast<char>(h >> 8),
                     static_cast<char>(bits),
                     static_cast<char>(descriptor)};
  return out + pixels;
}

// Two rows of two pixels: file row 0 is red, red; file row 1 is blue, white.
const std::string kPixels = std::string("\x00\x00\xff\x00\x00\xff", 6) + std::string("\xff\x00\x00\xff\xff\xff", 6);

struct Images : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  // Every load goes through the load window as a user would: open it, set its path box, press
  // load.
  Status Load(const std::string& name, const std::string& bytes) {
    WriteFile(f.dir / name, bytes);
    s.openLoadImage();
    s.loadImage.Text1 = (f.dir / name).string();
    return s.loadInputImage();
  }
};

// Descriptor 0 means bottom-left origin, so file row 0 ends up at y = 1 and the image is turned.
TEST_F(Images, DescriptorZeroStoresTheBottomRowFirst) {
  ASSERT_TRUE(Load("a.tga", Tga(0, 2, 2, 2, 0, kPixels)).ok());
  EXPECT_EQ(s.messages.Text(), " This is a valid 24 bit TGA file... Mode 0 2   2 ");
  EXPECT_EQ(s.inputImage.at(0, 1), (Rgb{255, 0, 0}));  // file row 0 is the bottom row
  EXPECT_EQ(s.inputImage.at(0, 0), (Rgb{0, 0, 255}));
  // A loaded image enables the Z option, used in BrightnessLiftsAndEnlargesObjects.
  EXPECT_TRUE(s.options.ZCheckEnabled);
  // Descriptor 32 sets bit 5, the top-left origin, so rows keep their file order and no Mode line
  // is written.
  ASSERT_TRUE(Load("b.tga", Tga(0, 2, 2, 2, 32, kPixels)).ok());
  EXPECT_EQ(s.messages.Text(), " This is a valid 24 bit TGA file... 2   2 ");
  EXPECT_EQ(s.inputImage.at(0, 0), (Rgb{255, 0, 0}));  // top-left origin: not turned
}

TEST_F(Images, ThirtyTwoBitPicturesAreReadWithTheirRowOrder) {
  // The two rows of kPixels with an alpha byte after each pixel; descriptor 8 says 8 alpha
  // bits, bottom-left origin (bit 5 clear); 40 says the same with the top-left origin.
  std::string withAlpha;
  // Each 3-byte pixel gets an alpha byte of 0x80, giving 4 bytes a pixel.
  for (size_t i = 0; i < kPixels.size(); i += 3) withAlpha += kPixels.substr(i, 3) + "\x80";
  ASSERT_TRUE(Load("bottom.tga", Tga(0, 2, 2, 2, 8, withAlpha, 32)).ok());
  EXPECT_EQ(s.messages.Text(), " This is a valid 32 bit TGA file... 2   2 ");
  EXPECT_EQ(s.inputImage.at(0, 1), (Rgb{255, 0, 0}));
  EXPECT_EQ(s.inputImage.at(0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(s.inputImage.at(1, 0), (Rgb{255, 255, 255}));
  ASSERT_TRUE(Load("top.tga", Tga(0, 2, 2, 2, 40, withAlpha, 32)).ok());
  EXPECT_EQ(s.inputImage.at(0, 0), (Rgb{255, 0, 0}));
  EXPECT_EQ(s.inputImage.at(1, 1), (Rgb{255, 255, 255}));
  // A uniform grey picture gives one height everywhere.
  ASSERT_TRUE(Load("grey.tga", Tga(0, 2, 3, 3, 8, std::string(36, '\x40'), 32)).ok());
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) EXPECT_EQ(s.inputImage.at(column, row), (Rgb{64, 64, 64}));
  }
  // Other depths and right-to-left pictures are refused; the grey image stays.
  for (const auto& [name, bytes] :
       std::vector<std::pair<std::string, std::string>>{{"16.tga", Tga(0, 2, 2, 2, 0, std::string(8, '\0'), 16)},
                                                        {"mirror.tga", Tga(0, 2, 2, 2, 16, kPixels)},
                                                        {"short32.tga", Tga(0, 2, 2, 2, 8, kPixels, 32)}}) {
    EXPECT_FALSE(Load(name, bytes).ok()) << name;
    // The grey 3 by 3 image still answers at (2, 2), so a refused file left it untouched.
    EXPECT_EQ(s.inputImage.at(2, 2), (Rgb{64, 64, 64})) << name;
  }
}

TEST_F(Images, TheHandWrittenFileLoadsTurned) {
  s.openLoadImage();
  s.loadImage.Text1 = test::VeltrinData("tiny_bottom_up.tga").string();
  ASSERT_TRUE(s.loadInputImage().ok());
  // The data file stores rows bottom up, so its last row is y = 0.
  EXPECT_EQ(s.inputImage.at(0, 0), (Rgb{0, 0, 255}));  // the top row came last in the file
  EXPECT_EQ(s.inputImage.at(1, 0), (Rgb{255, 255, 255}));
  EXPECT_EQ(s.inputImage.at(0, 1), (Rgb{255, 0, 0}));
  EXPECT_EQ(s.inputImage.at(1, 1), (Rgb{0, 255, 0}));
}

// Each bad file must fail with the same note and leave the good 2 by 2 image, white at (1, 0).
TEST_F(Images, BadFilesAreRefusedAndTheImageStaysWhole) {
  ASSERT_TRUE(Load("good.tga", Tga(0, 2, 2, 2, 0, kPixels)).ok());
  const std::vector<std::pair<std::string, std::string>> bad = {
      {"short.tga", Tga(0, 2, 2, 2, 0, kPixels.substr(0, 7))},
      {"empty.tga", ""},
      {"huge.tga", Tga(0, 2, 65535, 65535, 0, kPixels)},
      {"picture.bmp", "BM" + std::string(60, '\0')},
      {"rle.tga", Tga(0, 10, 2, 2, 0, kPixels)},
      {"no-columns.tga", Tga(0, 2, 0, 512, 0, kPixels)},  // found by fuzzing: no pixels at all
      {"no-rows.tga", Tga(0, 2, 2, 0, 0, kPixels)},
  };
  for (const auto& [name, bytes] : bad) {
    Status st = Load(name, bytes);
    EXPECT_FALSE(st.ok()) << name;
    EXPECT_NE(st.error().find("The previous image is kept."), std::string::npos) << st.error();
    EXPECT_EQ(s.inputImage.width(), 2) << name;
    EXPECT_EQ(s.inputImage.at(1, 0), (Rgb{255, 255, 255})) << name;
  }
  // A missing file and a folder path are both refused.
  s.loadImage.Text1 = (f.dir / "nowhere.tga").string();
  EXPECT_FALSE(s.loadInputImage().ok());
  s.loadImage.Text1 = f.dir.path().string();
  EXPECT_FALSE(s.loadInputImage().ok());
}

TEST_F(Images, ShowImageDrawsItOneToOne) {
  // Before any load the surface must still equal the background.
  s.showInputImage();  // nothing loaded: nothing drawn
  EXPECT_EQ(s.surface.Visible(), DrawingSurface::Background());
  ASSERT_TRUE(Load("a.tga", Tga(0, 2, 2, 2, 0, kPixels)).ok());
  s.showInputImage();
  // The image's top row, blue, is drawn at y = 0 and the bottom row at y = 1, unscaled.
  EXPECT_EQ(s.surface.Visible().at(0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(s.surface.Visible().at(1, 1), (Rgb{255, 0, 0}));
}

// The output is 870 by 680 at 24 bits: 18 + 870 × 680 × 3 = 1774818 bytes. The header holds width
// 0x0366 = 870, height 0x02a8 = 680 and depth 0x18 = 24.
TEST_F(Images, OutputImageRoundTripsThroughTga) {
  s.openSaveImage();
  s.saveImage.Text1 = (f.dir / "out.tga").string();
  ASSERT_TRUE(s.saveOutputTga().ok());
  std::string black = ReadFile(f.dir / "out.tga");
  ASSERT_EQ(black.size(), 1774818u);
  EXPECT_EQ(black.substr(0, 18), std::string("\0\0\2\0\0\0\0\0\0\0\0\0\x66\x03\xa8\x02\x18\0", 18));
  EXPECT_EQ(black.find_first_not_of('\0', 18), std::string::npos);
  EXPECT_EQ(s.messages.LastLine(), " ...Done!");
  // After clearing, every pixel byte is 0xff, white.
  s.pressClear();
  ASSERT_TRUE(s.saveOutputTga().ok());
  std::string white = ReadFile(f.dir / "out.tga");
  EXPECT_EQ(white.find_first_not_of('\xff', 18), std::string::npos);
  // Read back as the input image.
  s.loadImage.Text1 = s.saveImage.Text1;
  // Reading the file back yields the same size and a white bottom-right pixel.
  ASSERT_TRUE(s.loadInputImage().ok());
  EXPECT_EQ(s.inputImage.width(), 870);
  EXPECT_EQ(s.inputImage.at(869, 679), (Rgb{255, 255, 255}));
}

// Rows of 870 pixels take 2610 bytes, padded to a multiple of 4: 2612, after the 54-byte header.
// Byte 54 is the first pixel's blue of the cleared, white image.
TEST_F(Images, SaveBmpWritesARealBitmapOrAPng) {
  s.openSaveImage();
  s.saveImage.Text1 = (f.dir / "out.jpg").string();
  EXPECT_FALSE(s.saveOutputBmp().ok());
  EXPECT_EQ(s.messages.LastLine(), " Wrong name or extension...");
  s.pressClear();
  s.saveImage.Text1 = (f.dir / "out.bmp").string();
  ASSERT_TRUE(s.saveOutputBmp().ok());
  EXPECT_EQ(s.messages.LastLine(), " Saving Output image with BMP format... ...Done!");
  const std::string bmp = ReadFile(f.dir / "out.bmp");
  EXPECT_EQ(bmp.size(), 54u + 2612 * 680);  // 870 pixels a row, padded to 2612 bytes
  EXPECT_EQ(static_cast<uint8_t>(bmp[54]), 255);
  // A name ending in .png gives a PNG of the same picture.
  s.saveImage.Text1 = (f.dir / "out.PNG").string();
  ASSERT_TRUE(s.saveOutputBmp().ok());
  EXPECT_EQ(s.messages.LastLine(), " Saving Output image with PNG format... ...Done!");
  Result<Raster> png = DecodePng(ReadFile(f.dir / "out.PNG"));
  ASSERT_TRUE(png.ok()) << png.error();
  EXPECT_EQ(png->width(), 870);
  EXPECT_EQ(png->height(), 680);
  EXPECT_EQ(png->at(0, 0), (Rgb{255, 255, 255}));  // cleared to white
  EXPECT_EQ(png->at(869, 679), (Rgb{255, 255, 255}));
}

TEST_F(Images, ImageMagickOpensTheWrittenPictures) {
  // The test is skipped where ImageMagick's identify cannot be found.
  if (std::system("command -v identify >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
  s.openSaveImage();
  s.saveImage.Text1 = (f.dir / "out.tga").string();
  ASSERT_TRUE(s.saveOutputTga().ok());
  s.saveImage.Text1 = (f.dir / "out.bmp").string();
  ASSERT_TRUE(s.saveOutputBmp().ok());
  ASSERT_TRUE(s.saveCanvas().ok());
  for (auto [file, size] : {std::pair{f.dir / "out.tga", "870x680"}, std::pair{f.dir / "out.bmp", "870x680"},
                            std::pair{s.home.Root() / "Canvas.bmp", "840x680"}}) {
    // identify prints the size between spaces, which grep looks for.
    std::string cmd = "identify " + file.string() + " 2>&1 | grep -q ' " + size + " '";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << file;
  }
}

TEST_F(Images, BrightnessLiftsAndEnlargesObjects) {
  // A white image: every sample inside it is 765 over the divisor.
  ASSERT_TRUE(Load("white.tga", Tga(0, 2, 500, 400, 32, std::string(500 * 400 * 3, '\xff'))).ok());
  s.openOptions();
  s.options.ZCheck = true;
  s.clickOptionsZCheck();
  s.options.CheckASize = true;
  ASSERT_TRUE(s.submitOptions().ok());
  EXPECT_TRUE(s.state.BitmapZBuffer && s.state.AffectZBuffer && s.state.AffectSize);
  auto height = [&](const Vec3& p, double divisor) {
    return SampleHeight(s.inputImage, s.view, s.state.ProjectionMode, p, divisor);
  };
  EXPECT_NEAR(height({0, 0, 0}, 11), 765.0 / 11, 1e-12);
  EXPECT_NEAR(height({0, 0, 0}, 10), 76.5, 1e-12);
  EXPECT_EQ(height({-585, 0, 0}, 11), 0);  // projects onto x = 0: the left edge gives 0
  EXPECT_EQ(height({1000, 0, 0}, 11), 0);  // outside the image
  s.pressViewAxis('Y');
  EXPECT_NEAR(height({0, 0, 0}, 11), 765.0 / 11, 1e-12);  // sampled as seen along Z
  EXPECT_EQ(s.view.ViewAxis, 'Y');
}

TEST_F(Images, TheCanvasIsExportedByItsNamesFormat) {
  s.surface.DrawLine(10, 10, 100, 50, Rgb{255, 0, 0});
  ASSERT_TRUE(s.exportCanvas(f.dir / "c.png").ok());
  Result<Raster> back = DecodePng(test::ReadFile(f.dir / "c.png"));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_TRUE(back.value() == s.surface.Visible());
  EXPECT_NE(s.messages.LastLine().find("The canvas was written to"), std::string::npos);
  EXPECT_FALSE(s.exportCanvas(f.dir / "c.jpg").ok());
  EXPECT_NE(s.messages.LastLine().find("does not end in .png or .bmp"), std::string::npos) << s.messages.LastLine();
  EXPECT_FALSE(std::filesystem::exists(f.dir / "c.jpg"));
}

// The canvas PNG as ImageMagick reads it, pixel for pixel: a fault shared by the program's
// own encoder and decoder (a swapped channel, a wrong row filter) cannot hide here.
TEST_F(Images, ImageMagickReadsTheCanvasPngAsTheCanvasShowsIt) {
  if (std::system("command -v stream >/dev/null 2>&1") != 0) {
    // Setting VELTRIN_REQUIRE_READERS turns the skip into a failure, so a missing reader cannot
    // pass quietly.
    if (std::getenv("VELTRIN_REQUIRE_READERS")) FAIL() << "ImageMagick's stream is missing";
    GTEST_SKIP() << "ImageMagick is not installed";
  }
  s.surface.DrawLine(10, 10, 100, 50, Rgb{255, 0, 0});
  s.surface.DrawLine(400, 600, 20, 300, Rgb{0, 200, 30});
  // The far corner of the 840 by 680 canvas, with three distinct channels, would show a swap or an
  // edge row lost.
  s.surface.SetPixel(839, 679, Rgb{1, 2, 250});
  ASSERT_TRUE(s.exportCanvas(f.dir / "c.png").ok());
  // stream writes the PNG's pixels as raw R, G, B bytes, row after row.
  const std::string command = "stream -map rgb -storage-type char " + (f.dir / "c.png").string() + " " +
                              (f.dir / "c.rgb").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string rgb = ReadFile(f.dir / "c.rgb");
  const Raster& canvas = s.surface.Visible();
  ASSERT_EQ(rgb.size(), size_t{3} * canvas.width() * canvas.height());
  size_t wrong = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const size_t at = 3 * (static_cast<size_t>(y) * canvas.width() + x);
      const Rgb read{static_cast<uint8_t>(rgb[at]), static_cast<uint8_t>(rgb[at + 1]), static_cast<uint8_t>(rgb[at + 2])};
      // Only the first difference is reported; wrong counts them all.
      if (!(read == canvas.at(x, y)) && wrong++ == 0) ADD_FAILURE() << "first difference at " << x << "," << y;
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// The Save Image window knows a picture by its extension in any case, and only by a real one.
TEST_F(Images, SaveImageTakesTheFormatFromTheExtensionInAnyCase) {
  s.openSaveImage();
  // A magic of nullptr marks a name that must be refused with no file written; the others must
  // start with the PNG signature or "BM".
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"a.Png", "\x89PNG"}, {"b.BMP", "BM"}, {"c.bmp", "BM"}, {"d.pNG", "\x89PNG"}, {"expng", nullptr},
      {"fxbmp", nullptr},   {"g.png.txt", nullptr},
  };
  for (const auto& [name, magic] : cases) {
    s.saveImage.Text1 = (f.dir / name).string();
    const Status saved = s.saveOutputBmp();
    EXPECT_EQ(saved.ok(), magic != nullptr) << name;
    if (magic) {
      // rfind at position 0 asks whether the file starts with the magic.
      EXPECT_EQ(ReadFile(f.dir / name).rfind(magic, 0), 0u) << name;
    } else {
      EXPECT_EQ(s.messages.LastLine(), " Wrong name or extension...") << name;
      EXPECT_FALSE(std::filesystem::exists(f.dir / name)) << name;
    }
  }
}

TEST_F(Images, LoadWindowListsFoldersAndImageFiles) {
  WriteFile(f.dir / "b.TGA", "x");
  WriteFile(f.dir / "a.bmp", "x");
  WriteFile(f.dir / "c.txt", "x");
  std::filesystem::create_directory(f.dir / "sub");
  s.openLoadImage();
  s.chooseImageFolder(s.loadImage, f.dir.path().string());
  // Only image extensions are listed, in any case, sorted by name; c.txt is left out.
  EXPECT_EQ(s.loadImage.Files, (std::vector<std::string>{"a.bmp", "b.TGA"}));
  EXPECT_EQ(s.loadImage.Folders, (std::vector<std::string>{"..", "home", "sub"}));
  // Choosing a folder also puts its path into the path box.
  EXPECT_EQ(s.loadImage.Text1, s.loadImage.Folder);
  s.chooseImageFile(s.loadImage, "b.TGA");
  EXPECT_EQ(s.loadImage.Text1, (f.dir / "b.TGA").string());
  s.chooseImageFolder(s.loadImage, "sub");
  EXPECT_TRUE(s.loadImage.Files.empty());
  // ".." leads back to the folder with the two pictures.
  s.chooseImageFolder(s.loadImage, "..");
  EXPECT_EQ(s.loadImage.Files.size(), 2u);
  // A folder that cannot be read is said; the lists keep ".." to go back up.
  s.chooseImageFolder(s.loadImage, (f.dir / "gone").string());
  EXPECT_EQ(s.loadImage.Folders, (std::vector<std::string>{".."}));
  EXPECT_NE(s.messages.LastLine().find(" Cannot read the folder "), std::string::npos) << s.messages.LastLine();
}

}  // namespace
}  // namespace veltrin
