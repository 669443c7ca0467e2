// The written solids are closed and outward: every STL triangle and MaxScript face is wound
// counter-clockwise seen from outside, and every STL normal is the triangle's true normal.
// Slicers and modellers take the winding as the truth, so an inside-out face is a broken part.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "export/walk_files.h"
#include "support/test_support.h"

namespace veltrin {
namespace {

struct Facet {
  Vec3 normal;
  std::array<Vec3, 3> v;
};

std::vector<Facet> ParseStl(const std::string& text) {
  std::vector<Facet> facets;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    if (word == "normal") {
      Facet f;
      in >> f.normal.x >> f.normal.y >> f.normal.z;
      for (Vec3& v : f.v) {
        in >> word;  // "vertex", after "outer loop"
        while (word != "vertex") in >> word;
        in >> v.x >> v.y >> v.z;
      }
      facets.push_back(f);
    }
  }
  return facets;
}


// Checks the cubes of an STL text, twelve facets each.
void ExpectOutwardCubes(const std::string& stl, size_t cubes, const char* what) {
  const std::vector<Facet> facets = ParseStl(stl);
  ASSERT_EQ(facets.size(), cubes * 12) << what;
  for (size_t c = 0; c < cubes; ++c) {
    Vec3 centre;
    for (size_t k = 0; k < 12; ++k) {
      for (const Vec3& v : facets[c * 12 + k].v) centre = centre + (1.0 / 36) * v;
    }
    std::map<std::tuple<double, double, double, double, double, double>, int> edges;
    for (size_t k = 0; k < 12; ++k) {
      const Facet& f = facets[c * 12 + k];
      const Vec3 n = Cross(f.v[1] - f.v[0], f.v[2] - f.v[0]);
      const double length = std::sqrt(Dot(n, n));
      ASSERT_GT(length, 0) << what;
      const Vec3 middle = (1.0 / 3) * (f.v[0] + f.v[1] + f.v[2]);
      EXPECT_GT(Dot(n, middle - centre), 0) << what << ": cube " << c << " triangle " << k << " faces inward";
      for (double d : {f.normal.x - n.x / length, f.normal.y - n.y / length, f.normal.z - n.z / length}) {
        EXPECT_NEAR(d, 0, 1e-5) << what << ": cube " << c << " triangle " << k << " has a wrong normal";
      }
      for (int e = 0; e < 3; ++e) {
        const Vec3& a = f.v[static_cast<size_t>(e)];
        const Vec3& b = f.v[static_cast<size_t>((e + 1) % 3)];
        ++edges[{a.x, a.y, a.z, b.x, b.y, b.z}];
      }
    }
    // Closed and consistently wound: each directed edge once, each reversed edge present.
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << what << ": cube " << c;
      auto [ax, ay, az, bx, by, bz] = edge;
      EXPECT_EQ(edges.count({bx, by, bz, ax, ay, az}), 1u) << what << ": cube " << c << " is not closed";
    }
  }
}

struct Solids : ::testing::Test {
  test::StudioFixture f;
  Studio& s = f.studio;
  std::string Stl() { return test::ReadFile(s.home.Root() / "PruebaSTL.STL"); }
  void Walk(const std::string& axiom) {
    s.grammar.TextAxioma = axiom;
    ASSERT_TRUE(s.launchSystem().ok());
    ASSERT_TRUE(s.pressDeterministic().ok()) << s.messages.Text();
  }
};

TEST_F(Solids, StlCubesAreOutwardWithTrueNormalsTurnedOrNot) {
  // Unturned, turned about each axis, turned twice, and shrunk by ":".
  struct Case {
    const char* axiom;
    size_t objects;
  };
  for (const Case& c : std::vector<Case>{{"aaa", 3}, {"P+a[-a]a", 3}, {"T+aD-a/a", 3}, {"P+aT-a:a@a", 4}}) {
    Walk(c.axiom);
    ExpectOutwardCubes(Stl(), c.objects, c.axiom);
    ASSERT_TRUE(s.saveStlCubes().ok());
    ExpectOutwardCubes(Stl(), c.objects, c.axiom);
  }
}

