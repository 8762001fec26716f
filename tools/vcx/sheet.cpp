/*
 * Draws catalogued game pictures at several sampling steps onto one labelled contact sheet and
 * writes it as a PNG. writeSheet loads the palette and terrain, turns catalogue entries into cells
 * through drawAsGame, adds windows of the terrain itself, then places the cells in rows. The
 * sheet's height is known just after placement, so painting on the Canvas is a second pass over
 * the same cells, matched to their places by position. Drawings stay palette indices until that
 * pass, where colour turns them into RGBA.
 */
#include "sheet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "label_font.h"
#include "vcx_io.h"

namespace zx::vcx {
namespace {

// How the game lays a sprite out on the screen: "up" draws the first stored row lowest,
// "leftward" runs the columns right to left (Part of the sprite catalogue of the game).
enum class Layout { kDown, kUp, kUpLeftward, kTracer, kFull, kTerrain };

// One file drawn in one layout, giving one cell per value in steps; a file that needs two layouts
// has two entries.
struct Entry {
  const char* file;
  Layout layout;
  std::vector<int> steps;
  const char* note;
};

// The order here is the order of the cells on the sheet. The terrain entry has no steps and is
// skipped by writeSheet's main loop, which cuts its windows separately.
std::vector<Entry> catalogue() {
  const std::vector<int> heli = {4, 8, 16};
  const std::vector<int> enemy = {2, 4, 8, 16};
  const std::vector<int> blast = {2, 4, 8};
  return {
      {"made.vcx", Layout::kFull, {1}, "intro"},
      {"title1.vcx", Layout::kFull, {1}, "title"},
      {"HELP1.VCX", Layout::kFull, {1}, "help"},
      {"orbc62.vcx", Layout::kUpLeftward, {25, 12, 4}, "take-off"},
      {"orbc62.vcx", Layout::kUp, heli, "heli"},
      {"cop1.vcx", Layout::kUp, heli, "heli"},
      {"orbc66.vcx", Layout::kUp, heli, "heli"},
      {"orbc63.vcx", Layout::kUp, heli, "heli"},
      {"ob5.vcx", Layout::kDown, enemy, "wave 1 3"},
      {"orb13.vcx", Layout::kDown, enemy, "wave 2 6"},
      {"jet1.vcx", Layout::kDown, enemy, "wave 4"},
      {"orb12.vcx", Layout::kDown, enemy, "wave 5 8"},
      {"orb6.vcx", Layout::kDown, enemy, "wave 7 formation"},
      {"tank1.vcx", Layout::kDown, enemy, "tank"},
      {"orb12ex1.vcx", Layout::kDown, blast, "blast"},
      {"orb12ex2.vcx", Layout::kDown, blast, "blast"},
      {"orb12ex3.vcx", Layout::kDown, blast, "blast"},
      {"orb12ex4.vcx", Layout::kDown, blast, "blast"},
      {"orb12ex5.vcx", Layout::kDown, blast, "blast"},
      {"orb12cb1.vcx", Layout::kDown, blast, "blast"},
      {"orb12cb2.vcx", Layout::kDown, blast, "blast"},
      {"orblowup.vcx", Layout::kDown, blast, "blast"},
      {"smoke1.vcx", Layout::kDown, {2}, "smoke"},
      {"smoke2.vcx", Layout::kDown, {2}, "smoke"},
      {"smoke3.vcx", Layout::kDown, {2}, "smoke"},
      {"clouds.vcx", Layout::kUpLeftward, {6, 8, 20, 30}, "cloud puff"},
      {"orb1.vcx", Layout::kUp, {1, 2, 3, 4}, "flak"},
      {"grnd2air.vcx", Layout::kDown, {2, 4, 8, 16}, "sam"},
      {"m1.vcx", Layout::kUp, {3, 6, 10, 18}, "missile"},
      {"b1.vcx", Layout::kUp, {4, 8}, "impact"},
      {"b2.vcx", Layout::kUp, {4, 8}, "impact"},
      {"b3.vcx", Layout::kUp, {4, 8}, "impact"},
      {"b4.vcx", Layout::kUp, {4, 8}, "impact"},
      {"bul1.vcx", Layout::kTracer, {4}, "tracer"},
      {"tt8.vcx", Layout::kTerrain, {}, "terrain"},
  };
}

struct Rgba {
  uint8_t r, g, b, a;
};

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, Rgba{24, 24, 32, 255}) {}
  int width() const { return w_; }
  int height() const { return h_; }
  void set(int x, int y, Rgba c) {
    // Clipping here lets fill, text and the painting loops run past the edges without checks of
    // their own.
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
  }
  void fill(int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) set(x, y, c);
  }
  void text(int x, int y, const std::string& s, Rgba c) {
    for (char ch : s) {
      const auto g = labelGlyph(ch);
      // A glyph is five rows of three bits, with bit 4 as the leftmost column. The advance of 4
      // leaves one blank column between characters.
      for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
          if (g[r] & (4 >> k)) set(x + k, y + r, c);
      x += 4;
    }
  }
  std::vector<uint8_t> rgba(int scale) const {
    // Enlarges by repeating pixels: at scale 2, output pixel (5, 3) comes from canvas pixel (2,
    // 1).
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4 * scale * scale);
    const int ow = w_ * scale;
    for (int y = 0; y < h_ * scale; ++y)
      for (int x = 0; x < ow; ++x) {
        const Rgba c = px_[static_cast<size_t>(y / scale) * w_ + x / scale];
        uint8_t* p = &out[(static_cast<size_t>(y) * ow + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
      }
    return out;
  }

 private:
  int w_, h_;
  std::vector<Rgba> px_;
};

