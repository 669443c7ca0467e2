/*
 * Builds a glTF binary container from the kept solids in two passes. The first pass groups solids
 * by colour, in the order each colour first appears, and counts each group's vertices, triangles
 * and y-up bounds. Running totals over the groups then fix where each group's positions and
 * indices lie in the single binary buffer, and the JSON chunk is built from those numbers. The
 * second pass streams every group's positions, then every group's indices, in the same group order
 * so the offsets match.
 */
#include "export/mesh_gltf.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "export/mesh_blocks.h"

namespace veltrin {

using namespace mesh_detail;

void WriteGlb(const MeshSolids& solids, TextSink& sink) {
  // One primitive per colour. First each one's solids, vertex and triangle counts and bounds.
  struct Group {
    std::vector<SolidView> solids;
    size_t vertices = 0, triangles = 0, vertexAt = 0, indexAt = 0;
    Point low{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
              std::numeric_limits<float>::infinity()};
    Point high{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
               -std::numeric_limits<float>::infinity()};
  };
  ColourGroups colours;
  std::vector<Group> groups;
  solids.ForEach([&](const SolidView& s) {
    const size_t g = colours.Of(s.colour);
    // ColourGroups gives a new colour the next index, which equals groups.size(), so a new group
    // is opened exactly then.
    if (g == groups.size()) groups.emplace_back();
    Group& group = groups[g];
    group.solids.push_back(s);
    group.vertices += s.sphere ? MeshSolids::kSphereVertices : 8;
    group.triangles += s.sphere ? MeshSolids::kSphereTriangles : 12;
    // Bounds are taken after the y-up turn, because the accessor min and max must describe the
    // values actually written.
    SolidPoints(s, [&](const Point& p) {
      const Point q = YUp(p);
      for (size_t i = 0; i < 3; ++i) {
        group.low[i] = std::min(group.low[i], q[i]);
        group.high[i] = std::max(group.high[i], q[i]);
      }
    });
  });
  size_t totalVertices = 0, totalIndices = 0;
  // Offsets follow group order. If the first group holds one sphere, it takes vertices 0..161, so
  // the second group starts at vertex 162, which is byte 1944.
  for (Group& g : groups) {
    g.vertexAt = totalVertices;
    g.indexAt = totalIndices;
    totalVertices += g.vertices;
    totalIndices += 3 * g.triangles;
  }
  const size_t positionBytes = 12 * totalVertices;
  const size_t binBytes = positionBytes + 4 * totalIndices;  // a multiple of 4, as a chunk must be

  std::string json = R"({"asset":{"version":"2.0","generator":"Veltrin 2.4"},"scene":0,)";
  // With no solids the scene has no nodes and no buffer, and no binary chunk follows.
  if (groups.empty()) {
    json += R"("scenes":[{"name":"Veltrin design"}]})";
  } else {
    json += R"("scenes":[{"name":"Veltrin design","nodes":[0]}],"nodes":[{"mesh":0,"name":"Veltrin design"}],)";
    json += R"("meshes":[{"name":"Veltrin design","primitives":[)";
    for (size_t g = 0; g < groups.size(); ++g) {
      if (g) json += ",";
      // Accessors come in pairs: group g uses accessor 2g for positions and 2g+1 for indices, so
      // group 1 uses 2 and 3 with material 1.
      json += R"({"attributes":{"POSITION":)" + std::to_string(2 * g) + R"(},"indices":)" + std::to_string(2 * g + 1) +
              R"(,"material":)" + std::to_string(g) + "}";
    }
    json += R"(]}],"materials":[)";
    for (size_t g = 0; g < groups.size(); ++g) {
      const Rgb c = colours.Colours()[g];
      // The canvas colours are sRGB; glTF takes the base colour linear.
      auto linear = [](uint8_t v) {
        // For example, 255 gives 1 and 10 gives about 0.003035; the result is then rounded to six
        // decimals.
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
      };
      if (g) json += ",";
      json += R"({"name":")" + MaterialName(c) + R"(","pbrMetallicRoughness":{"baseColorFactor":[)";
      for (uint8_t v : {c.r, c.g, c.b}) {
        Append(json, std::round(linear(v) * 1e6) / 1e6);
        json += ",";
      }
      json += R"(1],"metallicFactor":0,"roughnessFactor":0.7}})";
    }
    json += R"(],"accessors":[)";
    for (size_t g = 0; g < groups.size(); ++g) {
      const Group& group = groups[g];
      if (g) json += ",";
      json += R"({"bufferView":0,"byteOffset":)" + std::to_string(12 * group.vertexAt) +
              R"(,"componentType":5126,"count":)" + std::to_string(group.vertices) + R"(,"type":"VEC3","min":[)";
      for (size_t i = 0; i < 3; ++i) {
        if (i) json += ",";
        Append(json, static_cast<double>(group.low[i]));  // the float's exact value
      }
      json += R"(],"max":[)";
      for (size_t i = 0; i < 3; ++i) {
        if (i) json += ",";
        Append(json, static_cast<double>(group.high[i]));
      }
      json += R"(]},{"bufferView":1,"byteOffset":)" + std::to_string(4 * group.indexAt) +
              R"(,"componentType":5125,"count":)" + std::to_string(3 * group.triangles) + R"(,"type":"SCALAR"})";
    }
    json += R"(],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" + std::to_string(positionBytes) +
            R"(,"byteStride":12,"target":34962},{"buffer":0,"byteOffset":)" + std::to_string(positionBytes) +
            R"(,"byteLength":)" + std::to_string(binBytes - positionBytes) + R"(,"target":34963}],)";
    json += R"("buffers":[{"byteLength":)" + std::to_string(binBytes) + "}]}";
  }
  // The JSON is padded with spaces to a multiple of four bytes, so the binary chunk that follows
  // stays aligned.
  json.append((4 - json.size() % 4) % 4, ' ');

  Chunks out(sink);
  const size_t binChunk = binBytes ? 8 + binBytes : 0;
  // These twenty bytes are the 12-byte file header and the JSON chunk's 8-byte header. The total
  // length counts both, plus the padded JSON and the binary chunk with its own header.
  char* at = out.Room(20);
  Put(at, uint32_t{0x46546C67});  // "glTF"
  Put(at, uint32_t{2});
  Put(at, static_cast<uint32_t>(12 + 8 + json.size() + binChunk));
  Put(at, static_cast<uint32_t>(json.size()));
  Put(at, uint32_t{0x4E4F534A});  // "JSON"
  out.Write(json);
  if (!binChunk) return;
  at = out.Room(8);
  Put(at, static_cast<uint32_t>(binBytes));
  Put(at, uint32_t{0x004E4942});  // "BIN"
  for (const Group& g : groups) {
    for (const SolidView& s : g.solids) {
      const SolidPointList points(s);
      char* v = out.Room(12 * points.n);
      for (size_t i = 0; i < points.n; ++i) Put(v, YUp(points.p[i]));
    }
  }
  for (const Group& g : groups) {
    // Indices restart at 0 in every group, because each primitive's position accessor begins at
    // its own group's first vertex.
    uint32_t first = 0;
    for (const SolidView& s : g.solids) {
      // Room is asked for a whole solid's indices at once, four bytes each, so all the Put calls
      // in the lambda stay inside one block.
      char* i = out.Room(s.sphere ? 12 * MeshSolids::kSphereTriangles : 12 * 12);
      SolidTriangles(s, [&](uint32_t a, uint32_t b, uint32_t c) {
        Put(i, first + a);
        Put(i, first + b);
        Put(i, first + c);
      });
      first += static_cast<uint32_t>(s.sphere ? MeshSolids::kSphereVertices : 8);
    }
  }
}

std::string EncodeGlb(const MeshSolids& solids) {
  StringSink s;
  WriteGlb(solids, s);
  return std::move(s.text);
}

}  // namespace veltrin
