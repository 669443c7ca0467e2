// The drawn design as a mesh: which objects it holds, that every solid is closed, outward and
// of its object's size, that the three formats hold the same triangles, what bad input gets,
// and that the programs the files are meant for (admesh, the Khronos glTF validator, assimp)
// read them.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>
#include <regex>
#include <sstream>

#include "export/mesh.h"
#include "turtle/object_kinds.h"
#include "walk_fixture.h"

namespace veltrin {
namespace {

using test::Have;
using test::ReadFile;
using P3 = std::array<float, 3>;
using Triangle = std::array<P3, 3>;

struct StlFacet {
  P3 normal;
  Triangle v;
};

template <class T>
T Get(const std::string& bytes, size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

std::vector<StlFacet> ReadStl(const std::string& bytes) {
  std::vector<StlFacet> facets;
  if (bytes.size() < 84) return facets;
  const uint32_t n = Get<uint32_t>(bytes, 80);
  if (bytes.size() != 84 + 50 * size_t{n}) return facets;
  for (size_t i = 0; i < n; ++i) {
    const size_t at = 84 + 50 * i;
    StlFacet f;
    f.normal = Get<P3>(bytes, at);
    for (size_t k = 0; k < 3; ++k) f.v[k] = Get<P3>(bytes, at + 12 + 12 * k);
    facets.push_back(f);
  }
  return facets;
}

// The design's axes (z up) from the viewers' (y up).
P3 ZUp(const P3& p) {
  return {p[0], -p[2], p[1]};
}

std::vector<Triangle> ReadObj(const std::string& text) {
  std::vector<P3> points;
  std::vector<Triangle> triangles;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string word;
    l >> word;
    if (word == "v") {
      P3 p;
      l >> p[0] >> p[1] >> p[2];
      points.push_back(ZUp(p));
    } else if (word == "f") {
      size_t a, b, c;
      l >> a >> b >> c;
      triangles.push_back({points.at(a - 1), points.at(b - 1), points.at(c - 1)});
    }
  }
  return triangles;
}

// Every triangle of a .glb, primitive by primitive, from the accessors its JSON lists.
std::vector<Triangle> ReadGlb(const std::string& bytes) {
  std::vector<Triangle> triangles;
  const uint32_t jsonLength = Get<uint32_t>(bytes, 12);
  const std::string json = bytes.substr(20, jsonLength);
  const size_t bin = 20 + jsonLength + 8;
  const std::regex accessor(R"re("byteOffset":(\d+),"componentType":(5126|5125),"count":(\d+))re");
  std::vector<std::array<size_t, 2>> positions, indices;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), accessor); it != std::sregex_iterator(); ++it) {
    std::array<size_t, 2> a{std::stoul((*it)[1]), std::stoul((*it)[3])};
    ((*it)[2] == "5126" ? positions : indices).push_back(a);
  }
  const size_t positionBytes = [&] {
    std::smatch m;
    std::regex_search(json, m, std::regex(R"re("bufferViews":\[\{"buffer":0,"byteOffset":0,"byteLength":(\d+))re"));
    return m.empty() ? size_t{0} : size_t{std::stoul(m[1])};
  }();
  for (size_t g = 0; g < indices.size(); ++g) {
    for (size_t i = 0; i < indices[g][1]; i += 3) {
      Triangle t;
      for (size_t k = 0; k < 3; ++k) {
        const uint32_t index = Get<uint32_t>(bytes, bin + positionBytes + indices[g][0] + 4 * (i + k));
        EXPECT_LT(index, positions[g][1]);
        t[k] = ZUp(Get<P3>(bytes, bin + positions[g][0] + 12 * index));
      }
      triangles.push_back(t);
    }
  }
  return triangles;
}

Vec3 V(const P3& p) {
  return {p[0], p[1], p[2]};
}
double Distance(const Vec3& a, const Vec3& b) {
  return Length(a - b);
}