Rgba colour(const Palette& pal, uint8_t idx) {
  return {dacTo8(pal[3 * idx]), dacTo8(pal[3 * idx + 1]), dacTo8(pal[3 * idx + 2]), 255};
}

// One drawn picture: indices with -1 for "not written".
struct Drawn {
  int w = 0, h = 0;
  std::vector<int> px;
};

// Samples the picture at step s and leaves -1 where the stored index is 0, so the backdrop shows
// through there. For the tracer, s is the vertical spacing of the dots instead of a sampling step.
Drawn drawAsGame(const Picture& pic, Layout layout, int s) {
  Drawn d;
  if (layout == Layout::kTracer) {
    // Tracer bands are two stored rows high whatever s is. The first band lands lowest: height 8
    // with s = 4 gives 4 bands, a drawing 16 high, and dots in rows 12, 8, 4 and 0.
    const int bands = pic.height / 2;
    d.w = 3;
    d.h = std::max(1, bands * s);
    d.px.assign(static_cast<size_t>(d.w) * d.h, -1);
    for (int i = 1; i <= bands; ++i)
      for (int j = 8; j <= 10; ++j) {
        // The three columns read are stored columns 7 to 9; a narrower picture leaves the missing
        // ones unwritten.
        if (j - 1 >= pic.width) continue;
        const uint8_t p = pic.at(j - 1, (i - 1) * 2);
        if (p) d.px[static_cast<size_t>(d.h - s * i) * d.w + (j - 8)] = p;
      }
    return d;
  }
  // Division drops leftover pixels: width 30 at step 4 gives 7 columns. A step larger than the
  // picture gives an empty drawing.
  const int bands = pic.height / s;
  const int cols = pic.width / s;
  d.w = cols;
  d.h = bands;
  d.px.assign(static_cast<size_t>(std::max(0, cols * bands)), -1);
  for (int i = 1; i <= bands; ++i)
    for (int j = 1; j <= cols; ++j) {
      // Takes the last column and the first row of each s by s block: step 4 reads columns 3, 7,
      // 11 and rows 0, 4, 8.
      const uint8_t p = pic.at(j * s - 1, (i - 1) * s);
      if (!p) continue;
      // With the bands counted from 1, bands - i puts the first stored band on the bottom row and
      // the last on row 0.
      const int y = (layout == Layout::kDown || layout == Layout::kFull) ? i - 1 : bands - i;
      const int x = layout == Layout::kUpLeftward ? cols - j : j - 1;
      d.px[static_cast<size_t>(y) * cols + x] = p;
    }
  return d;
}

struct Cell {
  Drawn drawn;
  std::string label;
  // Borrowed from writeSheet's local terrain, which outlives the cells.
  const Picture* backdrop = nullptr;  // terrain behind the sprite, if any
  int backdropRow = 0;
};

}  // namespace

