// Paints a simulated camera's scene: a room around the camera in its own
// colours, with its name on the wall, a whiteboard, a desk, colour patches and
// the pan angle every 30 degrees, so every control shows in the picture.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>

#include "port/sim/sim_camera.h"
#include "port/sim/sim_scene_layout.h"
#include "port/sim/sim_scene_picture.h"

namespace sim {

// 3x5 glyphs, rows top to bottom, '#' set.
const char* SimGlyph(char c) {
    // Each string holds 15 cells row by row, so cell i sits in row i / 3 and column i % 3. The
    // strings are literals, so a returned pointer stays valid for the whole run.
    static const struct {
        char c;
        const char* rows;
    } kGlyphs[] = {
        {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"}, {'3', "###..####..####"},
        {'4', "#.##.####..#..#"}, {'5', "####..###..####"}, {'6', "####..####.####"}, {'7', "###..#..#..#..#"},
        {'8', "####.#####.####"}, {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."},
        {'C', "####..#..#..###"}, {'D', "##.#.##.##.###."}, {'E', "####..####..###"}, {'F', "####..####..#.."},
        {'G', "####..#.##.####"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"}, {'J', "..#..#..##.####"},
        {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"}, {'N', "##.#.##.##.##.#"},
        {'O', "####.##.##.####"}, {'P', "####.#####..#.."}, {'Q', "####.##.####..#"}, {'R', "####.###.#.##.#"},
        {'S', "####..###..####"}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."},
        {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"},
        {'-', "......###......"}, {'#', "#.#####.#####.#"}, {'.', ".............#."}, {'_', "............###"},
        {':', ".#........#...."},
    };
    // Lower-case letters share the capitals' glyphs. The cast to unsigned char is needed because
    // toupper is undefined for negative char values.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& glyph : kGlyphs) {
        if (glyph.c == upper) return glyph.rows;
    }
    // Characters without a glyph come back as 15 blank cells, not null. DrawClock depends on that,
    // since it reads all 15 cells without looking for the terminator.
    return "...............";
}

namespace {

struct Rgb {
    int r, g, b;
};

struct Yuv {
    std::uint8_t y, cb, cr;
};

// Full-range conversion with the BT.601 weights. The chroma weights add up to zero, so greys land
// on 128. The red patch {200, 40, 40} becomes y 88, cb 101, cr 208.
Yuv ToYuv(Rgb c) {
    // Rounding can step past the byte range: pure blue gives cb 255.5, which rounds to 256 and is
    // cut to 255 here instead of wrapping to 0.
    const auto clip = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return {clip(0.299 * c.r + 0.587 * c.g + 0.114 * c.b), clip(128 - 0.168736 * c.r - 0.331264 * c.g + 0.5 * c.b),
            clip(128 + 0.5 * c.r - 0.418688 * c.g - 0.081312 * c.b)};
}

// wall_a and wall_b alternate around the room, and accent colours the name, the pen and nothing
// structural.
struct Palette {
    Rgb wall_a, wall_b, floor, ceiling, accent;
};

// One palette per camera, so two cameras never look alike.
constexpr Palette kPalettes[] = {
    {{222, 184, 135}, {196, 140, 84}, {110, 80, 60}, {240, 232, 220}, {190, 50, 35}},
    {{150, 190, 212}, {92, 140, 172}, {66, 78, 96}, {228, 238, 244}, {30, 110, 200}},
    {{172, 202, 150}, {112, 160, 100}, {84, 92, 68}, {236, 242, 228}, {40, 140, 50}},
    {{196, 174, 214}, {142, 112, 172}, {80, 68, 92}, {240, 234, 246}, {150, 50, 160}},
};

// Draws in degrees onto a scene it only references, so the scene must outlive it. There is no
// blending: whatever is painted later covers what was there.
class Painter {
public:
    explicit Painter(SimScene* scene) : scene_(*scene) {
        // Luma 0 with chroma 128 is black. The buffers get their full size here, and Fill indexes
        // them without any further size check.
        scene_.y.assign(static_cast<std::size_t>(SimScene::kWidth) * SimScene::kHeight, 0);
        scene_.cb.assign(static_cast<std::size_t>(SimScene::kWidth / 2) * (SimScene::kHeight / 2), 128);
        scene_.cr.assign(scene_.cb.size(), 128);
    }

    // A rectangle from (pan0, tilt0) to (pan1, tilt1) in degrees; pan wraps.
    void Fill(double pan0, double tilt0, double pan1, double tilt1, Rgb colour) {
        // The corners may come in either order. Columns and rows are half-open ranges, so
        // rectangles that share an edge value neither overlap nor leave a gap.
        const Yuv c = ToYuv(colour);
        const int x0 = Column(std::min(pan0, pan1)), x1 = Column(std::max(pan0, pan1));
        // Rows grow downwards while tilt grows upwards, so the larger tilt gives the first row.
        // Tilt does not wrap, hence the clamp; kHeight is a valid exclusive end.
        const int y0 = std::clamp(Row(std::max(tilt0, tilt1)), 0, SimScene::kHeight);
        const int y1 = std::clamp(Row(std::min(tilt0, tilt1)), 0, SimScene::kHeight);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // The mask wraps columns and works only while kWidth is a power of two. The tick
                // at pan -180 starts at column -2, which becomes 4094.
                const int wx = x & (SimScene::kWidth - 1);
                scene_.y[static_cast<std::size_t>(y) * SimScene::kWidth + wx] = c.y;
                // One chroma sample covers 2x2 luma samples, and the one at even row and even
                // column sets it. A line that touches only odd columns therefore changes luma
                // alone.
                if ((y & 1) == 0 && (x & 1) == 0) {
                    const std::size_t at = static_cast<std::size_t>(y / 2) * (SimScene::kWidth / 2) + wx / 2;
                    scene_.cb[at] = c.cb;
                    scene_.cr[at] = c.cr;
                }
            }
        }
    }

    // Draws the four sides inside the rectangle. Unlike Fill it needs pan0 and tilt0 to be the
    // smaller values; swapped corners would put the lines outside.
    void Frame(double pan0, double tilt0, double pan1, double tilt1, double line, Rgb colour) {
        Fill(pan0, tilt0, pan1, tilt0 + line, colour);
        Fill(pan0, tilt1 - line, pan1, tilt1, colour);
        Fill(pan0, tilt0, pan0 + line, tilt1, colour);
        Fill(pan1 - line, tilt0, pan1, tilt1, colour);
    }

    // Text centred on (pan, tilt), letters size degrees high.
    void Text(const std::string& text, double pan, double tilt, double size, Rgb colour) {
        // A glyph is 5 cells high and 3 wide, and the fourth cell of the advance is the gap.
        // "PLAN" at size 5 has 1-degree cells and starts 8 degrees left of its centre.
        const double cell = size / 5;
        const double advance = cell * 4;
        double left = pan - advance * static_cast<double>(text.size()) / 2;
        const double top = tilt + size / 2;
        for (char c : text) {
            const char* rows = SimGlyph(c);
            for (int i = 0; i < 15 && rows[i]; ++i) {
                if (rows[i] != '#') continue;
                // Glyph rows run downwards, so each further row lowers the tilt by one cell.
                const double x = left + cell * (i % 3), y = top - cell * (i / 3);
                Fill(x, y - cell, x + cell, y, colour);
            }
            left += advance;
        }
    }

private:
    // Floor, not truncation, keeps columns left of -180 degrees negative so that Fill can wrap
    // them. Pan -180 gives 0, pan 0 gives 2048 and pan 180 gives 4096.
    static int Column(double pan) {
        return static_cast<int>(std::floor((pan + 180) * SimScene::kWidth / 360));
    }
    static int Row(double tilt) { return static_cast<int>(std::floor((90 - tilt) * SimScene::kHeight / 180)); }

    SimScene& scene_;
};

// Picks by the number at the end of the serial, so consecutive cameras get different palettes: 7
// gives 7 % 4 = 3. Without trailing digits the hash of the device path decides.
int PaletteIndex(const SimCameraState& state, const std::string& path) {
    const std::string& serial = state.serial_number;
    // The serial's last digits count the cameras of a series.
    std::size_t digits = serial.size();
    // Walks back over at most nine digits, which keeps the number within a 32-bit unsigned long,
    // so std::stoul cannot overflow.
    while (digits > 0 && serial.size() - digits < 9 && std::isdigit(static_cast<unsigned char>(serial[digits - 1]))) {
        --digits;
    }
    const std::size_t count = sizeof(kPalettes) / sizeof(kPalettes[0]);
    // The test also protects std::stoul, which throws on an empty string.
    if (digits < serial.size()) return static_cast<int>(std::stoul(serial.substr(digits)) % count);
    return static_cast<int>(std::hash<std::string>()(path) % count);
}

// Works from back to front, because each fill covers the earlier ones: ceiling, wall and floor
// first, then marks and lettering, then the objects. Moving a background fill down would erase
// what stands before it.
void Paint(SimScene* scene, const Palette& p, const std::string& name, const std::string& serial) {
    Painter paint(scene);
    const Rgb dark{40, 40, 44}, white{246, 246, 242}, paper{250, 250, 250}, wood{150, 100, 60};
    paint.Fill(-180, 90, 180, 20, p.ceiling);
    // Twelve panels of 30 degrees close the circle. The wall spans tilt 20 to -16 and shares those
    // edges with ceiling and floor, so no row between them stays black.
    for (int panel = 0; panel < 12; ++panel) {
        const double left = -180 + panel * 30;
        paint.Fill(left, 20, left + 30, -16, panel % 2 ? p.wall_b : p.wall_a);
    }
    paint.Fill(-180, -16, 180, -90, p.floor);
    // Floor boards and ceiling beams show tilt and roll.
    for (int board = -170; board < 180; board += 20) paint.Fill(board, -16, board + 0.6, -90, dark);
    for (int beam = -180; beam < 180; beam += 45) paint.Fill(beam, 90, beam + 2, 20, p.wall_b);
    paint.Fill(-180, -15.5, 180, -16, dark);
    // A mark every 10 degrees along the wall and, every 30, the gimbal's pan that looks there.
    for (int pan = -180; pan < 180; pan += 10) {
        paint.Fill(pan - 0.15, -10, pan + 0.15, -15.5, dark);
        // Labels carry the opposite sign of the scene's pan: the mark at 30 reads -30, and the one
        // at -180 reads 180. The text sits 3 degrees beside its mark to leave the mark visible.
        if (pan % 30 == 0) paint.Text(std::to_string(pan == -180 ? 180 : -pan), pan + 3, -13, 2, dark);
    }
    paint.Text(name, 0, 13, 3, p.accent);
    paint.Text(serial, 0, 9, 1.8, dark);
    // Colour patches: saturation and white balance show on them.
    const Rgb patches[] = {{200, 40, 40}, {40, 170, 60}, {40, 70, 200}, {230, 210, 40}, {40, 190, 200}, {190, 50, 170}};
    for (int i = 0; i < 6; ++i) paint.Fill(-32 + i * 3.5, 4, -29 + i * 3.5, 0.5, patches[i]);
    for (int i = 0; i < 6; ++i) {
        // Grey steps from 20 to 245, short of black and white so that brightness and contrast
        // changes show at both ends.
        const int level = 20 + i * 45;
        paint.Fill(-32 + i * 3.5, 0, -29 + i * 3.5, -3.5, {level, level, level});
    }
    // The whiteboard with a chart and a line of writing.
    const SimSceneRegion& b = kSimWhiteboard;
    paint.Fill(b.pan - b.width / 2, b.tilt + b.height / 2, b.pan + b.width / 2, b.tilt - b.height / 2, white);
    // The lower tilt comes first here, as Frame requires, while the Fill above may take either
    // order.
    paint.Frame(b.pan - b.width / 2, b.tilt - b.height / 2, b.pan + b.width / 2, b.tilt + b.height / 2, 0.6,
                {150, 150, 150});
    paint.Text("PLAN", b.pan - 8, b.tilt + 6, 5, {30, 60, 170});
    // The bars stand on tilt -4 and are 3, 6, 9 and 12 degrees high. The last ends at pan 62,
    // inside the board's right edge at 65.
    for (int bar = 0; bar < 4; ++bar) {
        paint.Fill(b.pan + 4 + bar * 3.5, b.tilt - 8, b.pan + 6.5 + bar * 3.5, b.tilt - 8 + 3 + bar * 3,
                   bar % 2 ? Rgb{200, 50, 40} : Rgb{40, 140, 60});
    }
    paint.Fill(b.pan - 16, b.tilt - 2, b.pan - 2, b.tilt - 2.5, dark);
    paint.Fill(b.pan - 16, b.tilt - 5, b.pan - 6, b.tilt - 5.5, dark);
    // The desk seen from above, with a sheet of paper and a pen.
    const SimSceneRegion& d = kSimDesk;
    paint.Fill(d.pan - d.width / 2, d.tilt + d.height / 2, d.pan + d.width / 2, d.tilt - d.height / 2, wood);
    paint.Fill(d.pan - 10, d.tilt + 8, d.pan + 4, d.tilt - 8, paper);
    paint.Text("NOTES", d.pan - 3, d.tilt + 4, 2.5, dark);
    // The last line ends at tilt -65.9, just above the paper's lower edge at -66.
    for (int line = 0; line < 4; ++line) {
        paint.Fill(d.pan - 8, d.tilt - line * 2.5, d.pan + 2, d.tilt - line * 2.5 - 0.4, {90, 90, 120});
    }
    paint.Fill(d.pan + 8, d.tilt + 2, d.pan + 20, d.tilt + 0.8, p.accent);
    // A window and a door further round.
    paint.Fill(-110, 24, -80, 0, {170, 210, 240});
    paint.Frame(-110, 0, -80, 24, 1, white);
    paint.Fill(-95.5, 0, -94.5, 24, white);
    // The door reaches above the wall's top at 20 and below its foot at -16, so it has to follow
    // the ceiling, wall and floor.
    paint.Fill(118, 22, 136, -20, wood);
    paint.Fill(131, 2, 133, 0, {220, 200, 80});
}

}  // namespace

// Looks in the cache, paints outside the WithFamily calls because painting is slow, then stores
// the result. The name and serial are read once, so a later change of serial does not repaint the
// scene.
std::shared_ptr<const SimScene> SimSceneOf(SimCamera& camera) {
    struct SceneCache {
        std::shared_ptr<const SimScene> scene;
    };
    std::shared_ptr<const SimScene> scene;
    camera.WithFamily<SceneCache>([&scene](SceneCache& cache) { scene = cache.scene; });
    if (scene) return scene;
    const SimCameraState state = camera.State();
    auto painted = std::make_shared<SimScene>();
    Paint(painted.get(), kPalettes[PaletteIndex(state, camera.device_path())], camera.identity().friendly_name,
          state.serial_number);
    camera.WithFamily<SceneCache>([&](SceneCache& cache) {
        // Two threads may both find the cache empty and paint. The first to store wins and the
        // other drops its copy, so both return the same scene.
        if (!cache.scene) cache.scene = painted;
        scene = cache.scene;
    });
    return scene;
}

}  // namespace sim