// Closed and wound outward: every directed edge once and its reverse once, and a positive
// enclosed volume.
void ExpectClosedOutward(const std::vector<StlFacet>& facets, size_t first, size_t count, const std::string& what) {
  std::map<std::array<float, 6>, int> edges;
  double volume = 0;
  for (size_t i = first; i < first + count; ++i) {
    const Triangle& t = facets[i].v;
    volume += Dot(V(t[0]), Cross(V(t[1]), V(t[2])));
    const Vec3 n = Cross(V(t[1]) - V(t[0]), V(t[2]) - V(t[0]));
    const double l = std::sqrt(Dot(n, n));
    ASSERT_GT(l, 0) << what;
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(facets[i].normal[k], (&n.x)[k] / l, 1e-5) << what << " facet " << i;
    for (size_t k = 0; k < 3; ++k) {
      const P3& a = t[k];
      const P3& b = t[(k + 1) % 3];
      ++edges[{a[0], a[1], a[2], b[0], b[1], b[2]}];
    }
  }
  EXPECT_GT(volume, 0) << what << " is wound inward";
  for (const auto& [e, n] : edges) {
    EXPECT_EQ(n, 1) << what;
    EXPECT_EQ(edges.count({e[3], e[4], e[5], e[0], e[1], e[2]}), 1u) << what << " is not closed";
  }
}

std::multiset<std::array<float, 9>> AsSet(const std::vector<Triangle>& triangles) {
  std::multiset<std::array<float, 9>> set;
  for (const Triangle& t : triangles) {
    set.insert({t[0][0], t[0][1], t[0][2], t[1][0], t[1][1], t[1][2], t[2][0], t[2][1], t[2][2]});
  }
  return set;
}

// Runs a command, its output into a file; the exit status and the output.
std::pair<int, std::string> RunTool(const std::string& command, const std::filesystem::path& log) {
  const int status = std::system((command + " >" + log.string() + " 2>&1").c_str());
  return {status, ReadFile(log)};
}

struct Mesh : test::WalkFixture {
  // The objects of the POV-Ray scene: spheres, blob components, cubes, ladders, leaves, lines.
  size_t PovObjects(const std::string& name) {
    std::istringstream in(Pov(name));
    size_t n = 0;
    std::string line;
    while (std::getline(in, line)) {
      if (line == "sphere\r" || line == "  sphere\r") ++n;
      for (const char* call : {"MyCube(", "Ladder(", "Ladder2(", "Ladder3(", "Oja(", "Line3D("}) {
        if (line.rfind(call, 0) == 0) ++n;
      }
    }
    return n;
  }
  std::filesystem::path Out(const std::string& name) { return f.dir.path() / name; }
  std::vector<StlFacet> Stl(const std::string& name) {
    EXPECT_TRUE(s.exportMesh(Out(name)).ok()) << s.messages.Text();
    return ReadStl(ReadFile(Out(name)));
  }
};

// Spheres and blobs, cubes, every ladder, custom boxes, leaves, lines and 3D lines: what the
// canvas draws as an object. The POV-Ray scene holds the same, less the two kinds it has no
// object for (the plain line and Ladder4/Ladder5).
TEST_F(Mesh, EveryKindGivesTheObjectsTheCanvasDraws) {
  for (int kind = 0; kind <= 25; ++kind) {
    Kinds(kind, kind, kind, kind);
    PovOn("k");
    Walk("abgpcdeF");
    const size_t extra = kind == 0 || kind == 19 || kind == 20 ? 4 : 0;
    const MeshSolids& mesh = s.drawnMesh();
    EXPECT_EQ(mesh.Count(), PovObjects("k") + extra) << "kind " << kind;
    EXPECT_EQ(mesh.Count(), 4u) << "kind " << kind;
    const KindInfo k = DescribeKind(kind);
    mesh.ForEach([&](const SolidView& v) {
      const SolidPart expected = k.family == ObjectFamily::Line     ? SolidPart::Line
                                 : k.family == ObjectFamily::Sphere ? SolidPart::Sphere
                                 : k.family == ObjectFamily::Blob   ? SolidPart::Blob
                                 : k.family == ObjectFamily::Cube   ? SolidPart::Cube
                                 : k.family == ObjectFamily::Ladder ? SolidPart::Ladder
                                 : k.family == ObjectFamily::Custom ? SolidPart::Custom
                                 : k.family == ObjectFamily::Leaf   ? SolidPart::Leaf
                                                                    : SolidPart::Line3D;
      EXPECT_EQ(v.part, expected) << "kind " << kind;
      EXPECT_EQ(v.sphere, k.family == ObjectFamily::Sphere || k.family == ObjectFamily::Blob) << "kind " << kind;
    });
  }
  // Kinds past the list (p and g take typed numbers) draw nothing.
  Kinds(0, 0, 26, 300);
  Walk("gp");
  EXPECT_EQ(s.drawnMesh().Count(), 0u);
}

