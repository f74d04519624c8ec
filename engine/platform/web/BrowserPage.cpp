/*
 * Wraps the page's JavaScript functions and Emscripten's main loop in C++ calls. Most methods pass
 * straight through, turning strings and flags into C types. RunMainLoop hands a frame function to
 * the browser, and each callback runs it and then flushes storage.
 */
#include "engine/platform/web/BrowserPage.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

extern "C" {
// engine/platform/web/BrowserPage.js
void solitaire_storage_mount(const char* folder, int fresh);
int solitaire_storage_ready();
void solitaire_storage_persist();
void solitaire_storage_flush();
// The result is released with free() by the caller.
char* solitaire_query_parameter(const char* name);
void solitaire_fit_canvas(int width, int height);
int solitaire_window_width();
int solitaire_window_height();
void solitaire_set_window_value(const char* name, double value);
}

namespace eng {
namespace {

// The flush comes last, so it follows whatever the frame did.
void OnAnimationFrame(void* user) {
    (*static_cast<std::function<void()>*>(user))();
    solitaire_storage_flush();
}

} // namespace

void BrowserPage::MountStorage(const std::string& folder, bool fresh) { solitaire_storage_mount(folder.c_str(), fresh ? 1 : 0); }

bool BrowserPage::StorageReady() { return solitaire_storage_ready() != 0; }

void BrowserPage::PersistStorage() { solitaire_storage_persist(); }

void BrowserPage::RunMainLoop(std::function<void()> frame) {
    // The loop outlives main(), which the browser unwinds without running destructors.
    auto* kept = new std::function<void()>(std::move(frame));
    // Rate 0 follows the browser's animation frames. The final 1 makes the call leave by unwinding
    // the stack, so code after RunMainLoop does not run.
    emscripten_set_main_loop_arg(&OnAnimationFrame, kept, 0, 1);
}

std::string BrowserPage::QueryParameter(std::string_view name) {
    // The copy adds the terminating zero that a string_view may lack.
    char* value = solitaire_query_parameter(std::string(name).c_str());
    // Null becomes an empty string, and free() accepts null.
    std::string out = value ? value : "";
    std::free(value);
    return out;
}

void BrowserPage::FitCanvas(int width, int height) { solitaire_fit_canvas(width, height); }

int BrowserPage::WindowWidth() { return solitaire_window_width(); }
int BrowserPage::WindowHeight() { return solitaire_window_height(); }

void BrowserPage::SetWindowValue(const char* name, double value) { solitaire_set_window_value(name, value); }

// In milliseconds.
double BrowserPage::Now() { return emscripten_get_now(); }

} // namespace eng
