#include "platform/pixel_ops.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Rounded v / 255 for v up to 255 * 255 + 127 (stays within 16 bits).
inline uint32_t Div255(uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

bool Clip(PixelRect& rect, const SDL_Surface* target) {
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.x + rect.w, target->w), y1 = std::min(rect.y + rect.h, target->h);
    rect = {x0, y0, x1 - x0, y1 - y0};
    return rect.w > 0 && rect.h > 0;
}

// Blends one pixel: `colour` holds c * a + 128 per byte lane (as four 16-bit sums packed in a
// 64-bit word), `keep` is 255 - a.
inline uint32_t BlendPixel(uint32_t d, const uint32_t* tinted, uint32_t keep) {
    uint32_t out = 0;
    for (int lane = 0; lane < 4; ++lane) {
        uint32_t v = tinted[lane] + ((d >> (lane * 8)) & 0xff) * keep;
        out |= ((v + (v >> 8)) >> 8) << (lane * 8);
    }
    return out;
}

}  // namespace

bool BlendFill(SDL_Surface* target, PixelRect rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!target || target->format->BytesPerPixel != 4) return false;
    if (!Clip(rect, target) || a == 0) return true;
    // The colour as a pixel of the target's layout, alpha full: blending it byte by byte gives
    // colour c*a + d*(1-a) and alpha a + d*(1-a) whatever the order of the channels.
    uint32_t packed = SDL_MapRGBA(target->format, r, g, b, 255);
    if (target->format->Amask == 0) packed |= ~(target->format->Rmask | target->format->Gmask |
                                                target->format->Bmask);
    uint32_t keep = 255u - a;
    uint32_t tinted[4];
    for (int lane = 0; lane < 4; ++lane) tinted[lane] = ((packed >> (lane * 8)) & 0xff) * a + 128;
    bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    auto* base = static_cast<uint8_t*>(target->pixels);
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(y) * size_t(target->pitch)) + rect.x;
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i keepV = _mm_set1_epi16(short(keep));
        const __m128i addV =
            _mm_setr_epi16(short(tinted[0]), short(tinted[1]), short(tinted[2]), short(tinted[3]),
                           short(tinted[0]), short(tinted[1]), short(tinted[2]), short(tinted[3]));
        for (; x + 4 <= rect.w; x += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keepV), addV);
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keepV), addV);
            lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
            hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < rect.w; ++x) row[x] = BlendPixel(row[x], tinted, keep);
    }
    if (locked) SDL_UnlockSurface(target);
    return true;
}

bool BlendCopy(SDL_Surface* target, PixelRect clip, const PixelImage& image, int x, int y,
               uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (!image.pixels || a == 0) return true;
    PixelRect rect{x, y, image.width, image.height};
    // Clip to the target and to `clip`.
    {
        int x0 = std::max(rect.x, clip.x), y0 = std::max(rect.y, clip.y);
        int x1 = std::min(rect.x + rect.w, clip.x + clip.w);
        int y1 = std::min(rect.y + rect.h, clip.y + clip.h);
        rect = {x0, y0, x1 - x0, y1 - y0};
        if (rect.w <= 0 || rect.h <= 0 || !Clip(rect, target)) return true;
    }
    bool tinted = (r & g & b & a) != 255;
    // Tint factors out of 256, per byte lane of a pixel (B G R A).
    const uint32_t tint[4] = {uint32_t(b + (b >> 7)), uint32_t(g + (g >> 7)),
                              uint32_t(r + (r >> 7)), uint32_t(a + (a >> 7))};
    bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    auto* base = static_cast<uint8_t*>(target->pixels);
    for (int row = 0; row < rect.h; ++row) {
        auto* dst = reinterpret_cast<uint32_t*>(base + size_t(rect.y + row) * size_t(target->pitch)) +
                    rect.x;
        auto* src = reinterpret_cast<const uint32_t*>(
                        reinterpret_cast<const uint8_t*>(image.pixels) +
                        size_t(rect.y + row - y) * size_t(image.pitch)) +
                    (rect.x - x);
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
        const __m128i tintV = _mm_setr_epi16(short(tint[0]), short(tint[1]), short(tint[2]),
                                             short(tint[3]), short(tint[0]), short(tint[1]),
                                             short(tint[2]), short(tint[3]));
        const __m128i bias = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
        for (; i + 4 <= rect.w; i += 4) {
            __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            if (!tinted) {
                // Clear runs are left alone; opaque ones copied.
                int alpha = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(s, 24), zero));
                if (alpha == 0xFFFF) continue;
                int opaque = _mm_movemask_epi8(
                    _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), _mm_set1_epi32(255)));
                if (opaque == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
                    continue;
                }
            }
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            auto half = [&](__m128i s16, __m128i d16) {
                if (tinted) s16 = _mm_srli_epi16(_mm_mullo_epi16(s16, tintV), 8);
                // Each pixel's alpha in all four of its lanes.
                __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
                __m128i keep = _mm_sub_epi16(full, sa);
                // The source's own alpha lane counts as 255: alpha comes out a + d * (1 - a).
                __m128i colour = _mm_or_si128(s16, alphaLanes);
                __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(colour, sa),
                                                        _mm_mullo_epi16(d16, keep)),
                                          bias);
                return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
            };
            __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
            __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < rect.w; ++i) {
            uint32_t p = src[i];
            uint32_t lanes[4];
            for (int lane = 0; lane < 4; ++lane) {
                uint32_t v = (p >> (lane * 8)) & 0xff;
                lanes[lane] = tinted ? (v * tint[lane]) >> 8 : v;
            }
            uint32_t sa = lanes[3];
            if (sa == 0) continue;
            uint32_t d = dst[i], keep = 255 - sa, out = 0;
            lanes[3] = 255;
            for (int lane = 0; lane < 4; ++lane) {
                uint32_t v = lanes[lane] * sa + ((d >> (lane * 8)) & 0xff) * keep + 128;
                out |= ((v + (v >> 8)) >> 8) << (lane * 8);
            }
            dst[i] = out;
        }
    }
    if (locked) SDL_UnlockSurface(target);
    return true;
}