bool writeSheet(const std::filesystem::path& dataDir, const std::filesystem::path& out, int scale,
                const std::string& filter, Error& error) {
  Palette pal;
  if (!readPalette(dataDir / "tt5.pal", pal, error)) return false;
  std::vector<Picture> pictures;
  pictures.reserve(64);  // cells point into it: no reallocation
  std::vector<Cell> cells;
  Picture terrain;
  Error terrainError;
  // Terrain is optional: if it can't be read, its error stays in terrainError and the sheet simply
  // has no backdrops or terrain windows.
  const bool haveTerrain = readVcx(dataDir / "tt8.vcx", terrain, terrainError);
  int backdropRow = 0;
  for (const Entry& e : catalogue()) {
    if (e.layout == Layout::kTerrain) continue;
    if (!filter.empty() && std::string(e.file).find(filter) == std::string::npos) continue;
    pictures.emplace_back();
    std::error_code ec;
    if (!std::filesystem::exists(dataDir / e.file, ec)) {
      std::fprintf(stderr, "vcx sheet: %s is missing, left out\n", e.file);
      pictures.pop_back();
      continue;
    }
    // Unlike a missing file, one that exists but can't be read ends the whole sheet with an error.
    if (!readVcx(dataDir / e.file, pictures.back(), error)) return false;
    const Picture& pic = pictures.back();
    for (int s : e.steps) {
      Cell c;
      c.drawn = drawAsGame(pic, e.layout, s);
      c.label =
          std::string(e.file) + " " + std::to_string(pic.width) + "X" + std::to_string(pic.height);
      if (e.layout != Layout::kFull) c.label += " S" + std::to_string(s);
      if (haveTerrain && e.layout != Layout::kFull && terrain.width == 320) {
        c.backdrop = &terrain;
        c.backdropRow = backdropRow;
        // Moves the next backdrop 173 rows down, wrapping early enough that the 200 rows used stay
        // inside a tall terrain. At height 2000 the starts wrap at 1600, so 1557 is followed by
        // 130. The max keeps the divisor positive for heights of 400 or less.
        backdropRow = (backdropRow + 173) % std::max(1, terrain.height - 400);
      }
      cells.push_back(std::move(c));
    }
  }
  if (haveTerrain && terrain.width == 320 &&
      (filter.empty() || std::string("tt8.vcx").find(filter) != std::string::npos)) {
    const int h = terrain.height;
    // Start rows of 200-row windows, some fixed and some relative to the height. Those that don't
    // fit are dropped below: at height 600, start 600 is skipped and 325 is kept.
    const int rows[] = {0,           125,        325,         h / 4 + 100, 600,
                        h / 2 - 200, h / 2 + 50, h / 2 + 250, h - 500,     h - 320};
    for (int r : rows) {
      if (r < 0 || r + 200 > h) continue;
      Cell c;
      c.drawn.w = 320;
      c.drawn.h = 200;
      c.drawn.px.resize(320 * 200);
      // Index 0 is copied as a real colour here, not turned into -1 as for sprites.
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) c.drawn.px[y * 320 + x] = terrain.at(x, r + y);
      c.label = "tt8.vcx rows " + std::to_string(r) + "-" + std::to_string(r + 199);
      cells.push_back(std::move(c));
    }
  }
  // Flow layout: cells left to right, wrapping at the sheet width.
  const int sheetW = 1300;
  const int pad = 6;
  struct Place {
    int x, y, w, h;
  };
  std::vector<Place> places;
  int x = pad, y = pad, rowH = 0;
  for (const Cell& c : cells) {
    // Leaves room for the drawing or the label, at 4 pixels a character, whichever is wider, plus
    // margins. A 10 by 6 drawing with a 20-character label gets a place 88 wide and 24 high, the
    // last 8 rows being the label strip.
    const int w = std::max({c.drawn.w, static_cast<int>(c.label.size()) * 4, 16}) + 8;
    const int h = std::max(c.drawn.h, 8) + 8 + 8;
    if (x + w > sheetW - pad) {
      x = pad;
      y += rowH + pad;
      rowH = 0;
    }
    places.push_back({x, y, w, h});
    x += w + pad;
    rowH = std::max(rowH, h);
  }
  const int sheetH = y + rowH + pad;
  // Trims the sheet to the width in use. With no cells this stays 0, and writeRgbaPng then refuses
  // the image.
  int usedW = 0;
  for (const Place& p : places) usedW = std::max(usedW, p.x + p.w + pad);
  Canvas canvas(std::min(sheetW, usedW), sheetH);
  for (size_t k = 0; k < cells.size(); ++k) {
    const Cell& c = cells[k];
    const Place& p = places[k];
    const int areaH = p.h - 8;
    for (int yy = 0; yy < areaH; ++yy)
      for (int xx = 0; xx < p.w; ++xx) {
        Rgba bg{70, 78, 70, 255};
        // The modulo repeats the backdrop across cells wider than 320 or higher than 200.
        if (c.backdrop) bg = colour(pal, c.backdrop->at(xx % 320, c.backdropRow + yy % 200));
        canvas.set(p.x + xx, p.y + yy, bg);
      }
    // Centres the drawing in the area above the label strip.
    const int ox = p.x + (p.w - c.drawn.w) / 2;
    const int oy = p.y + (areaH - c.drawn.h) / 2;
    for (int yy = 0; yy < c.drawn.h; ++yy)
      for (int xx = 0; xx < c.drawn.w; ++xx) {
        const int v = c.drawn.px[static_cast<size_t>(yy) * c.drawn.w + xx];
        if (v >= 0) canvas.set(ox + xx, oy + yy, colour(pal, static_cast<uint8_t>(v)));
      }
    canvas.text(p.x + 1, p.y + areaH + 2, c.label, Rgba{230, 230, 200, 255});
  }
  return writeRgbaPng(out, canvas.width() * scale, sheetH * scale, canvas.rgba(scale), error);
}

}  // namespace zx::vcx