TEST_F(Mesh, SubSystemCopiesAreInItAsInTheScene) {
  SubSystemSlot& a = s.state.Slot(SlotId::A);
  a.SubSystemString = "abp";
  a.SubObjectKinds = {1, 12, 0, 0, 0, 16};
  a.SubSize = 20;
  Kinds(3, 3, 0, 0);
  PovOn("sub");
  Walk("aAa");
  EXPECT_EQ(s.drawnMesh().Count(), 5u);
  EXPECT_EQ(PovObjects("sub"), 5u);
  // Their colours are the sub-system's: red sphere, green cube, the ladder in its cube's red.
  std::vector<std::string> colours;
  s.drawnMesh().ForEach([&](const SolidView& v) {
    colours.push_back(std::to_string(v.colour.r) + "," + std::to_string(v.colour.g) + "," + std::to_string(v.colour.b));
  });
  EXPECT_EQ(colours, (std::vector<std::string>{"0,0,255", "255,0,0", "0,255,0", "255,0,0", "0,0,255"}));
}

TEST_F(Mesh, SolidsAreClosedOutwardAndOfTheirObjectsSize) {
  Kinds(11, 2, 24, 25);
  Walk("P+aT+bD+g+p+a+b+g+p");
  const std::vector<StlFacet> facets = Stl("m.stl");
  const MeshSolids& mesh = s.drawnMesh();
  ASSERT_EQ(facets.size(), mesh.Triangles());
  const double size = s.state.BaseSize;
  size_t first = 0, n = 0, cell = 0;
  mesh.ForEach([&](const SolidView& v) {
    const size_t count = v.sphere ? MeshSolids::kSphereTriangles : 12;
    const std::string what = "solid " + std::to_string(n++);
    ExpectClosedOutward(facets, first, count, what);
    if (v.sphere) {
      // Round about the object's place, of half its size.
      const Cell& c = s.cells[cell];
      for (size_t i = first; i < first + count; ++i) {
        for (const P3& p : facets[i].v) EXPECT_NEAR(Distance(V(p), {c.x, c.y, c.z}), size / 2, 1e-3) << what;
      }
    } else if (v.part == SolidPart::Leaf || v.part == SolidPart::Line3D) {
      auto corner = [&](size_t k) { return Vec3{v.v[3 * k], v.v[3 * k + 1], v.v[3 * k + 2]}; };
      const double width = v.part == SolidPart::Leaf ? size / 2 : size / 10;
      const double thickness = v.part == SolidPart::Leaf ? size / 40 : size / 10;
      EXPECT_NEAR(Distance(corner(0), corner(3)), width, 1e-4) << what;
      EXPECT_NEAR(Distance(corner(0), corner(4)), thickness, 1e-4) << what;
      // Along the step, which ends at the object's place.
      const Cell& c = s.cells[cell];
      EXPECT_NEAR(Distance(0.5 * (corner(1) + corner(6)), {c.x, c.y, c.z}), 0, 1e-3) << what;
    }
    first += count;
    ++cell;
  });
  EXPECT_EQ(n, 8u);
}

