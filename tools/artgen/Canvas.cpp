/*
 * Owns a Cairo surface and its context as a pair that can be moved but not copied. Drawing goes
 * through the context, and encoding turns the finished surface into PNG bytes in memory. Cairo
 * reports failure through status values, so a canvas should be checked before its output is relied
 * on.
 */
#include "tools/artgen/Canvas.h"

#include <utility>

namespace artgen {

Canvas::Canvas(int width, int height) : m_width(width), m_height(height) {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_cr = cairo_create(m_surface);
    // A fresh image surface is transparent black; say so explicitly so nothing depends on it.
    cairo_save(m_cr);
    // Set inside save and restore, so later drawing gets the default operator back.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

Canvas::~Canvas() { Release(); }

// The source is left with null handles, so its destructor frees nothing and its Ok() is false.
Canvas::Canvas(Canvas&& other) noexcept
    : m_surface(std::exchange(other.m_surface, nullptr)),
      m_cr(std::exchange(other.m_cr, nullptr)),
      m_width(other.m_width),
      m_height(other.m_height) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        Release();
        m_surface = std::exchange(other.m_surface, nullptr);
        m_cr = std::exchange(other.m_cr, nullptr);
        m_width = other.m_width;
        m_height = other.m_height;
    }
    return *this;
}

void Canvas::Release() {
    if (m_cr) cairo_destroy(m_cr);
    if (m_surface) cairo_surface_destroy(m_surface);
    m_cr = nullptr;
    m_surface = nullptr;
}

bool Canvas::Ok() const {
    return m_surface && m_cr && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS &&
           cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
}

namespace {
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::string Canvas::EncodePng() const {
    std::string bytes;
    if (!Ok()) return bytes;
    cairo_surface_flush(m_surface);
    if (cairo_surface_write_to_png_stream(m_surface, &AppendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        // Chunks may have arrived before the failure; drop them so that callers never see a
        // truncated PNG.
        bytes.clear();
    }
    return bytes;
}

}  // namespace artgen
