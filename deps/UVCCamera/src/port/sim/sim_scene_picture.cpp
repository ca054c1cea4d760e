// The simulated camera's picture from its state.
#include "port/sim/sim_scene_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/frame.h>
}

#include "port/sim/sim_camera.h"
#include "port/sim/sim_exposure_selectors.h"
#include "port/sim/sim_registry.h"
#include "port/sim/sim_standard_controls.h"

namespace sim {
namespace {

constexpr std::uint8_t kDrawInVideo = 0x01;
constexpr double kPi = 3.14159265358979323846;
// The control value that means no change of exposure; it also stands in while exposure is
// automatic.
constexpr std::int32_t kAutoExposureValue = -5;
constexpr std::int32_t kNeutralKelvin = 5000;

std::uint8_t Clip(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The pointer refers into the map, so it is valid only while that entry exists. A missing property
// gives null.
const SimControl* Control(const std::map<std::int32_t, SimControl>& table, std::int32_t property) {
    auto it = table.find(property);
    return it == table.end() ? nullptr : &it->second;
}

// A value counts only while its control is flagged manual. An absent or automatic control yields
// the neutral fallback, so it leaves the picture unchanged.
std::int32_t ManualValue(const std::map<std::int32_t, SimControl>& table, std::int32_t property,
                         std::int32_t otherwise) {
    const SimControl* c = Control(table, property);
    return c && (c->flags & port::kControlFlagsManual) ? c->value : otherwise;
}

// The camera's processing: exposure, tone curve, brightness and contrast on
// luma; saturation and white balance on chroma.
void BuildTables(SimCamera& camera, SimPictureState* state) {
    // Works out the whole processing once per possible sample value, so drawing needs only a
    // lookup per sample. The order is gain, tone curve, brightness, then contrast.
    const SimExposureState& exposure = camera.family<SimExposureState>();
    const SimStandardControls& controls = camera.family<SimStandardControls>();
    const auto& amp = controls.video_proc_amp;
    double ev = exposure.compensation_hundredths / 100.0;
    const std::int32_t exposure_value =
        ManualValue(controls.camera_control, port::kCameraControlExposure, kAutoExposureValue);
    ev += (exposure_value - kAutoExposureValue) * 0.5;  // half a step of exposure per step of the control
    // The 0.6 softens the effect of a step. A compensation of 100 with automatic exposure gives ev
    // 1 and a gain of about 1.52, which lifts a sample of 100 to 152.
    const double gain = std::pow(2.0, ev * 0.6);
    const double brightness = ManualValue(amp, port::kVideoProcAmpBrightness, 0) * 1.2;
    const double contrast = ManualValue(amp, port::kVideoProcAmpContrast, 50) / 50.0;
    const double saturation = ManualValue(amp, port::kVideoProcAmpSaturation, 50) / 50.0;
    // One unit per 100 K away from neutral: 6500 gives 15, which lowers cb and raises cr by 15 for
    // a warmer picture.
    const double warmth = (ManualValue(amp, port::kVideoProcAmpWhiteBalance, kNeutralKelvin) - kNeutralKelvin) / 100.0;
    // Integer steps around the neutral 50: 0 gives -16, 60 gives 3 and 100 gives 16.
    state->sharpen = std::clamp((ManualValue(amp, port::kVideoProcAmpSharpness, 50) - 50) * 16 / 50, -16, 16);
    for (int i = 0; i < 256; ++i) {
        const int exposed = std::clamp(static_cast<int>(std::lround(i * gain)), 0, 255);
        // The clamp above keeps the curve index within 0 to 255. The curve's outputs are scaled so
        // that 1023 becomes 255.
        const double curved = exposure.curve[static_cast<std::size_t>(exposed)] * 255.0 / 1023.0;
        // Contrast turns about mid-grey 128, so a sample that is 128 after brightness keeps its
        // value at any contrast.
        state->y_table[static_cast<std::size_t>(i)] = Clip((curved + brightness - 128) * contrast + 128);
        // Chroma is scaled about its neutral 128, so saturation 0 leaves only the white balance
        // tint.
        const double chroma = (i - 128) * saturation;
        state->cb_table[static_cast<std::size_t>(i)] = Clip(128 + chroma - warmth);
        state->cr_table[static_cast<std::size_t>(i)] = Clip(128 + chroma + warmth);
    }
}

// Fills the part of the rectangle (fractions of the frame) inside the frame.
void FillBox(AVFrame* frame, double x, double y, double w, double h, std::uint8_t luma, std::uint8_t cb,
             std::uint8_t cr) {
    // Both edges are rounded on their own rather than adding a rounded width, so boxes that share
    // an edge meet without a gap. Clamping lets callers pass boxes partly or wholly outside the
    // frame.
    const int x0 = std::clamp(static_cast<int>(std::lround(x * frame->width)), 0, frame->width);
    const int x1 = std::clamp(static_cast<int>(std::lround((x + w) * frame->width)), 0, frame->width);
    const int y0 = std::clamp(static_cast<int>(std::lround(y * frame->height)), 0, frame->height);
    const int y1 = std::clamp(static_cast<int>(std::lround((y + h) * frame->height)), 0, frame->height);
    // Without this an empty box would still colour one chroma column, and a reversed one would
    // turn into a huge memset size.
    if (x1 <= x0) return;
    for (int row = y0; row < y1; ++row) {
        std::memset(frame->data[0] + row * frame->linesize[0] + x0, luma, static_cast<std::size_t>(x1 - x0));
        // In 4:2:2 chroma is halved across but not down, so the luma row number serves all three
        // planes. At least one chroma column is written: a box from 5 to 6 uses column 2.
        const int c0 = x0 / 2, c1 = std::max(c0 + 1, x1 / 2);
        std::memset(frame->data[1] + row * frame->linesize[1] + c0, cb, static_cast<std::size_t>(c1 - c0));
        std::memset(frame->data[2] + row * frame->linesize[2] + c0, cr, static_cast<std::size_t>(c1 - c0));
    }
}

// Repeats the projection of SimProjectBox, and the two must change together or the outlines will
// no longer surround the figures. With a field of 80, a figure 10 degrees right of the view centre
// has cx 0.625, or 0.375 when mirrored.
void DrawFigure(AVFrame* frame, const SimPictureState& state, const SimFigurePlace& place) {
    const SimView& view = state.view;
    const double vertical = view.field * view.aspect;
    double cx = 0.5 + (place.pan - view.pan) / view.field;
    if (view.mirror) cx = 1 - cx;
    const double w = place.width / view.field, h = place.height / vertical;
    const double top = 0.5 - (place.tilt - view.tilt) / vertical - h / 2;
    const auto fill = [&](double x, double y, double bw, double bh, const std::array<std::uint8_t, 3>& yuv) {
        // Figure colours pass through the same tables as the scene, so exposure, saturation and
        // white balance act on both alike.
        FillBox(frame, x, y, bw, bh, state.y_table[yuv[0]], state.cb_table[yuv[1]], state.cr_table[yuv[2]]);
    };
    const std::array<std::uint8_t, 3> skin{184, 103, 157}, trousers{60, 135, 125};
    // From the top down: head to 0.2 of the height, torso from 0.22 to 0.64, then two legs
    // mirrored about the centre.
    fill(cx - w * 0.22, top, w * 0.44, h * 0.2, skin);
    fill(cx - w / 2, top + h * 0.22, w, h * 0.42, place.yuv);
    fill(cx - w * 0.42, top + h * 0.64, w * 0.36, h * 0.36, trousers);
    fill(cx + w * 0.06, top + h * 0.64, w * 0.36, h * 0.36, trousers);
}

void DrawOutline(AVFrame* frame, const SimPerson& box) {
    const double line = 3.0 / std::max(frame->height, 1);
    const double across = 3.0 / std::max(frame->width, 1);
    FillBox(frame, box.x, box.y, box.w, line, 150, 44, 21);
    FillBox(frame, box.x, box.y + box.h - line, box.w, line, 150, 44, 21);
    FillBox(frame, box.x, box.y, across, box.h, 150, 44, 21);
    FillBox(frame, box.x + box.w - across, box.y, across, box.h, 150, 44, 21);
}

// The running clock in the top left corner, light on a dark box, as the
// camera's own time stamp is: it keeps the picture alive when nothing moves.
void DrawClock(AVFrame* frame, const std::string& text) {
    // Lettering scales with the frame: at height 1080 a cell is 9 pixels, a character 45 high with
    // an advance of 36. The minimum of 1 keeps it present in frames under 120 rows.
    const int cell = std::max(1, frame->height / 120);
    const int margin = 2 * cell;
    const int width = static_cast<int>(text.size()) * 4 * cell + margin, height = 5 * cell + 2 * margin;
    const double fw = frame->width, fh = frame->height;
    FillBox(frame, margin / fw, margin / fh, width / fw, height / fh, 30, 128, 128);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* rows = SimGlyph(text[i]);
        for (int bit = 0; bit < 15; ++bit) {
            if (rows[bit] != '#') continue;
            const int x = 2 * margin + (static_cast<int>(i) * 4 + bit % 3) * cell, y = 2 * margin + (bit / 3) * cell;
            // Pixel positions become fractions because FillBox multiplies them by the frame size
            // again; its rounding brings back the same pixels.
            FillBox(frame, x / fw, y / fh, cell / fw, cell / fh, 235, 128, 128);
        }
    }
}

// Works along rows and on luma only. At 16, a centre of 120 between two 100s becomes 140; at -16
// it becomes 100, the mean of its neighbours. The first and last columns stay as they are.
void Sharpen(AVFrame* frame, int amount) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(frame->width));
    for (int y = 0; y < frame->height; ++y) {
        std::uint8_t* line = frame->data[0] + y * frame->linesize[0];
        // The filter needs the original left neighbour, which has already been overwritten in the
        // frame, so it reads from this copy.
        std::memcpy(row.data(), line, row.size());
        for (int x = 1; x + 1 < frame->width; ++x) {
            const int centre = row[x];
            line[x] = static_cast<std::uint8_t>(
                std::clamp(centre + amount * (2 * centre - row[x - 1] - row[x + 1]) / 32, 0, 255));
        }
    }
}

}  // namespace