TEST(MeshSolidsTest, KeepsBoxesOutwardLeavesOutFlatOnesAndRefusesPastItsLimit) {
  MeshSolids mesh(30);  // two boxes of twelve triangles
  TurtleBox mirrored = AxisAlignedBox({1, 2, 3}, 4);
  std::swap_ranges(mirrored.begin(), mirrored.begin() + 4, mirrored.begin() + 4);  // top and bottom swapped
  mesh.AddBox(SolidPart::Cube, {1, 2, 3}, mirrored);
  mesh.AddBox(SolidPart::Cube, {1, 2, 3}, AxisAlignedBox({0, 0, 0}, 0));
  mesh.AddSphere(SolidPart::Sphere, {1, 2, 3}, {0, 0, 0}, 0);
  mesh.AddSphere(SolidPart::Sphere, {1, 2, 3}, {1e300, 0, 0}, 1);
  mesh.AddBox(SolidPart::Cube, {1, 2, 3}, AxisAlignedBox({9, 0, 0}, 1));
  mesh.AddBox(SolidPart::Cube, {1, 2, 3}, AxisAlignedBox({19, 0, 0}, 1));
  EXPECT_EQ(mesh.Count(), 2u);
  EXPECT_EQ(mesh.Skipped(), 3u);
  EXPECT_EQ(mesh.Refused(), 1u);
  const std::vector<StlFacet> facets = ReadStl(EncodeStl(mesh));
  ASSERT_EQ(facets.size(), 24u);
  ExpectClosedOutward(facets, 0, 12, "mirrored box");
  ExpectClosedOutward(facets, 12, 12, "box");
}

// The studio's store keeps the objects past the export's triangle limit, for the 3D view to show
// them; the export still refuses such a walk, counting the objects that would have fitted.
TEST(MeshSolidsTest, TheStudiosStoreKeepsPastTheFileLimitAndSaysWhatFits) {
  MeshSolids mesh;
  const size_t fit = MeshSolids::kDefaultLimit / MeshSolids::kSphereTriangles;  // 78,643 spheres
  for (size_t k = 0; k < fit; ++k) mesh.AddSphere(SolidPart::Sphere, {1, 2, 3}, {double(k), 0, 0}, 1);
  EXPECT_FALSE(mesh.PastLimit());
  EXPECT_EQ(mesh.WithinLimit(), fit);
  mesh.AddBox(SolidPart::Cube, {1, 2, 3}, AxisAlignedBox({0, 0, 0}, 1));  // 12 more triangles still fit
  mesh.AddSphere(SolidPart::Sphere, {1, 2, 3}, {0, 5, 0}, 1);
  EXPECT_EQ(mesh.Count(), fit + 2);
  EXPECT_EQ(mesh.Refused(), 0u);
  EXPECT_TRUE(mesh.PastLimit());
  EXPECT_EQ(mesh.WithinLimit(), fit + 1);

  // Exactly at the limit: 78,642 spheres and 32 boxes fill it to the triangle; one box more is past it.
  MeshSolids full;
  for (size_t k = 0; k + 1 < fit; ++k) full.AddSphere(SolidPart::Sphere, {1, 2, 3}, {double(k), 0, 0}, 1);
  for (int k = 0; k < 32; ++k) full.AddBox(SolidPart::Cube, {1, 2, 3}, AxisAlignedBox({0, double(k), 0}, 1));
  EXPECT_EQ(full.Triangles(), MeshSolids::kDefaultLimit);
  EXPECT_FALSE(full.PastLimit());
  full.AddBox(SolidPart::Cube, {1, 2, 3}, AxisAlignedBox({0, 99, 0}, 1));
  EXPECT_TRUE(full.PastLimit());
  EXPECT_EQ(full.WithinLimit(), fit - 1 + 32);
}

// The mesh is what the walk drew: random turns are not drawn again for it.
TEST_F(Mesh, RandomTurnsGiveTheMeshOfTheWalkTheCanvasShowed) {
  Kinds(1, 1, 0, 0);
  for (int walk = 0; walk < 2; ++walk) {
    Walk("P@a@a@a@a@a@a");
    size_t cell = 0;
    s.drawnMesh().ForEach([&](const SolidView& v) {
      const Cell& c = s.cells[cell++];
      EXPECT_EQ(v.v[0], static_cast<float>(c.x));
      EXPECT_EQ(v.v[1], static_cast<float>(c.y));
      EXPECT_EQ(v.v[2], static_cast<float>(c.z));
    });
    EXPECT_EQ(cell, 6u);
    ASSERT_TRUE(s.exportMesh(Out("a.glb")).ok());
    ASSERT_TRUE(s.exportMesh(Out("b.glb")).ok());
    EXPECT_EQ(ReadFile(Out("a.glb")), ReadFile(Out("b.glb")));
  }
}

