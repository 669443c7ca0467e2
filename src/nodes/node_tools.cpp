#include "nodes/node_tools.h"

#include <algorithm>
#include <cmath>
#include <array>

#include "common/number_text.h"

namespace veltrin {

namespace {

int64_t GridIndex(double v, double side) {
  const double q = std::floor(v / side);
  if (!(q > -4e18)) return static_cast<int64_t>(-4e18);  // far away: one far cell
  if (q > 4e18) return static_cast<int64_t>(4e18);
  return static_cast<int64_t>(q);
}

// Objects that share one place, counted together. The places are sorted into rows (columns of
// the grid of side s / 3 over x and y) and, inside a row, by z.
struct Place {
  int64_t gx, gy;
  double x, y, z;
  uint64_t count;
  uint64_t neighbours;  // objects of other places within reach
};

struct Row {
  int64_t gx, gy;
  size_t begin, end;  // places of the row
};

bool RowBefore(const Row& r, int64_t gx, int64_t gy) {
  return r.gx < gx || (r.gx == gx && r.gy < gy);
}

}  // namespace

IntersectionResult FindIntersections(CellBuffer& cells, size_t n, double s, ProgressObserver* progress) {
  IntersectionResult result;
  n = std::min(n, cells.size());
  const double g = s / 3;
  if (!(g > 0) || !std::isfinite(g) || n == 0) return result;

  // A place with an infinite or undefined coordinate is at no distance below g from anything,
  // not even from a copy of itself: such objects take no part.
  struct Entry {
    int64_t gx, gy;
    double x, y, z;
    uint32_t cell;
  };
  std::vector<Entry> entries;
  entries.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Cell& c = cells[i];
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) continue;
    entries.push_back({GridIndex(c.x, g), GridIndex(c.y, g), c.x, c.y, c.z, static_cast<uint32_t>(i)});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.gx != b.gx) return a.gx < b.gx;
    if (a.gy != b.gy) return a.gy < b.gy;
    if (a.z != b.z) return a.z < b.z;
    if (a.x != b.x) return a.x < b.x;
    return a.y < b.y;
  });

  constexpr auto kNoPlace = static_cast<uint32_t>(-1);
  std::vector<uint32_t> placeOf(n, kNoPlace);
  std::vector<Place> places;
  std::vector<Row> rows;
  for (const Entry& e : entries) {
    if (places.empty() || places.back().x != e.x || places.back().y != e.y || places.back().z != e.z) {
      if (rows.empty() || rows.back().gx != e.gx || rows.back().gy != e.gy) {
        rows.push_back({e.gx, e.gy, places.size(), places.size()});
      }
      places.push_back({e.gx, e.gy, e.x, e.y, e.z, 0, 0});
      ++rows.back().end;
    }
    ++places.back().count;
    placeOf[e.cell] = static_cast<uint32_t>(places.size() - 1);
  }

  // Each row against its neighbouring rows (itself included): both are sorted by z, so for each
  // place of the row a cursor per neighbouring row marks where the places within reach in z
  // start. The distances are worked out as the rule states them, so a place exactly g away is
  // never close.
  ProgressGate gate(progress, 256);
  gate.Phase("Checking intersections", places.size());
  std::array<size_t, 3> firstOf{};  // per dx, the first row at or after (gx + dx, gy - 1)
  for (const Row& r : rows) {
    std::array<size_t, 9> cursor{}, end{};
    size_t neighbours = 0;
    for (int64_t dx = -1; dx <= 1; ++dx) {
      size_t& f = firstOf[static_cast<size_t>(dx + 1)];
      while (f < rows.size() && RowBefore(rows[f], r.gx + dx, r.gy - 1)) ++f;
      for (size_t k = f; k < rows.size() && rows[k].gx == r.gx + dx && rows[k].gy <= r.gy + 1; ++k) {
        cursor[neighbours] = rows[k].begin;
        end[neighbours] = rows[k].end;
        ++neighbours;
      }
    }
    for (size_t p = r.begin; p < r.end; ++p) {
      if (gate.Cancelled(p)) {
        result.cancelled = true;
        return result;
      }
      Place& a = places[p];
      for (size_t k = 0; k < neighbours; ++k) {
        size_t& lo = cursor[k];
        while (lo < end[k] && a.z - places[lo].z >= g) ++lo;
        for (size_t q = lo; q < end[k] && places[q].z - a.z < g; ++q) {
          const Place& b = places[q];
          if (q != p && std::fabs(a.x - b.x) < g && std::fabs(a.y - b.y) < g) a.neighbours += b.count;
        }
      }
    }
  }

  for (size_t i = 0; i < n; ++i) {
    if (placeOf[i] == kNoPlace) continue;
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