bool SimPictureState::operator==(const SimPictureState& o) const {
    const auto same_view = view.pan == o.view.pan && view.tilt == o.view.tilt && view.field == o.view.field &&
                           view.roll == o.view.roll && view.mirror == o.view.mirror && view.aspect == o.view.aspect;
    // The size test must come first, since std::equal reads as many elements from the second list
    // as the first one has. Positions are compared exactly, so the smallest movement makes the
    // states differ.
    const auto same_places = figures.size() == o.figures.size() &&
                             std::equal(figures.begin(), figures.end(), o.figures.begin(), [](auto& a, auto& b) {
                                 return a.pan == b.pan && a.tilt == b.tilt && a.height == b.height;
                             });
    const auto same_boxes =
        boxes.size() == o.boxes.size() && std::equal(boxes.begin(), boxes.end(), o.boxes.begin(), [](auto& a, auto& b) {
            return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
        });
    return same_view && same_places && same_boxes && clock == o.clock && sharpen == o.sharpen && y_table == o.y_table &&
           cb_table == o.cb_table && cr_table == o.cr_table;
}

// Copies everything drawing needs, so SimDrawPicture works without the camera. The clock text
// stays empty here and is left to the stream.
SimPictureState SimTakePictureState(SimCamera& camera) {
    SimPictureState state;
    // SimCurrentView also brings the motion state up to date, and the boxes below are projected
    // with this same view.
    state.view = SimCurrentView(camera);
    BuildTables(camera, &state);
    const double seconds = std::chrono::duration<double>(SimRegistry::Instance().clock().Now()).count();
    state.figures = SimFigurePlaces(camera.family<SimFigures>(), seconds);

    if (camera.family<SimAiState>().draw_box_type & kDrawInVideo) {
        for (const auto& [box, figure] : SimVisibleFigures(camera, state.view)) state.boxes.push_back(box);
    }
    return state;
}