TEST_F(Mesh, TheThreeFormatsHoldTheSameTriangles) {
  Kinds(6, 13, 24, 17);
  Walk("P+a+b+g+pT+a+b+g+p");
  std::vector<Triangle> stl;
  for (const StlFacet& facet : Stl("m.stl")) stl.push_back(facet.v);
  ASSERT_EQ(stl.size(), s.drawnMesh().Triangles());
  ASSERT_TRUE(s.exportMesh(Out("m.obj")).ok());
  ASSERT_TRUE(s.exportMesh(Out("m.glb")).ok());
  const std::string obj = ReadFile(Out("m.obj"));
  EXPECT_EQ(ReadObj(obj), stl);  // in the same order
  EXPECT_EQ(AsSet(ReadGlb(ReadFile(Out("m.glb")))), AsSet(stl));  // grouped by colour
  // The OBJ names its material library, which names each colour once.
  EXPECT_NE(obj.find("mtllib m.mtl\r\n"), std::string::npos);
  const std::string mtl = ReadFile(Out("m.mtl"));
  EXPECT_NE(mtl.find("newmtl colour_255_0_0\r\nKa 0 0 0\r\nKd 1 0 0\r\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("newmtl colour_0_0_255\r\n"), std::string::npos) << mtl;
  EXPECT_NE(mtl.find("newmtl colour_50_255_10\r\n"), std::string::npos) << mtl;
}

// The canvas colours are sRGB; glTF's baseColorFactor is linear. Each value below is worked
// out from the sRGB curve: 50/255 = 0.19608 gives ((0.19608 + 0.055) / 1.055)^2.4 = 0.031896;
// 10/255 = 0.039216 lies on the straight part, 0.039216 / 12.92 = 0.0030353.
TEST_F(Mesh, GltfMaterialsHoldTheCanvasColoursMadeLinear) {
  Kinds(6, 13, 24, 17);  // four kinds in four colours
  Walk("P+a+b+g+pT+a+b+g+p");
  ASSERT_TRUE(s.exportMesh(Out("m.glb")).ok());
  const std::string glb = ReadFile(Out("m.glb"));
  const std::string json = glb.substr(20, Get<uint32_t>(glb, 12));
  const std::regex material(
      R"re("name":"colour_(\d+)_(\d+)_(\d+)","pbrMetallicRoughness":\{"baseColorFactor":\[([^,]+),([^,]+),([^,]+),([^\]]+)\])re");
  const std::map<int, double> linear = {{0, 0.0}, {10, 0.0030353}, {50, 0.031896}, {255, 1.0}};
  std::set<std::string> seen;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), material); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    seen.insert(m[1].str() + "," + m[2].str() + "," + m[3].str());
    for (int k = 0; k < 3; ++k) {
      const int srgb = std::stoi(m[1 + k]);
      ASSERT_TRUE(linear.count(srgb)) << "a colour the design does not draw: " << m[0];
      EXPECT_NEAR(std::stod(m[4 + k]), linear.at(srgb), 1e-5) << m[0];
    }
    EXPECT_EQ(m[7], "1");  // opaque
  }
  EXPECT_EQ(seen, (std::set<std::string>{"255,0,0", "0,0,255", "50,255,10", "255,255,0"}));
}

