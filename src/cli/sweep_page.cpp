/*
 * Gathers what each variant of a sweep left on disk and writes two summaries into the sweep
 * folder. The first is index.html, a page whose embedded script shows, sorts and filters one tile
 * per variant. The second is sheet.png, all variants' pictures tiled on one image. ReadJobLog and
 * ReadOutcome produce the VariantOutcome list that WriteSweepPage and WriteSweepSheet take.
 * Variants are indexed from 0 in code and named from 0001 on disk, and VariantName links the two.
 * Both writers save through WriteFileAtomically.
 */
#include "cli/sweep_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "common/raster.h"
#include "common/text_file.h"
#include "image/png.h"

namespace veltrin {

namespace fs = std::filesystem;

// A tile is the 840 by 680 canvas shrunk five times, 168 by 136 pixels; the page's CSS aspect
// ratio and the size checks in WriteSweepSheet use the same canvas size.
constexpr int kShrink = 5, kTileW = 840 / kShrink, kTileH = 680 / kShrink;

// Each tile pixel is the rounded mean of a 5 by 5 block of canvas pixels; a canvas side that is
// not a multiple of 5 drops its last partial block.
Raster ShrunkCanvas(const Raster& canvas) {
  Raster tile(canvas.width() / kShrink, canvas.height() / kShrink);
  constexpr int kArea = kShrink * kShrink;
  for (int y = 0; y < tile.height(); ++y) {
    for (int x = 0; x < tile.width(); ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < kShrink; ++dy) {
        for (int dx = 0; dx < kShrink; ++dx) {
          const Rgb& c = canvas.at(x * kShrink + dx, y * kShrink + dy);
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      // Adding kArea / 2 before dividing rounds to nearest: a sum of 113 gives (113 + 12) / 25 =
      // 5, where plain division gives 4. The largest sum, 25 * 255, fits an int easily.
      tile.at(x, y) = Rgb{static_cast<uint8_t>((r + kArea / 2) / kArea), static_cast<uint8_t>((g + kArea / 2) / kArea),
                          static_cast<uint8_t>((b + kArea / 2) / kArea)};
    }
  }
  return tile;
}

// Index 0 gives "0001"; the field is at least four digits and widens past 9999, so index 12344
// gives "12345".
std::string VariantName(size_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "%04zu", index + 1);
  return name;
}

// Maps each variant index to the exit status and signal from a tab-separated job log; a file that
// cannot be opened gives an empty map.
std::map<size_t, JobEnd> ReadJobLog(const fs::path& joblog) {
  std::map<size_t, JobEnd> ended;
  std::FILE* f = std::fopen(joblog.c_str(), "r");
  if (!f) return ended;
  // Seq, Host, Starttime, JobRuntime, Send, Receive, Exitval, Signal, Command; a job run again
  // (--resume) counts by its last line.
  std::string line;
  // The first line is the log's header and is never read as a job.
  bool header = true;
  // Reads byte by byte; EOF also closes a line, so a last line without a newline is still handled.
  for (int c = std::fgetc(f);; c = std::fgetc(f)) {
    if (c != EOF && c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    if (!header && !line.empty()) {
      std::vector<std::string> fields;
      size_t start = 0;
      // Only the first eight tab-ended fields are taken; the ninth, the command, may hold any text
      // and is never split.
      while (fields.size() < 8) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string::npos) break;
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
      }
      char* end = nullptr;
      // A line with fewer than eight fields, or whose sequence field is not wholly a positive
      // number, is skipped.
      const long seq = fields.size() == 8 ? std::strtol(fields[0].c_str(), &end, 10) : 0;
      if (seq > 0 && end && *end == '\0') {
        // Sequence numbers start at 1, so job 3 is stored under index 2; plain assignment lets a
        // later line for the same job replace an earlier one.
        ended[static_cast<size_t>(seq - 1)] = {std::atoi(fields[6].c_str()), std::atoi(fields[7].c_str())};
      }
    }
    header = false;
    line.clear();
    if (c == EOF) break;
  }
  std::fclose(f);
  return ended;
}