TEST_F(Solids, AnUnturnedCubeKeepsItsNormalTexts) {
  Walk("a");
  const std::string stl = Stl();
  // The texts of an axis-aligned cube are those the fixed table used to give.
  for (const char* normal :
       {" facet normal 0.0 -1.0 0.0\r\n", " facet normal 1.0 0.0 0.0\r\n", " facet normal 0.0 1.0 0.0\r\n",
        " facet normal -1.0 0.0 0.0\r\n", " facet normal 0.0 0.0 -1.0\r\n", " facet normal 0.0 0.0 1.0\r\n"}) {
    EXPECT_NE(stl.find(normal), std::string::npos) << normal;
  }
  // A turn of 30 degrees about Z: the side normals are (cos, sin) pairs, rounded to 6 places.
  Walk("P+a");
  EXPECT_NE(Stl().find(" facet normal 0.5 -0.866025 0.0\r\n"), std::string::npos) << Stl();
}

TEST_F(Solids, MaxScriptMeshCubeFacesAreWoundConsistentlyOutward) {
  s.grammar.List1 = 12;
  s.grammar.ExportNameText = "mesh";
  s.grammar.Check2 = true;
  s.clickCheck2();
  Walk("P+a");
  const std::string ms = test::ReadFile(s.home.MaxScripts() / "mesh.ms");
  // Vertices of vert_array, then the faces, both numbered from 1 in the file.
  std::vector<Vec3> vertices;
  {
    const size_t from = ms.find("vert_array=#(");
    ASSERT_NE(from, std::string::npos);
    std::string list = ms.substr(from + 13, ms.find("\r\n", from) - from - 13);
    for (char& ch : list) {
      if (ch == '[' || ch == ']' || ch == ',' || ch == ')') ch = ' ';
    }
    std::istringstream in(list);
    Vec3 v;
    while (in >> v.x >> v.y >> v.z) vertices.push_back(v);
  }
  ASSERT_EQ(vertices.size(), 8u);
  std::vector<std::array<int, 3>> faces;
  {
    const size_t from = ms.find("face_array = #(");
    ASSERT_NE(from, std::string::npos);
    std::string list = ms.substr(from + 15, ms.find("\r\n", from) - from - 15);
    for (char& ch : list) {
      if (ch == '[' || ch == ']' || ch == ',' || ch == ')') ch = ' ';
    }
    std::istringstream in(list);
    std::array<int, 3> face{};
    while (in >> face[0] >> face[1] >> face[2]) faces.push_back(face);
  }
  ASSERT_EQ(faces.size(), 12u);
  Vec3 centre;
  for (const Vec3& v : vertices) centre = centre + (1.0 / 8) * v;
  std::map<std::pair<int, int>, int> edges;
  for (const auto& face : faces) {
    const Vec3& a = vertices[static_cast<size_t>(face[0] - 1)];
    const Vec3& b = vertices[static_cast<size_t>(face[1] - 1)];
    const Vec3& c = vertices[static_cast<size_t>(face[2] - 1)];
    EXPECT_GT(Dot(Cross(b - a, c - a), (1.0 / 3) * (a + b + c) - centre), 0)
        << "face " << face[0] << "," << face[1] << "," << face[2] << " faces inward";
    for (int e = 0; e < 3; ++e) ++edges[{face[static_cast<size_t>(e)], face[static_cast<size_t>((e + 1) % 3)]}];
  }
  for (const auto& [edge, count] : edges) EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
}

// Text written into a string.
struct Into : TextSink {
  std::string& out;
  explicit Into(std::string& o) : out(o) {}
  void Write(std::string_view bytes) override { out.append(bytes); }
};

// A spill file whose writes fail, as on a full disk.
std::FILE* FullDisk() {
  return std::fopen("/dev/full", "w+b");
}

TEST(SpillBuffer, AFailedSpillIsRefusedWholeNeverWrittenTwice) {
  SpillBuffer kept(16, &FullDisk);
  kept.Write("first objects....");  // 17 bytes: spilled, and the spill fails
  kept.Write("later objects");
  std::string target;
  Into into(target);
  Status moved = kept.MoveTo(into);
  EXPECT_FALSE(moved.ok());
  EXPECT_NE(moved.error().find("could not be stored"), std::string::npos) << moved.error();
  EXPECT_EQ(target, "");
  // Emptied: it can be used again.
  kept.Write("x");
  EXPECT_TRUE(kept.MoveTo(into).ok());
  EXPECT_EQ(target, "x");
}

TEST(SpillBuffer, AWorkingSpillGivesBackEverythingInOrder) {
  SpillBuffer kept(8);
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    const std::string piece = "object " + std::to_string(i) + "\r\n";
    kept.Write(piece);
    expected += piece;
  }
  std::string target;
  Into into(target);
  ASSERT_TRUE(kept.MoveTo(into).ok());
  EXPECT_EQ(target, expected);
}

}  // namespace
}  // namespace veltrin
