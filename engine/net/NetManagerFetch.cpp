// The browser's net manager: the same interface as the libcurl one, over emscripten's fetch. A
// browser page has no threads and no blocking calls: a request starts at once, the browser runs
// it, and its callbacks (on the main thread, between frames) only record the outcome; progress
// and completions reach the game from Poll(), at the start of a frame, as they do natively.
// What a browser cannot fetch (a file URL, an unknown scheme) fails at once with a clear error.
#include "engine/net/NetManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

namespace eng {
namespace {

bool HasScheme(const std::string& url, std::string_view scheme) {
    if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

} // namespace

struct FetchTransfer {
    WebRequestPtr request;
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerStrings;  // kept alive for the fetch's header list
    std::vector<const char*> headers;
    bool aborting = false;
    double startMs = 0.0;
};

// The transfers in flight and the finished ones not yet delivered (all on the main thread).
struct FetchState {
    std::map<emscripten_fetch_t*, std::unique_ptr<FetchTransfer>> active;
    std::vector<WebRequestPtr>* completed = nullptr;
    bool closing = false;
};

// Callback-side helpers with access to the request's private fields.
struct NetManagerAccess {
    static FetchState*& StateOf(NetManager& manager) { return reinterpret_cast<FetchState*&>(manager.m_multi); }

    static void ReadHeaders(emscripten_fetch_t* fetch, WebRequest& r) {
        const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
        if (length == 0) return;
        std::string text(length + 1, '\0');
        emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
        char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
        if (!pairs) return;
        for (char** p = pairs; p[0] && p[1]; p += 2) {
            std::string name = p[0];
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            std::string value = p[1];
            const auto first = value.find_first_not_of(" \t");
            const auto last = value.find_last_not_of(" \t\r\n");
            r.m_responseHeaders[name] = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        }
        emscripten_fetch_free_unpacked_response_headers(pairs);
    }

    // onsuccess and onerror: the outcome goes to the completed list; the fetch is freed.
    static void Finished(emscripten_fetch_t* fetch) {
        auto* state = static_cast<FetchState*>(fetch->userData);
        auto it = state->active.find(fetch);
        if (it == state->active.end()) return;
        std::unique_ptr<FetchTransfer> transfer = std::move(it->second);
        state->active.erase(it);
        WebRequest& r = *transfer->request;
        const long status = fetch->status;
        if (transfer->aborting || r.m_abort) {
            r.m_error = "Aborted";
        } else if (status >= 200 && status < 400) {
            if (fetch->data && fetch->numBytes > 0) r.m_response.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            r.m_downloaded = r.m_response.size();
            r.m_status = status;
        } else if (status == 0) {
            const double elapsedMs = emscripten_get_now() - transfer->startMs;
            const bool timedOut = r.m_timeoutSeconds > 0.0f && elapsedMs >= r.m_timeoutSeconds * 1000.0 * 0.99;
            r.m_error = timedOut ? "Timeout: no answer within the request's time limit"
                                 : "Network error: the browser could not reach the server (offline, refused or not allowed)";
        } else {
            r.m_error = "HTTP " + std::to_string(status);
            r.m_status = status;
        }
        if (!transfer->aborting) ReadHeaders(fetch, r);
        if (!state->closing && state->completed) state->completed->push_back(transfer->request);
        // Freed here unless the close itself brought us here (it frees the fetch on return).
        if (!transfer->aborting) emscripten_fetch_close(fetch);
    }

    static void Progress(emscripten_fetch_t* fetch) {
        auto* state = static_cast<FetchState*>(fetch->userData);
        auto it = state->active.find(fetch);
        if (it == state->active.end()) return;
        WebRequest& r = *it->second->request;
        if (fetch->totalBytes > 0) r.m_total = fetch->totalBytes;
        r.m_downloaded = fetch->dataOffset + fetch->numBytes;
    }

    static void Start(FetchState& state, const WebRequestPtr& request) {
        WebRequest& r = *request;
        if (!HasScheme(r.m_url, "http") && !HasScheme(r.m_url, "https")) {
            r.m_error = HasScheme(r.m_url, "file") ? "A file URL cannot be fetched in the browser"
                                                   : "Only http and https URLs can be fetched in the browser";
            state.completed->push_back(request);
            return;
        }
        auto transfer = std::make_unique<FetchTransfer>();
        transfer->request = request;
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, r.m_method == WebRequest::Method::Post ? "POST" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.onsuccess = &NetManagerAccess::Finished;
        attr.onerror = &NetManagerAccess::Finished;
        attr.onprogress = &NetManagerAccess::Progress;
        attr.userData = &state;
        attr.timeoutMSecs = static_cast<unsigned long>(r.m_timeoutSeconds * 1000.0f);
        if (r.m_method == WebRequest::Method::Post) {
            attr.requestData = r.m_body.data();
            attr.requestDataSize = r.m_body.size();
            if (!r.m_contentType.empty()) {
                transfer->headerStrings.push_back("Content-Type");
                transfer->headerStrings.push_back(r.m_contentType);
            }
        }
        for (const auto& [name, value] : r.m_headers) {
            transfer->headerStrings.push_back(name);
            transfer->headerStrings.push_back(value);
        }
        for (const std::string& s : transfer->headerStrings) transfer->headers.push_back(s.c_str());
        transfer->headers.push_back(nullptr);
        attr.requestHeaders = transfer->headers.data();
        transfer->startMs = emscripten_get_now();
        // The fetch starts in the browser; no callback runs before this returns.
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, r.m_url.c_str());
        if (!fetch) {
            r.m_error = "Could not start the request";
            state.completed->push_back(request);
            return;
        }
        transfer->fetch = fetch;
        state.active.emplace(fetch, std::move(transfer));
    }

    static void AbortRequested(FetchState& state) {
        std::vector<emscripten_fetch_t*> stopping;
        for (auto& [fetch, transfer] : state.active)
            if (transfer->request->m_abort) stopping.push_back(fetch);
        for (emscripten_fetch_t* fetch : stopping) {
            state.active[fetch]->aborting = true;
            emscripten_fetch_close(fetch);  // reports through Finished, then frees the fetch
        }
    }

    static void CloseAll(FetchState& state) {
        state.closing = true;
        while (!state.active.empty()) {
            emscripten_fetch_t* fetch = state.active.begin()->first;
            state.active.begin()->second->aborting = true;
            emscripten_fetch_close(fetch);
        }
    }
};

void NetManager::StartWorker() {
    FetchState*& state = NetManagerAccess::StateOf(*this);
    if (state) return;
    state = new FetchState();
    state->completed = &m_completed;
}

void NetManager::WorkerLoop() {}

void NetManager::Send(const WebRequestPtr& request) {
    if (!request || request->m_sent) return;
    request->m_sent = true;
    m_inFlight.push_back(request);
    StartWorker();
    NetManagerAccess::Start(*NetManagerAccess::StateOf(*this), request);
}

void NetManager::Poll() {
    if (FetchState* state = NetManagerAccess::StateOf(*this)) NetManagerAccess::AbortRequested(*state);
    std::vector<WebRequestPtr> done;
    done.swap(m_completed);
    Deliver(done);
}

void NetManager::Shutdown() {
    FetchState*& state = NetManagerAccess::StateOf(*this);
    if (state) {
        NetManagerAccess::CloseAll(*state);
        delete state;
        state = nullptr;
    }
    for (auto& r : m_inFlight) {
        r->m_error = "Aborted";
        r->m_done = true;
    }
    m_inFlight.clear();
    m_incoming.clear();
    m_completed.clear();
}

} // namespace eng
