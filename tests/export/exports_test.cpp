/*
 * Runs walks through the shared walk fixture and checks what the exports write: POV-Ray scenes and
 * MaxScript files against golden copies, the STL cube file, the cell exports and the saved canvas,
 * and how failed writes are reported. Each test sets object kinds and export switches on the
 * fixture's studio, walks an axiom, then reads the files back from under the studio's home. The
 * last three tests hand the written files to admesh and POV-Ray when those programs are installed,
 * and skip when they are not.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "common/number_text.h"
#include "walk_fixture.h"

namespace veltrin {
namespace {

using test::CompareWithGolden;
using test::Have;
using test::ReadFile;

// Readers for the two places outside Pov exports land: a MaxScript name gets ".ms" appended under
// the home's script folder, and any other file is read by its plain name from the home's root.
struct Exports : test::WalkFixture {
  std::string Max(const std::string& name) { return ReadFile(s.home.MaxScripts() / (name + ".ms")); }
  std::string Home(const std::string& name) { return ReadFile(s.home.Root() / name); }
};

TEST_F(Exports, PovSceneWithBlobsSpheresCubesAndLadders) {
  Kinds(6, 1, 11, 16);
  PovOn("scene");
  Walk("abgp");
  EXPECT_EQ(CompareWithGolden(Pov("scene"), "walk_blob_sphere_cube_ladder.pov"), "");
}

TEST_F(Exports, PovSceneWithLeavesAndLines) {
  Kinds(24, 25, 0, 0);
  PovOn("leaf");
  Walk("YT>ab");
  EXPECT_EQ(CompareWithGolden(Pov("leaf"), "walk_leaf_line3d.pov"), "");
}

TEST_F(Exports, MaxScriptWithSpheresMeshesLaddersAndBoxes) {
  Kinds(2, 12, 18, 21);
  // The name and flag are set first and the click handler is run after them, as a user's click
  // would be; the Max reader then opens "max.ms".
  s.grammar.ExportNameText = "max";
  s.grammar.Check2 = true;
  s.clickCheck2();
  Walk("abgp");
  EXPECT_EQ(CompareWithGolden(Max("max"), "walk_sphere_mesh_ladder_box.ms"), "");
}

// Clicking one switch on clears the other, and clicking it off leaves the other off too. Flags set
// together without a click do reach the walk, and then only the POV-Ray file is written.
TEST_F(Exports, TheTwoExportSwitchesStayExclusive) {
  s.grammar.Check2 = true;
  s.clickCheck2();
  s.grammar.Check1 = true;
  s.clickCheck1();
  EXPECT_FALSE(s.grammar.Check2);
  s.grammar.Check1 = false;
  s.clickCheck1();
  EXPECT_FALSE(s.grammar.Check2);
  // Both set by hand: POV-Ray wins.
  s.grammar.Check1 = s.grammar.Check2 = true;
  Walk("a");
  EXPECT_NE(Pov("default.POV"), "");
  EXPECT_FALSE(std::filesystem::exists(s.home.MaxScripts() / "default.ms.ms"));
}

TEST_F(Exports, WhatEachKindWrites) {
  PovOn("k");
  Kinds(0, 0, 0, 0);
  Walk("abgpc");
  EXPECT_EQ(Pov("k"), "#include \"Mylib2.Inc\"\r\n");  // lines write nothing
  const std::string stl = Home("PruebaSTL.STL");
  // The STL count worked out: two lines for the solid's header and footer, then five objects for
  // "abgpc", each a cube of twelve facets at seven lines per facet, 12 * 7 = 84.
  EXPECT_EQ(std::count(stl.begin(), stl.end(), '\n'), 2 + 5 * 84);  // still one cube per object
  Kinds(19, 20, 99, -3);                                            // Ladder4, Ladder5 and kinds outside the list
  Walk("abgp");
  EXPECT_EQ(Pov("k"), "#include \"Mylib2.Inc\"\r\n");
  Kinds(1, 1, 6, 1);  // only g is a blob kind: header and footer all the same
  Walk("a");
  EXPECT_NE(Pov("k").find("blob\r\n{\r\n  threshold 50\r\n  finish {phong 1}\r\n}\r\n"), std::string::npos);
}

TEST_F(Exports, EveryDrawnObjectAddsOneStlCube) {
  Walk("a");
  EXPECT_EQ(CompareWithGolden(Home("PruebaSTL.STL"), "walk_a.stl"), "");
  Kinds(0, 0, 0, 99);
  Walk("abcdepgFf");
  const std::string stl = Home("PruebaSTL.STL");
  size_t facets = 0;
  for (size_t at = stl.find("facet normal"); at != std::string::npos; at = stl.find("facet normal", at + 1)) ++facets;
  EXPECT_EQ(facets, 7u * 12);  // every object symbol but F, whatever its kind
}

// Text2 and Text4 are the drawing range's FROM and TO. All ten objects are recorded, but only 5
// and 6 reach the scene. Objects step 50 along x, object k at 50 (k + 1), so 250 and 400 are the
// excluded neighbours 4 and 7.
TEST_F(Exports, ObjectsOutsideTheRangeAreRecordedButNotDrawn) {
  PovOn("range");
  Kinds(1, 1, 1, 1);
  s.grammar.TextAxioma = std::string(10, 'a');
  s.launchSystem();
  s.display.Text2 = "5";
  s.display.Text4 = "6";
  ASSERT_TRUE(s.pressDeterministic().ok());
  EXPECT_EQ(RecordedCells(s.state), 10u);
  const std::string pov = Pov("range");
  EXPECT_NE(pov.find("<300,0,0>"), std::string::npos);  // objects 5 and 6
  EXPECT_NE(pov.find("<350,0,0>"), std::string::npos);
  EXPECT_EQ(pov.find("<250,0,0>"), std::string::npos);
  EXPECT_EQ(pov.find("<400,0,0>"), std::string::npos);
}

TEST_F(Exports, AllDrawsObjectsZeroToTenThousand) {
  PovOn("all");
  Kinds(1, 1, 1, 1);
  Walk(std::string(10003, 'a'));
  const std::string pov = Pov("all");
  size_t spheres = 0;
  // Each match is counted once by restarting the search one past it; "sphere\r\n" also matches the
  // indented form inside a blob.
  for (size_t at = pov.find("sphere\r\n"); at != std::string::npos; at = pov.find("sphere\r\n", at + 1)) ++spheres;
  EXPECT_EQ(spheres, 10001u);  // objects 0 to 10000: the 10002nd on is recorded, not drawn
  EXPECT_EQ(RecordedCells(s.state), 10003u);
}

TEST_F(Exports, CellExportsOfTheLastWalk) {
  Walk("aFa");
  // The cell exports read the cells of the last walk, so the size set here after the walk still
  // shapes the cubes in the size-20 golden.
  s.setSizeBar(20);
  ASSERT_TRUE(s.saveStlCubes().ok());
  EXPECT_EQ(CompareWithGolden(Home("PruebaSTL.STL"), "cells_aFa_size20.stl"), "");
  ASSERT_TRUE(s.saveRhinoPoints().ok());
  EXPECT_EQ(CompareWithGolden(Home("PruebaRhinoPoints.rvb"), "rhino_points_aFa.rvb"), "");
  ASSERT_TRUE(s.saveRhinoLines().ok());
  EXPECT_EQ(CompareWithGolden(Home("PruebaRhinoLines.rvb"), "rhino_lines_aFa.rvb"), "");
  ASSERT_TRUE(s.saveNodes().ok());
  EXPECT_EQ(CompareWithGolden(Home("Prueba.buf"), "nodes_aFa.buf"), "");
  EXPECT_EQ(s.messages.Lines().back(), "RhinoScript Lines saved!!!");
}

// With no walk yet, each export still writes a well-formed file: the Rhino script with an empty
// point array, the node file with a zero count, and the STL as a solid with no facets.
TEST_F(Exports, CellExportsBeforeAnyWalkAreHonestAndEmpty) {
  ASSERT_TRUE(s.saveRhinoPoints().ok());
  EXPECT_EQ(Home("PruebaRhinoPoints.rvb"),
            test::CrLf({"Option Explicit", "Call Main()", "Sub Main()", "Dim Points(0)", "Dim P", "Dim L", "End Sub"}));
  ASSERT_TRUE(s.saveNodes().ok());
  EXPECT_EQ(Home("Prueba.buf"), "0\r\n\r\n");
  ASSERT_TRUE(s.saveStlCubes().ok());
  EXPECT_EQ(Home("PruebaSTL.STL"), "solid prueba\r\nendsolid prueba\r\n");
}

TEST_F(Exports, FailedWritesAreSaidAndLeaveNothingBehind) {
  // Removing the objects folder makes only the scene's write fail. Removing the whole home later
  // makes saveNodes fail, which is reported on the last message line.
  std::filesystem::remove_all(s.home.Objects());
  PovOn("lost");
  s.grammar.TextAxioma = "a";
  ASSERT_TRUE(s.launchSystem().ok());
  // The walk itself ends, but a file it could not write fails the press.
  Status walked = s.pressDeterministic();
  EXPECT_FALSE(walked.ok());
  EXPECT_NE(walked.error().find("the POV-Ray scene is not written"), std::string::npos);
  EXPECT_NE(s.messages.Text().find("1 objects ramas:  0  OK!"), std::string::npos);
  EXPECT_TRUE(test::LeftoverTempFiles(s.home.Root()).empty());
  std::filesystem::remove_all(s.home.Root());
  EXPECT_FALSE(s.saveNodes().ok());
  EXPECT_NE(s.messages.LastLine().find("Cannot write"), std::string::npos);
}

TEST_F(Exports, CanvasSaveTurnsPersistenceOn) {
  // The saved file equals the bare background: 54 header bytes, then 840 by 680 pixels at three
  // bytes each. A row is 2520 bytes, already a multiple of four, so there is no row padding.
  Walk("aaa");  // drawn while persistence was off: not in the saved picture
  ASSERT_TRUE(s.saveCanvas().ok());
  EXPECT_TRUE(s.surface.Persistent());
  const std::string bmp = Home("Canvas.bmp");
  ASSERT_EQ(bmp.size(), 54u + 840 * 3 * 680);
  std::vector<uint8_t> background = EncodeBmp(DrawingSurface::Background());
  EXPECT_EQ(bmp, std::string(background.begin(), background.end()));
}

// The programs the exports are meant for read them.
TEST_F(Exports, AdmeshReadsBothStlFormsAndFindsNothingToFix) {
  if (!Have("admesh")) GTEST_SKIP() << "admesh is not installed";
  auto stl = s.home.Root() / "PruebaSTL.STL";
  auto log = f.dir / "admesh.log";
  // Runs admesh on the current STL and greps its log. " *" allows any spacing around each colon,
  // and "$" pins the zero to the end of the line.
  auto check = [&](const std::string& facets, const std::string& what) {
    ASSERT_EQ(std::system(("admesh " + stl.string() + " >" + log.string() + " 2>&1").c_str()), 0) << what;
    const std::string out = ReadFile(log);
    for (const std::string& line : {"Number of facets *: *" + facets, std::string("Facets reversed *: *0$"),
                                    std::string("Normals fixed *: *0$")}) {
      const std::string grep = "grep -E '" + line + "' " + log.string() + " >/dev/null";
      EXPECT_EQ(std::system(grep.c_str()), 0) << what << ": no line " << line << "\n" << out;
    }
  };
  // For each axiom, first the walk's STL and then the one saveStlCubes writes over it must both
  // hold twelve facets per recorded cell.
  for (const char* axiom : {"aaa", "P+a[-a]a", "T+aD-a[P+a:a]"}) {
    Walk(axiom);
    const std::string facets = std::to_string(12 * static_cast<int>(RecordedCells(s.state)));
    check(facets, std::string("walk of ") + axiom);
    ASSERT_TRUE(s.saveStlCubes().ok());
    check(facets, std::string("cubes of ") + axiom);
  }
}

TEST_F(Exports, PovRayRendersAWrittenScene) {
  if (!Have("povray")) GTEST_SKIP() << "povray is not installed";
  Kinds(6, 1, 11, 16);
  s.state.ObjectKindP = 24;
  PovOn("render");
  Walk("Pab+g+p+a[-b]Ya");
  const auto scene = s.home.Objects() / "render.pov";
  const auto image = f.dir / "render.png";
  // Run from the objects folder. +L adds the shipped examples/povray folder to the include path,
  // +MV3.7 sets the language version, and -D turns the display off. The 64 by 48 size keeps the
  // render short.
  std::string cmd = "cd " + s.home.Objects().string() + " && povray +I" + scene.string() +
                    " +L" VELTRIN_SOURCE_DIR "/examples/povray +MV3.7 +W64 +H48 -D +O" + image.string() + " >" +
                    (f.dir / "povray.log").string() + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadFile(f.dir / "povray.log");
  EXPECT_TRUE(std::filesystem::exists(image));
  // Rendered as the library's header says, the scene parses without a warning.
  EXPECT_EQ(ReadFile(f.dir / "povray.log").find("Parse Warning"), std::string::npos) << ReadFile(f.dir / "povray.log");
}

TEST_F(Exports, ShippedLeafTurnsWithItsBranch) {
  if (!Have("povray")) GTEST_SKIP() << "povray is not installed";
  // A leaf of size 40 on a branch turned 90 degrees about Z: the scene gives the turn as
  // -(90 / (3.14 / 180)). Untouched the leaf lies along +X from its point; turned with the
  // branch it must lie along +Y. POV-Ray measures the leaf's box and writes it to a file.
  const auto dir = f.dir.path();
  // NumberText gives the angle as the exporter would print it, so the leaf's call matches a
  // written scene.
  const std::string b3 = NumberText(-(90 / (3.14 / 180)));
  test::WriteFile(dir / "leaf.pov",
                  "#include \"Mylib2.Inc\"\r\n"
                  "#declare Leaf = object { Oja(40,0,0,0,0,0,0,0,0," +
                      b3 +
                      ") }\r\n"
                      "#declare Low = min_extent(Leaf);\r\n#declare High = max_extent(Leaf);\r\n"
                      "#fopen Out \"extent.txt\" write\r\n"
                      "#write (Out, vstr(3, Low, \" \", 0, 2), \" \", vstr(3, High, \" \", 0, 2), \"\\n\")\r\n"
                      "#fclose Out\r\n");
  // -F turns image output off: only extent.txt, written by the scene's own #write, is wanted.
  std::string cmd = "cd " + dir.string() +
                    " && povray +Ileaf.pov +L" VELTRIN_SOURCE_DIR
                    "/examples/povray +MV3.7 +W8 +H8 -D -F >povray.log 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(dir / "povray.log");
  // The low and high corners of the leaf's bounding box, three numbers each with two decimals,
  // separated by spaces.
  std::istringstream extent(ReadFile(dir / "extent.txt"));
  double lx = 0, ly = 0, lz = 0, hx = 0, hy = 0, hz = 0;
  ASSERT_TRUE(extent >> lx >> ly >> lz >> hx >> hy >> hz) << ReadFile(dir / "extent.txt");
  EXPECT_NEAR(ly, 0, 0.1);   // from the point...
  EXPECT_NEAR(hy, 40, 0.1);  // ...40 along +Y
  EXPECT_LT(hx - lx, 10);    // and narrow across
}

}  // namespace
}  // namespace veltrin
