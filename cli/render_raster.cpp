#include "cli/render_raster.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace zcli {

namespace {

const double kPointsPerMm = 72 / 25.4;

// One page's SVG parsed by librsvg; null with the reason in *error when it does not parse.
RsvgHandle* ParsePage(const std::string& svg, std::string* error) {
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                   svg.size(), &failure);
    if (handle == nullptr) {
        *error =
            std::string("cannot draw the page: ") + (failure ? failure->message : "unknown error");
        if (failure) g_error_free(failure);
    }
    return handle;
}

// Paints the page over the whole of `width` x `height` of the context.
bool PaintPage(cairo_t* cairo, const std::string& svg, double width, double height,
               std::string* error) {
    RsvgHandle* handle = ParsePage(svg, error);
    if (handle == nullptr) return false;
    RsvgRectangle viewport = {0, 0, width, height};
    GError* failure = nullptr;
    bool ok = rsvg_handle_render_document(handle, cairo, &viewport, &failure);
    if (!ok) {
        *error =
            std::string("cannot draw the page: ") + (failure ? failure->message : "unknown error");
        if (failure) g_error_free(failure);
    }
    g_object_unref(handle);
    return ok;
}

std::string CairoProblem(cairo_status_t status, const std::string& path) {
    return "cannot write " + path + ": " + cairo_status_to_string(status);
}

}  // namespace

std::string PngPagePath(const std::string& path, int number) {
    if (number == 1) return path;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

bool WritePng(const std::vector<std::string>& pages, const PageSize& size, double dpi,
              const std::string& path, std::string* error) {
    int width = (int)std::lround(size.widthMm / 25.4 * dpi);
    int height = (int)std::lround(size.heightMm / 25.4 * dpi);
    for (size_t p = 0; p < pages.size(); ++p) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cairo = cairo_create(surface);
        bool ok = PaintPage(cairo, pages[p], width, height, error);
        cairo_destroy(cairo);
        std::string target = PngPagePath(path, (int)p + 1);
        if (ok) {
            cairo_status_t status = cairo_surface_write_to_png(surface, target.c_str());
            if (status != CAIRO_STATUS_SUCCESS) {
                *error = CairoProblem(status, target);
                ok = false;
            }
        }
        cairo_surface_destroy(surface);
        if (!ok) return false;
    }
    return true;
}

bool WritePdf(const std::vector<std::string>& pages, const PageSize& size, const std::string& path,
              std::string* error) {
    double width = size.widthMm * kPointsPerMm, height = size.heightMm * kPointsPerMm;
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    cairo_t* cairo = cairo_create(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (!ok) *error = CairoProblem(cairo_surface_status(surface), path);
    for (size_t p = 0; ok && p < pages.size(); ++p) {
        ok = PaintPage(cairo, pages[p], width, height, error);
        cairo_show_page(cairo);
    }
    cairo_destroy(cairo);
    cairo_surface_finish(surface);
    if (ok && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        *error = CairoProblem(cairo_surface_status(surface), path);
        ok = false;
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace zcli