bool BlendQuad(SDL_Surface* target, PixelRect clip, const PixelImage& image,
               const QuadPlacement& quad) {
    if (!target || target->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (!image.pixels || image.width < 1 || image.height < 1 || quad.width <= 0 ||
        quad.height <= 0 || quad.a == 0)
        return true;
    if (!Clip(clip, target)) return true;
    // Target pixel centre -> image texel coordinates: undo the turn about the quad's centre,
    // then scale the quad onto the image (mirrored where asked).
    float radians = quad.degrees * float(M_PI / 180.0);
    float cs = std::cos(radians), sn = std::sin(radians);
    float kx = float(image.width) / quad.width, ky = float(image.height) / quad.height;
    float sx = quad.flipX ? -kx : kx, sy = quad.flipY ? -ky : ky;
    // u = (dx * cs + dy * sn) * sx + width / 2, v = (-dx * sn + dy * cs) * sy + height / 2,
    // with dx, dy the offset of a pixel centre from the quad's centre; sampled at texel centres.
    float dudx = cs * sx, dudy = sn * sx, dvdx = -sn * sy, dvdy = cs * sy;
    float u0 = image.width * 0.5f - 0.5f, v0 = image.height * 0.5f - 0.5f;

    // The turned quad's bounds, clipped.
    float hw = quad.width * 0.5f, hh = quad.height * 0.5f;
    float ex = std::fabs(hw * cs) + std::fabs(hh * sn), ey = std::fabs(hw * sn) + std::fabs(hh * cs);
    int bx0 = std::max(clip.x, int(std::floor(quad.centerX - ex)));
    int by0 = std::max(clip.y, int(std::floor(quad.centerY - ey)));
    int bx1 = std::min(clip.x + clip.w, int(std::ceil(quad.centerX + ex)));
    int by1 = std::min(clip.y + clip.h, int(std::ceil(quad.centerY + ey)));
    if (bx0 >= bx1 || by0 >= by1) return true;

    // Fixed point 16.16 for texel positions; tint and alpha as 0..256 factors.
    constexpr float kOne = 65536.0f;
    const int w = image.width, h = image.height;
    const int32_t du = int32_t(std::lround(dudx * kOne)), dv = int32_t(std::lround(dvdx * kOne));
    const uint32_t tr = quad.r + (quad.r >> 7), tg = quad.g + (quad.g >> 7),
                   tb = quad.b + (quad.b >> 7), ta = quad.a + (quad.a >> 7);
    const bool tinted = (quad.r & quad.g & quad.b & quad.a) != 255;
    // Tint factors out of 256 per byte lane of a pixel (B G R A).
    [[maybe_unused]] const uint32_t tint[4] = {tb, tg, tr, ta};
#if defined(__SSE2__)
    const __m128i tintV = _mm_setr_epi16(short(tb), short(tg), short(tr), short(ta), 0, 0, 0, 0);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 0);
#endif
    // A texel at (x, y), transparent outside the image so the edges fade as they are sampled.
    auto texel = [&](int x, int y) -> uint32_t {
        if (unsigned(x) >= unsigned(w) || unsigned(y) >= unsigned(h)) return 0;
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(image.pixels) +
                                                 size_t(y) * size_t(image.pitch))[x];
    };
    // Texel positions from -1 to the size are still touched by bilinear weights at the edges.
    const int32_t uMin = -kOne, vMin = -kOne;
    const int32_t uMax = int32_t(w) << 16, vMax = int32_t(h) << 16;

    bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    auto* base = static_cast<uint8_t*>(target->pixels);
    for (int py = by0; py < by1; ++py) {
        float dy = py + 0.5f - quad.centerY;
        float dx = bx0 + 0.5f - quad.centerX;
        float uf = u0 + dx * dudx + dy * dudy, vf = v0 + dx * dvdx + dy * dvdy;
        // The span of this row whose samples touch the image: solve uMin < u < uMax and
        // vMin < v < vMax for the pixel index.
        float lo = 0, hi = float(bx1 - bx0);
        auto limit = [&](float start, float step, float low, float high) {
            if (std::fabs(step) < 1e-9f) {
                if (start <= low || start >= high) hi = lo - 1;
                return;
            }
            float a = (low - start) / step, b = (high - start) / step;
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
        };
        limit(uf, dudx, -1.0f, float(w));
        limit(vf, dvdx, -1.0f, float(h));
        if (hi <= lo) continue;
        int i0 = std::max(0, int(std::ceil(lo))), i1 = std::min(bx1 - bx0, int(std::floor(hi)) + 1);
        int32_t u = int32_t(std::lround((uf + i0 * dudx) * kOne));
        int32_t v = int32_t(std::lround((vf + i0 * dvdx) * kOne));
        auto* row = reinterpret_cast<uint32_t*>(base + size_t(py) * size_t(target->pitch));
        for (int i = i0; i < i1; ++i, u += du, v += dv) {
            if (u <= uMin || v <= vMin || u >= uMax || v >= vMax) continue;
            int x = (u >> 16), y = (v >> 16);  // arithmetic shift: floor, -1 at the left edge
            // 7-bit fractions keep every sum below within 32 bits.
            uint32_t fx = (uint32_t(u) >> 9) & 0x7f, fy = (uint32_t(v) >> 9) & 0x7f;
            uint32_t p00, p10, p01, p11;
            if (unsigned(x) < unsigned(w - 1) && unsigned(y) < unsigned(h - 1)) {
                const uint32_t* t = reinterpret_cast<const uint32_t*>(
                                        reinterpret_cast<const uint8_t*>(image.pixels) +
                                        size_t(y) * size_t(image.pitch)) +
                                    x;
                const uint32_t* t2 = reinterpret_cast<const uint32_t*>(
                    reinterpret_cast<const uint8_t*>(t) + image.pitch);
                p00 = t[0], p10 = t[1], p01 = t2[0], p11 = t2[1];
            } else {
                p00 = texel(x, y), p10 = texel(x + 1, y), p01 = texel(x, y + 1),
                p11 = texel(x + 1, y + 1);
            }
            if ((p00 | p10 | p01 | p11) >> 24 == 0) continue;  // all clear
            // Straight-alpha bilinear sample (as SDL's smooth turn), then tint and blend.
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            __m128i top = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(p10), int(p00)), zero);
            __m128i bottom = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(p11), int(p01)), zero);
            // Differences up to 255 times weights up to 127 stay within 16 signed bits.
            __m128i col = _mm_add_epi16(
                top, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bottom, top),
                                                    _mm_set1_epi16(short(fy))),
                                    7));
            __m128i right = _mm_srli_si128(col, 8);
            __m128i c = _mm_add_epi16(
                col, _mm_srai_epi16(
                         _mm_mullo_epi16(_mm_sub_epi16(right, col), _mm_set1_epi16(short(fx))), 7));
            if (tinted) c = _mm_srli_epi16(_mm_mullo_epi16(c, tintV), 8);
            uint32_t alpha = uint32_t(_mm_extract_epi16(c, 3));
            if (alpha == 0) continue;
            __m128i sa = _mm_shufflelo_epi16(c, 0xFF);
            __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), sa);
            __m128i colour = _mm_or_si128(c, alphaLane);
            __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(row[bx0 + i])), zero);
            __m128i v = _mm_add_epi16(
                _mm_add_epi16(_mm_mullo_epi16(colour, sa), _mm_mullo_epi16(d16, keep)),
                _mm_set1_epi16(128));
            v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
            row[bx0 + i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, zero)));
#else
            uint32_t lanes[4];
            for (int lane = 0; lane < 4; ++lane) {
                int shift = lane * 8;
                int t0 = int((p00 >> shift) & 0xff), t1 = int((p10 >> shift) & 0xff);
                int b0 = int((p01 >> shift) & 0xff), b1 = int((p11 >> shift) & 0xff);
                int c0 = t0 + (((b0 - t0) * int(fy)) >> 7), c1 = t1 + (((b1 - t1) * int(fy)) >> 7);
                uint32_t c = uint32_t(c0 + (((c1 - c0) * int(fx)) >> 7));
                lanes[lane] = tinted ? (c * tint[lane]) >> 8 : c;
            }
            uint32_t alpha = lanes[3];
            if (alpha == 0) continue;
            uint32_t d = row[bx0 + i], keep = 255 - alpha, out = 0;
            lanes[3] = 255;
            for (int lane = 0; lane < 4; ++lane)
                out |= Div255(lanes[lane] * alpha + ((d >> (lane * 8)) & 0xff) * keep)
                       << (lane * 8);
            row[bx0 + i] = out;
#endif
        }
    }
    if (locked) SDL_UnlockSurface(target);
    return true;
}

}  // namespace engine