// Judges one variant from its folder. A readable report.txt decides between done and failed.
// Without a report, the job log entry, when there is one, marks it failed with a reason. With
// neither, the outcome is returned as constructed.
VariantOutcome ReadOutcome(const fs::path& dir, size_t index, const JobEnd* ended) {
  VariantOutcome outcome;
  const std::string name = VariantName(index);
  const fs::path folder = dir / "variants" / name;
  std::error_code ec;
  // Paths are stored relative to the sweep folder, as "variants/0007/canvas.png", the form the
  // page script looks for with files.includes; sorting makes their order independent of the
  // directory walk.
  if (fs::is_directory(folder, ec)) {
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      // Files whose names start with a dot are writes under way.
      if (!it->is_regular_file(ec) || it->path().filename().string().starts_with(".")) continue;
      outcome.files.push_back(("variants/" + name + "/") + fs::relative(it->path(), folder, ec).generic_string());
    }
    std::sort(outcome.files.begin(), outcome.files.end());
  }
  TextLimits limits;
  limits.maxFileBytes = size_t{4} << 20;
  auto report = ReadTextLines(folder / "report.txt", limits);
  if (!report.ok()) {
    // Never ran, or ended before its report: killed, or veltrin-batch could not be started.
    if (ended) {
      outcome.state = VariantOutcome::State::Failed;
      // When a signal is recorded it is reported instead of the exit status.
      outcome.message = ended->signal ? "stopped by signal " + std::to_string(ended->signal) + " before it ended"
                                      : "ended with exit status " + std::to_string(ended->exitStatus) +
                                            " and no report (is veltrin-batch on the PATH?)";
    }
    return outcome;
  }
  for (const std::string& line : *report) {
    // A line beginning "veltrin-batch: " carries the run's error; the 15-character prefix is
    // dropped, and only the first such line counts.
    if (line.starts_with("veltrin-batch: ")) {
      outcome.message = line.substr(15);
      break;
    }
  }
  // Without an error, the report's first line becomes the shown result; even then, a missing
  // canvas.png turns the variant into a failure.
  if (!report->empty() && outcome.message.empty()) outcome.result = report->front();
  if (outcome.message.empty() && !fs::is_regular_file(folder / "canvas.png", ec))
    outcome.message = "no canvas picture was written";
  outcome.state = outcome.message.empty() ? VariantOutcome::State::Done : VariantOutcome::State::Failed;
  return outcome;
}

