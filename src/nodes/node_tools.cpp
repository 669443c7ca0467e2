#include "nodes/node_tools.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "common/number_text.h"

namespace veltrin {

namespace {

struct Key {
  int64_t x, y, z;
  bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<uint64_t>(k.y) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.z) + 0x94D049BB133111EBULL + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

int64_t GridIndex(double v, double side) {
  const double q = std::floor(v / side);
  if (!(q > -4e18)) return static_cast<int64_t>(-4e18);  // far away (or not a number): one far cell
  if (q > 4e18) return static_cast<int64_t>(4e18);
  return static_cast<int64_t>(q);
}

}  // namespace

IntersectionResult FindIntersections(CellBuffer& cells, size_t n, double s, ProgressObserver* progress) {
  IntersectionResult result;
  n = std::min(n, cells.size());
  const double g = s / 3;
  if (!(g > 0) || !std::isfinite(g) || n == 0) return result;

  // Objects that share one place are counted together.
  struct Place {
    double x, y, z;
    uint64_t count = 0;
    uint64_t neighbours = 0;  // objects of other places within reach
  };
  std::vector<Place> places;
  std::vector<size_t> placeOf(n);
  {
    struct Exact {
      double x, y, z;
      bool operator==(const Exact& o) const { return x == o.x && y == o.y && z == o.z; }
    };
    struct ExactHash {
      size_t operator()(const Exact& e) const {
        return std::hash<double>()(e.x) * 31 + std::hash<double>()(e.y) * 17 + std::hash<double>()(e.z);
      }
    };
    std::unordered_map<Exact, size_t, ExactHash> index;
    index.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const Cell& c = cells[i];
      auto [it, added] = index.emplace(Exact{c.x, c.y, c.z}, places.size());
      if (added) places.push_back({c.x, c.y, c.z});
      ++places[it->second].count;
      placeOf[i] = it->second;
    }
  }

  std::unordered_map<Key, std::vector<size_t>, KeyHash> grid;
  grid.reserve(places.size());
  for (size_t p = 0; p < places.size(); ++p) {
    grid[{GridIndex(places[p].x, g), GridIndex(places[p].y, g), GridIndex(places[p].z, g)}].push_back(p);
  }
  ProgressGate gate(progress, 256);
  gate.Phase("Checking intersections", places.size());
  for (size_t p = 0; p < places.size(); ++p) {
    if (gate.Cancelled(p)) {
      result.cancelled = true;
      return result;
    }
    Place& a = places[p];
    const Key k{GridIndex(a.x, g), GridIndex(a.y, g), GridIndex(a.z, g)};
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        for (int64_t dz = -1; dz <= 1; ++dz) {
          auto it = grid.find({k.x + dx, k.y + dy, k.z + dz});
          if (it == grid.end()) continue;
          for (size_t q : it->second) {
            if (q == p) continue;
            const Place& b = places[q];
            if (std::fabs(a.x - b.x) < g && std::fabs(a.y - b.y) < g && std::fabs(a.z - b.z) < g) {
              a.neighbours += b.count;
            }
          }
        }
      }
    }
  }

  for (size_t i = 0; i < n; ++i) {
    const Place& p = places[placeOf[i]];
    const uint64_t close = p.neighbours + p.count - 1;
    if (close == 0) continue;
    cells[i].mark = 1;
    result.count += close;
    result.closePositions.push_back(cells[i].stringPosition);
    for (uint64_t k = 0; k < close && result.listed.size() < kIntersectionListSize; ++k) {
      result.listed.push_back(cells[i].stringPosition);
    }
  }
  return result;
}

std::string ListCellsText(const CellBuffer& cells, int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) {
    const Cell& c = cells[static_cast<size_t>(i)];
    out += std::to_string(i) + " (" + std::to_string(c.stringPosition) + ") ----------------------------" +
           std::to_string(c.mark) + "\r\n";
    for (double v : {c.x, c.y, c.z}) {
      // Wider values get fewer leading blanks; from 1000 on, one.
      out += v < 10 ? "       " : v < 100 ? "     " : v < 1000 ? "   " : " ";
      AppendNumberText(out, v);
      out += "\r\n";
    }
  }
  return out;
}

}  // namespace veltrin