// An OBJ file names its MTL file: the two are put in place together or not at all.
TEST_F(Mesh, AnObjAndItsMtlArePutInPlaceTogether) {
  struct FailRename : WriteFaultInjector {
    std::string extension;
    int Before(WriteStep step, const std::filesystem::path& target) override {
      return step == WriteStep::Rename && target.extension() == extension ? EIO : 0;
    }
  };
  Kinds(11, 11, 0, 0);
  Walk("aa");
  // A folder of the OBJ's name: no MTL file is left beside it.
  std::filesystem::create_directory(Out("d.obj"));
  EXPECT_FALSE(s.exportMesh(Out("d.obj")).ok());
  EXPECT_FALSE(std::filesystem::exists(Out("d.mtl")));
  // Either rename failing keeps both old files as they were.
  for (const char* failing : {".obj", ".mtl"}) {
    test::WriteFile(Out("o.obj"), "old obj");
    test::WriteFile(Out("o.mtl"), "old mtl");
    FailRename fault;
    fault.extension = failing;
    SetWriteFaultInjector(&fault);
    const Status written = s.exportMesh(Out("o.obj"));
    SetWriteFaultInjector(nullptr);
    EXPECT_FALSE(written.ok()) << failing;
    EXPECT_EQ(ReadFile(Out("o.obj")), "old obj") << failing;
    EXPECT_EQ(ReadFile(Out("o.mtl")), "old mtl") << failing;
    // Without old files, nothing new is left either.
    std::filesystem::remove(Out("o.obj"));
    std::filesystem::remove(Out("o.mtl"));
    SetWriteFaultInjector(&fault);
    EXPECT_FALSE(s.exportMesh(Out("o.obj")).ok()) << failing;
    SetWriteFaultInjector(nullptr);
    EXPECT_FALSE(std::filesystem::exists(Out("o.obj"))) << failing;
    EXPECT_FALSE(std::filesystem::exists(Out("o.mtl"))) << failing;
  }
  EXPECT_TRUE(test::LeftoverTempFiles(f.dir.path()).empty());
  // Written whole, both replace the old ones.
  test::WriteFile(Out("o.mtl"), "old mtl");
  ASSERT_TRUE(s.exportMesh(Out("o.obj")).ok());
  EXPECT_NE(ReadFile(Out("o.mtl")).find("newmtl colour_255_0_0"), std::string::npos);  // red cubes
  EXPECT_TRUE(test::LeftoverTempFiles(f.dir.path()).empty());
}

TEST_F(Mesh, BadInputGetsAClearAnswer) {
  Kinds(11, 11, 0, 0);
  Walk("aaaa");
  // An unknown extension: nothing is written.
  for (const char* name : {"m.ply", "m", "m.stl.txt"}) {
    EXPECT_FALSE(s.exportMesh(Out(name)).ok()) << name;
    EXPECT_NE(s.messages.LastLine().find("the name must end in .obj, .glb or .stl"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Out(name))) << name;
  }
  // A path that cannot be written: the previous file stays, no temporary file is left.
  test::WriteFile(Out("m.stl"), "previous");
  EXPECT_FALSE(s.exportMesh(Out("no-folder") / "m.stl").ok());
  EXPECT_NE(s.messages.LastLine().find("Cannot write " + (Out("no-folder") / "m.stl").string()), std::string::npos)
      << s.messages.Text();
  EXPECT_FALSE(s.exportMesh(Out("m.stl") / "m.glb").ok());
  EXPECT_EQ(ReadFile(Out("m.stl")), "previous");
  EXPECT_TRUE(test::LeftoverTempFiles(f.dir.path()).empty());

  // Past the drawing range: only the drawn objects, and the strip says so.
  s.display.Text2 = "1";
  s.display.Text4 = "2";
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.exportMesh(Out("m.stl")).ok());
  EXPECT_EQ(s.drawnMesh().Count(), 2u);
  EXPECT_EQ(ReadStl(ReadFile(Out("m.stl"))).size(), 24u);
  EXPECT_EQ(s.messages.LastLine(),
            " The drawing range (FROM 1, TO 2) left out 2 of the 4 objects the walk placed: the mesh holds only the "
            "drawn ones.");

  // No objects: an empty file that is still a valid one.
  Walk("FFF");
  ASSERT_TRUE(s.exportMesh(Out("e.stl")).ok());
  EXPECT_EQ(s.messages.LastLine(), " No objects were drawn: " + Out("e.stl").string() + " holds an empty mesh.");
  const std::string empty = ReadFile(Out("e.stl"));
  ASSERT_EQ(empty.size(), 84u);
  EXPECT_EQ(Get<uint32_t>(empty, 80), 0u);
  EXPECT_NE(empty.rfind("solid", 0), 0u);  // else readers take it for a text STL
}

