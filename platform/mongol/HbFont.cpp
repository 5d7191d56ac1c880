#include "HbFont.h"

#include <hb-ot.h>
#include <hb.h>

#include <cmath>

namespace mongol {

HbFont::HbFont(QByteArray data)
    : _data(std::move(data)) {
    _blob =
        hb_blob_create(_data.constData(), unsigned(_data.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    _face = hb_face_create(_blob, 0);
    _font = hb_font_create(_face);
    hb_ot_font_set_funcs(_font);
    _valid = !_data.isEmpty() && hb_face_get_glyph_count(_face) > 1;
}

HbFont::~HbFont() {
    hb_font_destroy(_font);
    hb_face_destroy(_face);
    hb_blob_destroy(_blob);
}

bool HbFont::isValid() const {
    return _valid;
}

int HbFont::unitsPerEm() const {
    return int(hb_face_get_upem(_face));
}

std::vector<ShapedGlyph> HbFont::shape(std::u16string_view text) const {
    std::vector<ShapedGlyph> out;
    if (!_valid || text.empty())
        return out;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), 0,
                        int(text.size()));
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_MONGOLIAN);
    hb_buffer_set_language(buffer, hb_language_from_string("mn", -1));
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_flags(buffer, hb_buffer_flags_t(HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES));
    hb_shape(_font, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    out.reserve(count);
    int pen = 0;
    for (unsigned int i = 0; i < count; ++i) {
        out.push_back({infos[i].codepoint, infos[i].cluster, pen + positions[i].x_offset,
                       positions[i].y_offset, positions[i].x_advance});
        pen += positions[i].x_advance;
    }
    hb_buffer_destroy(buffer);
    return out;
}

std::uint32_t HbFont::glyphByName(std::string_view name) const {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_glyph_from_name(_font, name.data(), int(name.size()), &glyph))
        return 0;
    return glyph;
}

QString HbFont::glyphName(std::uint32_t glyph) const {
    char name[64] = {};
    hb_font_get_glyph_name(_font, glyph, name, sizeof name);
    return QString::fromLatin1(name);
}

namespace {

// Outline commands: 1 move, 2 line, 3 quadratic, 4 cubic, 5 close; each followed by its points.
struct OutlineSink {
    std::vector<int>* out;
    int dx;
    int dy;
    void point(float x, float y) {
        out->push_back(int(std::lround(x)) + dx);
        out->push_back(int(std::lround(y)) + dy);
    }
};

void moveTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    auto* sink = static_cast<OutlineSink*>(data);
    sink->out->push_back(1);
    sink->point(x, y);
}
void lineTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    auto* sink = static_cast<OutlineSink*>(data);
    sink->out->push_back(2);
    sink->point(x, y);
}
void quadraticTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x, float y,
                 void*) {
    auto* sink = static_cast<OutlineSink*>(data);
    sink->out->push_back(3);
    sink->point(cx, cy);
    sink->point(x, y);
}
void cubicTo(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y,
             float x, float y, void*) {
    auto* sink = static_cast<OutlineSink*>(data);
    sink->out->push_back(4);
    sink->point(c1x, c1y);
    sink->point(c2x, c2y);
    sink->point(x, y);
}
void closePath(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) {
    static_cast<OutlineSink*>(data)->out->push_back(5);
}

} // namespace

void HbFont::appendOutline(std::uint32_t glyph, int dx, int dy, std::vector<int>& out) const {
    hb_draw_funcs_t* funcs = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(funcs, moveTo, nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(funcs, lineTo, nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(funcs, quadraticTo, nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(funcs, cubicTo, nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(funcs, closePath, nullptr, nullptr);
    OutlineSink sink{&out, dx, dy};
    hb_font_get_glyph_shape(_font, glyph, funcs, &sink);
    hb_draw_funcs_destroy(funcs);
}

} // namespace mongol
