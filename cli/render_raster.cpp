/*
 * Turns SVG pages into PNG images or a single PDF by letting librsvg draw through a cairo context.
 * Both entry points share one parse and paint step and one callback, which collects cairo's output
 * in a string. They differ in lifetime: PNG gets a fresh surface per page, while PDF keeps one
 * surface for the whole run and is complete only once that surface is finished.
 */
#include "cli/render_raster.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace zcli {

namespace {

// Cairo measures PDF surfaces in points, 72 to the inch, so a 210 mm side becomes about 595.3.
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
    // The parsed handle is owned here, so it is released whether or not the drawing succeeded.
    g_object_unref(handle);
    return ok;
}

// Appends what cairo writes to the string behind `closure`.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    // Cairo may deliver its output in several pieces, so each is added at the end.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string CairoProblem(cairo_status_t status) {
    return std::string("cannot paint the pages: ") + cairo_status_to_string(status);
}

}  // namespace

bool PaintPng(const std::vector<std::string>& pages, const PageSize& size, double dpi,
              std::vector<std::string>* images, std::string* error) {
    // Rounded to whole pixels: 210 mm at 300 dpi is 2480.3 and gives 2480.
    int width = (int)std::lround(size.widthMm / 25.4 * dpi);
    int height = (int)std::lround(size.heightMm / 25.4 * dpi);
    images->clear();
    for (const std::string& page : pages) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgb(cairo, 1, 1, 1);  // white paper under the drawing
        cairo_paint(cairo);
        bool ok = PaintPage(cairo, page, width, height, error);
        cairo_destroy(cairo);
        std::string image;
        if (ok) {
            cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendBytes, &image);
            if (status != CAIRO_STATUS_SUCCESS) {
                *error = CairoProblem(status);
                ok = false;
            }
        }
        cairo_surface_destroy(surface);
        // Stops at the first page that fails; images of the pages before it stay in the list, so
        // the result tells success, not the list's size.
        if (!ok) return false;
        images->push_back(std::move(image));
    }
    return true;
}

bool PaintPdf(const std::vector<std::string>& pages, const PageSize& size, std::string* pdf,
              std::string* error) {
    double width = size.widthMm * kPointsPerMm, height = size.heightMm * kPointsPerMm;
    pdf->clear();
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, pdf, width, height);
    cairo_t* cairo = cairo_create(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (!ok) *error = CairoProblem(cairo_surface_status(surface));
    for (size_t p = 0; ok && p < pages.size(); ++p) {
        ok = PaintPage(cairo, pages[p], width, height, error);
        // Ends the current PDF page, so that the next one starts on an empty sheet.
        cairo_show_page(cairo);
    }
    cairo_destroy(cairo);
    // Finishing writes the rest of the document through AppendBytes, so the string must still
    // exist here, and the status is read again afterwards because a late failure shows only then.
    cairo_surface_finish(surface);
    if (ok && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        *error = CairoProblem(cairo_surface_status(surface));
        ok = false;
    }
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace zcli