TEST_F(Mesh, ACancelledWalkHasNoMeshToExport) {
  struct StopAtOnce : ProgressObserver {
    void Phase(std::string_view, uint64_t) override {}
    bool Continue(uint64_t) override { return false; }
  } stop;
  Kinds(11, 11, 0, 0);
  Walk("aaaa");
  s.watcher = &stop;
  EXPECT_FALSE(s.pressDeterministic().ok());
  s.watcher = nullptr;
  EXPECT_FALSE(s.exportMesh(Out("m.glb")).ok());
  EXPECT_EQ(s.messages.LastLine(), " The last walk was cancelled: walk the design again to export its mesh.");
  EXPECT_FALSE(std::filesystem::exists(Out("m.glb")));
}

TEST_F(Mesh, AnAnsweredWaitKeepsOnlyTheWalkOfTheAnswer) {
  Kinds(11, 11, 0, 0);
  s.grammar.TextAxioma = "aia";
  ASSERT_TRUE(s.launchSystem().ok());
  ASSERT_TRUE(s.pressDeterministic().ok());
  ASSERT_TRUE(s.Waiting());
  s.design.Text1 = "aaa";
  ASSERT_TRUE(s.pressInput().ok()) << s.messages.Text();
  EXPECT_EQ(s.drawnMesh().Count(), 5u);
}

