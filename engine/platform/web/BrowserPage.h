#pragma once
// What the game needs of the page it runs in (browser build only): the frame loop driven by the
// browser, the data folder kept in the browser's storage (IndexedDB), the page's URL query, and
// values a page script can read. Nothing here blocks: the browser calls back between frames.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class BrowserPage {
public:
    // Mounts `folder` on the browser's persistent storage and starts reading what it kept there;
    // StorageReady() turns true once the files are in place (or the storage proved unusable: then
    // the folder lasts for this page only, which is logged). `fresh` skips reading.
    static void MountStorage(const std::string& folder, bool fresh);
    static bool StorageReady();
    // Asks for the folder to be written to storage after this frame. Called after every committed
    // save; the write is one storage transaction of the whole folder as it stands between frames,
    // so a reload mid-write finds the previous commit whole.
    static void PersistStorage();

    // Calls `frame` on every animation frame of the page, for ever (the browser owns the loop).
    // Pending storage writes start after each frame.
    static void RunMainLoop(std::function<void()> frame);

    // A value of the page's URL query (`?seed=7` -> "7"), empty when absent.
    static std::string QueryParameter(std::string_view name);
    // Shows the canvas whole in the window, centred, in the shape `width` x `height`.
    static void FitCanvas(int width, int height);
    // The page's inner size in CSS pixels.
    static int WindowWidth();
    static int WindowHeight();
    // window[name] = value, for page scripts and drivers.
    static void SetWindowValue(const char* name, double value);
    static double Now(); // milliseconds, the page's clock
};

} // namespace eng