namespace {

// Checks only the lead-byte and continuation-byte patterns, which is what Js needs to tell UTF-8
// text from Latin-1 bytes.
bool ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

// A JavaScript string literal that is safe inside a <script> element. Texts that are not UTF-8
// are the program's Latin-1 symbols and messages.
std::string Js(const std::string& s) {
  const bool utf8 = ValidUtf8(s);
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    char esc[8];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&' || (c >= 0x80 && !utf8)) {
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Escapes the four characters that matter in element text and quoted attributes; here it is used
// for the title built from the plan's file name.
std::string Html(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// The tile classes failed and notrun match the state strings WriteSweepPage gives each variant.
const char* kStyle = R"CSS(
body { font: 14px sans-serif; margin: 0; background: #f4f4f2; color: #222; }
header { position: sticky; top: 0; background: #fff; border-bottom: 1px solid #ccc; padding: 8px 16px; z-index: 1; }
h1 { font-size: 18px; margin: 0 0 4px 0; }
#controls { display: flex; flex-wrap: wrap; gap: 12px; align-items: center; margin-top: 6px; }
#controls label { white-space: nowrap; }
#grid { display: grid; grid-template-columns: repeat(auto-fill, minmax(220px, 1fr)); gap: 10px; padding: 12px 16px; }
.tile { margin: 0; background: #fff; border: 2px solid #ddd; border-radius: 4px; cursor: pointer; overflow: hidden; }
.tile:hover { border-color: #58a; }
.tile img, .tile .missing { display: block; width: 100%; aspect-ratio: 840 / 680; object-fit: contain; background: #fff; }
.tile .missing { display: flex; align-items: center; justify-content: center; background: #ddd; color: #666; }
.tile figcaption { padding: 4px 6px; font-size: 12px; line-height: 1.35; }
.tile .values { font-weight: bold; }
.tile .result { color: #555; }
.tile.failed { border-color: #c33; }
.tile.failed .result { color: #c33; }
.tile.notrun { opacity: 0.6; }
#viewer { position: fixed; inset: 0; background: rgba(0,0,0,0.8); display: flex; z-index: 2;
          align-items: center; justify-content: center; }
#viewer[hidden] { display: none; }
#viewer .panel { background: #fff; padding: 12px; border-radius: 4px; max-width: 95vw; max-height: 95vh; overflow: auto; }
#viewer img { max-width: 90vw; max-height: 70vh; display: block; }
#viewer ul { margin: 6px 0; padding-left: 20px; }
#viewer pre { white-space: pre-wrap; word-break: break-all; font-size: 12px; }
#viewer .close { float: right; }
)CSS";

// Relies on the sweep object written before it: at load it reads the address hash, builds the sort
// and filter controls and renders the grid. Each change re-renders and writes the view back into
// the hash with history.replaceState.
const char* kScript = R"JS(
const axes = sweep.axes;
const state = { sort: "", down: false, filters: {} };
function label(v) {
  return axes.map((a, k) => a.name + " " + a.labels[v.choice[k]]).join(" \u00b7 ");
}
function compare(a, b) {
  if (state.sort === "") return a.n - b.n;
  const k = axes.findIndex(x => x.name === state.sort);
  if (k < 0) return a.n - b.n;
  const x = axes[k].values[a.choice[k]], y = axes[k].values[b.choice[k]];
  let c = axes[k].numeric ? Number(x) - Number(y) : String(x).localeCompare(String(y));
  if (c === 0) return a.n - b.n;  // equals keep their variant order either way
  return state.down ? -c : c;
}
function shown(v) {
  return axes.every((a, k) => !(a.name in state.filters) || a.labels[v.choice[k]] === state.filters[a.name]);
}
function tile(v) {
  const f = document.createElement("figure");
  f.className = "tile " + v.state;
  f.dataset.n = v.n;
  let picture;
  if (v.state === "done") {
    picture = document.createElement("img");
    picture.src = v.folder + (v.files.includes(v.folder + "/thumb.png") ? "/thumb.png" : "/canvas.png");
    picture.loading = "lazy";
    picture.alt = label(v);
  } else {
    picture = document.createElement("div");
    picture.className = "missing";
    picture.textContent = v.state === "failed" ? "failed" : "not run yet";
  }
  f.appendChild(picture);
  const c = document.createElement("figcaption");
  const values = document.createElement("div");
  values.className = "values";
  values.textContent = "#" + v.name + "  " + label(v);
  const result = document.createElement("div");
  result.className = "result";
  result.textContent = v.state === "failed" ? v.message : v.result;
  c.append(values, result);
  f.appendChild(c);
  f.addEventListener("click", () => open(v));
  return f;
}
function render() {
  const grid = document.getElementById("grid");
  grid.replaceChildren(...sweep.variants.filter(shown).sort(compare).map(tile));
  const h = [];
  if (state.sort) h.push("sort=" + (state.down ? "-" : "") + encodeURIComponent(state.sort));
  for (const [k, v] of Object.entries(state.filters)) h.push(encodeURIComponent(k) + "=" + encodeURIComponent(v));
  history.replaceState(null, "", h.length ? "#" + h.join("&") : location.pathname);
}
function open(v) {
  const panel = document.querySelector("#viewer .panel");
  panel.replaceChildren();
  const shut = document.createElement("button");
  shut.className = "close";
  shut.textContent = "Close";
  shut.addEventListener("click", close);
  panel.appendChild(shut);
  const title = document.createElement("h2");
  title.textContent = "Variant " + v.name + ": " + label(v);
  panel.appendChild(title);
  if (v.state === "done") {
    for (const name of ["/canvas.png", "/view.png"]) {
      if (!v.files.includes(v.folder + name)) continue;
      const img = document.createElement("img");
      img.src = v.folder + name;
      panel.appendChild(img);
    }
  }
  const p = document.createElement("p");
  p.textContent = v.state === "failed" ? "Failed: " + v.message : v.state === "done" ? v.result : "Not run yet.";
  panel.appendChild(p);
  const list = document.createElement("ul");
  for (const file of v.files) {
    const li = document.createElement("li");
    const a = document.createElement("a");
    a.href = file;
    a.textContent = file;
    li.appendChild(a);
    if (file.endsWith("/variant.vlt")) li.append(" (the variant as a project: open it in the studio, or drop it there)");
    list.appendChild(li);
  }
  panel.appendChild(list);
  const cmd = document.createElement("p");
  cmd.innerHTML = "<small>Run alone from this folder:</small>";
  const code = document.createElement("pre");
  code.textContent = v.command;
  panel.append(cmd, code);
  document.getElementById("viewer").hidden = false;
}
function close() { document.getElementById("viewer").hidden = true; }
function controls() {
  const box = document.getElementById("controls");
  const sortLabel = document.createElement("label");
  sortLabel.append("Sort by ");
  const sort = document.createElement("select");
  sort.id = "sort";
  sort.add(new Option("variant", ""));
  for (const a of axes) sort.add(new Option(a.name, a.name));
  sort.value = state.sort;
  sort.addEventListener("change", () => { state.sort = sort.value; render(); });
  sortLabel.appendChild(sort);
  const down = document.createElement("select");
  down.id = "direction";
  down.add(new Option("up", "up"));
  down.add(new Option("down", "down"));
  down.value = state.down ? "down" : "up";
  down.addEventListener("change", () => { state.down = down.value === "down"; render(); });
  sortLabel.appendChild(down);
  box.appendChild(sortLabel);
  for (const a of axes) {
    const l = document.createElement("label");
    l.append(a.name + " ");
    const s = document.createElement("select");
    s.dataset.axis = a.name;
    s.add(new Option("all", ""));
    for (const v of a.labels) s.add(new Option(v, v));
    s.value = state.filters[a.name] || "";
    s.addEventListener("change", () => {
      if (s.value === "") delete state.filters[a.name]; else state.filters[a.name] = s.value;
      render();
    });
    l.appendChild(s);
    box.appendChild(l);
  }
}
// The address keeps the view: #sort=-seed&angle=20 sorts by seed downwards and shows angle 20;
// #open=7 opens variant 7.
for (const part of location.hash.replace(/^#/, "").split("&").filter(Boolean)) {
  const [k, v] = part.split("=").map(decodeURIComponent);
  if (k === "sort") { state.down = v.startsWith("-"); state.sort = v.replace(/^-/, ""); }
  else if (k === "open") state.open = Number(v);
  else if (axes.some(a => a.name === k)) state.filters[k] = v;
}
controls();
render();
if (state.open) { const v = sweep.variants.find(x => x.n === state.open); if (v) open(v); }
document.getElementById("viewer").addEventListener("click", e => { if (e.target.id === "viewer") close(); });
document.addEventListener("keydown", e => { if (e.key === "Escape") close(); });
)JS";

}  // namespace

// Builds the page's data as a JavaScript object literal with one entry per axis and one per
// outcome, then wraps it with the style and script into a single HTML file.
Status WriteSweepPage(const SweepPlan& plan, const fs::path& dir, const std::vector<VariantOutcome>& outcomes) {
  // The not-run count is the remainder: 10 outcomes with 6 done and 1 failed show 3 not run.
  size_t done = 0, failed = 0;
  for (const VariantOutcome& o : outcomes) {
    done += o.state == VariantOutcome::State::Done;
    failed += o.state == VariantOutcome::State::Failed;
  }
  // The job lines, to show how to run one variant alone.
  std::vector<std::string> commands;
  // Line i of jobs.txt is taken as variant i's command. A trailing newline adds no empty command,
  // and an empty line in the middle keeps its place so later lines stay aligned. An unreadable
  // file leaves every command empty.
  if (auto jobs = ReadBytes(dir / "jobs.txt", size_t{64} << 20); jobs.ok()) {
    size_t start = 0;
    while (start < jobs->size()) {
      size_t end = jobs->find('\n', start);
      if (end == std::string::npos) end = jobs->size();
      commands.push_back(jobs->substr(start, end - start));
      start = end + 1;
    }
  }
  std::string data = "const sweep = {\n  axes: [";
  for (size_t k = 0; k < plan.axes.size(); ++k) {
    const SweepAxis& a = plan.axes[k];
    // Numeric axes carry their values, which the script compares with Number(); other axes carry
    // their labels as values, compared with localeCompare.
    data += (k ? ",\n    " : "\n    ") + std::string("{name: ") + Js(a.name) +
            ", numeric: " + (a.numeric ? "true" : "false") + ", values: [";
    for (size_t i = 0; i < a.values.size(); ++i) data += (i ? ", " : "") + Js(a.numeric ? a.values[i] : a.labels[i]);
    data += "], labels: [";
    for (size_t i = 0; i < a.labels.size(); ++i) data += (i ? ", " : "") + Js(a.labels[i]);
    data += "]}";
  }
  data += "],\n  variants: [";
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const VariantOutcome& o = outcomes[i];
    const char* state = o.state == VariantOutcome::State::Done     ? "done"
                        : o.state == VariantOutcome::State::Failed ? "failed"
                                                                   : "notrun";
    // n counts from 1, matching the folder name and the #open= address the script reads.
    data += (i ? ",\n    " : "\n    ") + std::string("{n: ") + std::to_string(i + 1) + ", name: " + Js(VariantName(i)) +
            ", folder: " + Js("variants/" + VariantName(i)) + ", state: \"" + state + "\", choice: [";
    // choice[k] indexes axis k's values and labels; the script reads it as v.choice[k] for
    // captions, sorting and filters.
    const std::vector<size_t> choice = plan.Choice(i);
    for (size_t k = 0; k < choice.size(); ++k) data += (k ? ", " : "") + std::to_string(choice[k]);
    data += "], result: " + Js(o.result) + ", message: " + Js(o.message) + ", files: [";
    for (size_t k = 0; k < o.files.size(); ++k) data += (k ? ", " : "") + Js(o.files[k]);
    data += "], command: " + Js(i < commands.size() ? commands[i] : std::string()) + "}";
  }
  data += "]\n};\n";

  const std::string title = "Sweep " + plan.file.filename().string();
  // The data must come before kScript, because the script uses sweep as soon as it runs.
  std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Html(title) +
                     "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<header>\n<h1>" + Html(title) +
                     "</h1>\n<div id=\"summary\">" + std::to_string(outcomes.size()) +
                     " variants: " + std::to_string(done) + " done, " + std::to_string(failed) + " failed, " +
                     std::to_string(outcomes.size() - done - failed) +
                     " not run. <a href=\"sheet.png\">All as one picture</a> \u00b7 <a href=\"jobs.txt\">jobs</a>"
                     "</div>\n<div id=\"controls\"></div>\n</header>\n<main id=\"grid\"></main>\n"
                     "<div id=\"viewer\" hidden><div class=\"panel\"></div></div>\n<script>\n" +
                     data + kScript + "</script>\n</body>\n</html>\n";
  // Every "\n" of the page becomes "\r\n"; the reserve allows about 5% growth for the added bytes.
  std::string crlf;
  crlf.reserve(page.size() + page.size() / 20);
  for (char c : page) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return WriteFileAtomically(dir / "index.html", crlf);
}

// Lays the variants out row by row in a near-square grid of 168 by 136 tiles, with 4-pixel gaps
// around and between them.
Status WriteSweepSheet(const fs::path& dir, const std::vector<VariantOutcome>& outcomes) {
  constexpr int kGap = 4;
  const int n = static_cast<int>(outcomes.size());
  int columns = 1;
  while (columns * columns < n) ++columns;
  const int rows = (n + columns - 1) / columns;
  Raster sheet(kGap + columns * (kTileW + kGap), kGap + rows * (kTileH + kGap), Rgb{255, 255, 255});
  // A variant's own small picture is read where it wrote one; else its canvas is shrunk here.
  auto picture = [&](const fs::path& folder) -> std::optional<Raster> {
    // thumb.png is tried first. A file of any size other than a tile or a full canvas is passed
    // over for the next one, and nothing usable leaves the tile filled with a flat colour.
    for (const char* name : {"thumb.png", "canvas.png"}) {
      auto bytes = ReadBytes(folder / name, size_t{64} << 20);
      if (!bytes.ok()) continue;
      auto decoded = DecodePng(*bytes);
      if (!decoded.ok()) continue;
      if (decoded->width() == kTileW && decoded->height() == kTileH) return std::move(*decoded);
      if (decoded->width() == 840 && decoded->height() == 680) return ShrunkCanvas(*decoded);
    }
    return std::nullopt;
  };
  for (int i = 0; i < n; ++i) {
    const VariantOutcome& o = outcomes[static_cast<size_t>(i)];
    const int left = kGap + (i % columns) * (kTileW + kGap), top = kGap + (i / columns) * (kTileH + kGap);
    std::optional<Raster> tile;
    if (o.state == VariantOutcome::State::Done) tile = picture(dir / "variants" / VariantName(static_cast<size_t>(i)));
    // Failed variants are red; variants not done, or done without a usable picture, are grey.
    const Rgb fill = o.state == VariantOutcome::State::Failed ? Rgb{200, 60, 60} : Rgb{150, 150, 150};
    for (int y = 0; y < kTileH; ++y)
      for (int x = 0; x < kTileW; ++x) sheet.at(left + x, top + y) = tile ? tile->at(x, y) : fill;
  }
  auto png = EncodePngQuickly(sheet);
  if (!png.ok()) return Status::Fail("cannot write " + (dir / "sheet.png").string() + ": " + png.error());
  // The PNG is encoded fully before anything is written, so an encoding failure leaves any earlier
  // sheet.png in place.
  return WriteFileAtomically(dir / "sheet.png", *png);
}

}  // namespace veltrin