// Works backwards from the output: each frame pixel is traced to a panorama position, so no pixel
// is left unset at any zoom or roll.
void SimDrawPicture(const SimScene& scene, const SimPictureState& state, AVFrame* frame) {
    const int width = frame->width, height = frame->height;
    const SimView& view = state.view;
    // Output pixel to panorama pixel, in 16.16 fixed point: one step along a row
    // and one down a column.
    const double per_pixel = view.field / std::max(width, 1);
    const double scale_x = SimScene::kWidth / 360.0, scale_y = SimScene::kHeight / 180.0;
    const double angle = view.roll * kPi / 180;
    const double cos_r = std::cos(angle), sin_r = std::sin(angle);
    const double mirror = view.mirror ? -1 : 1;
    const double fixed = 65536.0;
    // A field of 90 over 1920 pixels moves 0.533 panorama columns per pixel, stored as 34953.
    // Mirroring reverses only the two steps along a row.
    const auto du_dx = static_cast<std::int64_t>(std::lround(mirror * cos_r * per_pixel * scale_x * fixed));
    const auto dv_dx = static_cast<std::int64_t>(std::lround(mirror * sin_r * per_pixel * scale_y * fixed));
    const auto du_dy = static_cast<std::int64_t>(std::lround(-sin_r * per_pixel * scale_x * fixed));
    const auto dv_dy = static_cast<std::int64_t>(std::lround(cos_r * per_pixel * scale_y * fixed));
    const double centre_u = (view.pan + 180) * scale_x, centre_v = (90 - view.tilt) * scale_y;
    // The view's centre falls between pixels when a side is even: for a width of 4 it lies at 1.5.
    const double half_w = width / 2.0 - 0.5, half_h = height / 2.0 - 0.5;
    // Steps back from the centre to the top left pixel. The result may be negative near pan -180,
    // which the column mask below wraps.
    const auto u00 = static_cast<std::int64_t>(std::llround(centre_u * fixed)) -
                     static_cast<std::int64_t>(half_w * du_dx + half_h * du_dy);
    const auto v00 = static_cast<std::int64_t>(std::llround(centre_v * fixed)) -
                     static_cast<std::int64_t>(half_w * dv_dx + half_h * dv_dy);
    // Columns wrap round the circle by mask, which needs a power-of-two width. Rows are clamped
    // instead, so a view past straight up or down repeats the edge row.
    const std::int64_t mask = SimScene::kWidth - 1, chroma_mask = SimScene::kWidth / 2 - 1;
    const std::int64_t last_row = SimScene::kHeight - 1, last_chroma_row = SimScene::kHeight / 2 - 1;
    for (int y = 0; y < height; ++y) {
        std::int64_t u = u00 + du_dy * y, v = v00 + dv_dy * y;
        std::uint8_t* luma = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < width; ++x, u += du_dx, v += dv_dx) {
            const std::int64_t row = std::clamp<std::int64_t>(v >> 16, 0, last_row);
            luma[x] = state.y_table[scene.y[static_cast<std::size_t>(row * SimScene::kWidth + ((u >> 16) & mask))]];
        }
        // The luma loop has moved u and v to the end of the row, so chroma starts again from the
        // left.
        u = u00 + du_dy * y;
        v = v00 + dv_dy * y;
        std::uint8_t* cb = frame->data[1] + y * frame->linesize[1];
        std::uint8_t* cr = frame->data[2] + y * frame->linesize[2];
        // Each chroma sample spans two output columns, so the steps double, and an odd width
        // rounds up. Shifting by 17 instead of 16 also halves the position for the half-size
        // chroma planes.
        for (int x = 0; x < (width + 1) / 2; ++x, u += 2 * du_dx, v += 2 * dv_dx) {
            const std::int64_t row = std::clamp<std::int64_t>(v >> 17, 0, last_chroma_row);
            const auto at = static_cast<std::size_t>(row * (SimScene::kWidth / 2) + ((u >> 17) & chroma_mask));
            cb[x] = state.cb_table[scene.cb[at]];
            cr[x] = state.cr_table[scene.cr[at]];
        }
    }
    // Later figures cover earlier ones and outlines lie over all of them. Sharpening follows so
    // that it acts on these too, while the clock comes last and keeps its plain edges.
    for (const SimFigurePlace& place : state.figures) DrawFigure(frame, state, place);
    for (const SimPerson& box : state.boxes) DrawOutline(frame, box);
    if (state.sharpen != 0) Sharpen(frame, state.sharpen);
    DrawClock(frame, state.clock);
}

}  // namespace sim