TEST(MeshBatch, RefusesAnUnknownExtensionAndFailsAWriteThatFails) {
  test::ScratchDir dir;
  const std::string home = (dir / "home").string();
  test::BatchRun run = test::RunBatchInProcess({"--home", home, "--axiom", "aa", "--mesh", (dir / "m.ply").string()});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("a file name ending in .obj, .glb or .stl"), std::string::npos) << run.err;
  const auto unwritable = dir / "none" / "m.glb";
  run = test::RunBatchInProcess({"--home", home, "--axiom", "aa", "--mesh", unwritable.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Cannot write " + unwritable.string()), std::string::npos) << run.err;
  // A folder of the OBJ's name: the run fails and leaves no MTL file behind.
  std::filesystem::create_directory(dir / "d.obj");
  run = test::RunBatchInProcess({"--home", home, "--axiom", "aa", "--mesh", (dir / "d.obj").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "d.mtl"));
  run = test::RunBatchInProcess({"--home", home, "--axiom", "aa", "--object-a", "11", "--mesh", (dir / "m.stl").string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("wrote " + (dir / "m.stl").string() + ": binary STL mesh of the drawn objects"),
            std::string::npos) << run.out;
  EXPECT_EQ(ReadStl(ReadFile(dir / "m.stl")).size(), 24u);
}

// The readers designers' programs are built on accept every example, in every format.
TEST(MeshReaders, AdmeshGltfValidatorAndAssimpReadEveryExampleAndSolid) {
  const std::filesystem::path validator = std::filesystem::path(VELTRIN_SOURCE_DIR) / "tools/gltf-validator";
  const bool haveValidator = Have("node") && std::filesystem::exists(validator / "node_modules/gltf-validator");
  if (!Have("admesh") || !Have("assimp") || !haveValidator) {
    // ./test.sh installs them all and asks for them: there a missing reader is a failure.
    const char* missing = "admesh, assimp (assimp-utils) or the glTF validator (npm ci in tools/gltf-validator) is missing";
    if (std::getenv("VELTRIN_REQUIRE_READERS")) FAIL() << missing;
    GTEST_SKIP() << missing;
  }
  test::ScratchDir dir;
  // The examples as examples/README.md runs them, and one design of every other solid.
  const std::string grammars = std::string(VELTRIN_SOURCE_DIR) + "/examples/grammars/";
  const std::vector<std::pair<std::string, std::vector<std::string>>> designs = {
      {"tree", {"--grammar", grammars + "tree.cad", "--iterations", "4", "--object-a", "3"}},
      {"spiral", {"--grammar", grammars + "spiral.cad", "--iterations", "3", "--object-a", "3"}},
      {"cubes", {"--grammar", grammars + "cube-of-cubes.cad", "--iterations", "2", "--object-a", "11"}},
      {"bush", {"--grammar", grammars + "stochastic-bush.cad", "--mode", "stochastic", "--iterations", "5", "--object-a",
                "2", "--seed", "7"}},
      {"fork", {"--grammar", grammars + "context-fork.cad", "--mode", "context", "--context-on-a", "0", "--context-on-a", "1",
                "--context-on-a", "2", "--context-on-a", "3", "--iterations", "4"}},
      {"garden", {"--grammar", grammars + "garden.cad", "--load-sub", "A:" + grammars + "flower.sub", "--load-sub",
                  "B:" + grammars + "branch.sub", "--star-a", "bbb"}},
      {"kinds", {"--axiom", "P+a+b+g+pT+a+b+g+pD+a+b+g+p", "--object-a", "24", "--object-b", "25", "--object-g", "16",
                 "--object-p", "21"}},
  };
  auto count = [](const std::string& report, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(report, m, std::regex(label + " *: *([0-9]+)"))) return std::string("none");
    return m[1].str();
  };
  for (const auto& [name, flags] : designs) {
    const auto base = dir / name;
    std::vector<std::string> args = {"--home", (dir / "home").string()};
    args.insert(args.end(), flags.begin(), flags.end());
    for (const char* extension : {".obj", ".glb", ".stl"}) args.insert(args.end(), {"--mesh", base.string() + extension});
    test::BatchRun run = test::RunBatchBinary(args);
    ASSERT_EQ(run.status, 0) << name << ": " << run.err << run.out;
    const std::vector<StlFacet> facets = ReadStl(ReadFile(base.string() + ".stl"));
    ASSERT_FALSE(facets.empty()) << name;
    const std::string triangles = std::to_string(facets.size());

    auto [a, admesh] = RunTool("admesh " + base.string() + ".stl", dir / "admesh.log");
    EXPECT_EQ(a, 0) << name << admesh;
    EXPECT_EQ(count(admesh, "Number of facets"), triangles) << name << admesh;
    EXPECT_EQ(count(admesh, "Facets reversed"), "0") << name << admesh;
    EXPECT_EQ(count(admesh, "Normals fixed"), "0") << name << admesh;
    EXPECT_EQ(count(admesh, "Degenerate facets"), "0") << name << admesh;

    auto [v, report] = RunTool("node " + (validator / "validate.js").string() + " " + base.string() + ".glb", dir / "v.log");
    EXPECT_EQ(v, 0) << name << report;
    EXPECT_NE(report.find("errors 0 warnings 0"), std::string::npos) << name << report;

    const std::string obj = ReadFile(base.string() + ".obj");
    size_t solids = 0;
    for (size_t at = obj.find("\no "); at != std::string::npos; at = obj.find("\no ", at + 1)) ++solids;
    auto [o, objInfo] = RunTool("assimp info " + base.string() + ".obj -r", dir / "o.log");
    EXPECT_EQ(o, 0) << name << objInfo;
    EXPECT_EQ(count(objInfo, "Meshes"), std::to_string(solids)) << name << objInfo;
    EXPECT_EQ(count(objInfo, "Faces"), triangles) << name << objInfo;
    auto [g, glbInfo] = RunTool("assimp info " + base.string() + ".glb -r", dir / "g.log");
    EXPECT_EQ(g, 0) << name << glbInfo;
    const std::string glb = ReadFile(base.string() + ".glb");
    // One primitive, so one mesh for assimp, per material.
    size_t colours = 0;
    for (size_t at = glb.find("\"name\":\"colour_"); at != std::string::npos; at = glb.find("\"name\":\"colour_", at + 1)) {
      ++colours;
    }
    EXPECT_EQ(count(glbInfo, "Meshes"), std::to_string(colours)) << name << glbInfo;
    EXPECT_EQ(count(glbInfo, "Faces"), triangles) << name << glbInfo;
    // The vertices each solid shares among its triangles, as many as the OBJ lists.
    size_t vertices = 0;
    for (size_t at = obj.find("\nv "); at != std::string::npos; at = obj.find("\nv ", at + 1)) ++vertices;
    EXPECT_EQ(count(glbInfo, "Vertices"), std::to_string(vertices)) << name << glbInfo;
  }
}

}  // namespace
}  // namespace veltrin
