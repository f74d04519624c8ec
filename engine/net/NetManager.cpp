/*
 * Runs web requests on one worker thread through a curl multi handle. Send queues a request and
 * wakes the worker, which drives the transfers, fills in each result and queues it as completed;
 * Poll then takes that queue and delivers it on the caller's thread. The mutex guards the two
 * queues and the stop flag, while the list of requests in flight is touched without it, so Send
 * and Shutdown belong on the same thread.
 */
#include "engine/net/NetManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace eng {
namespace {

// curl's global setup runs once per process, however many managers start a worker.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What one running transfer needs. curl keeps raw pointers to the error buffer and the request, so
// this object must stay at one address until its handle is cleaned up; the worker holds it by
// unique_ptr.
struct Transfer {
    WebRequestPtr request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

bool IsFileUrl(const std::string& url) {
    return url.size() >= 5 && std::equal(url.begin(), url.begin() + 5, "file:", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

// Worker-side helpers with access to the request's private fields.
struct NetManagerAccess {
    // Called once per received piece, so it appends. Returning anything but n would make curl fail
    // the transfer.
    static size_t Body(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const size_t n = size * count;
        request->m_response.append(data, n);
        request->m_downloaded += n;
        return n;
    }
    // Receives one header line per call: "Content-Type: text/html" is stored as "content-type"
    // with the value "text/html". Status lines without a colon are skipped.
    static size_t Header(char* data, size_t size, size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const size_t n = size * count;
        std::string line(data, n);
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            std::string value = line.substr(colon + 1);
            const auto first = value.find_first_not_of(" \t");
            const auto last = value.find_last_not_of(" \t\r\n");
            value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
            // A repeated name keeps its last value, also across the responses of a redirect chain.
            request->m_responseHeaders[name] = value;
        }
        return n;
    }
    static int Progress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
        auto* request = static_cast<WebRequest*>(user);
        if (dlTotal > 0) request->m_total = static_cast<std::uint64_t>(dlTotal);
        (void)dlNow;
        return request->m_abort ? 1 : 0; // non-zero aborts the transfer
    }
    static void Setup(Transfer& t) {
        WebRequest& r = *t.request;
        CURL* easy = t.easy;
        curl_easy_setopt(easy, CURLOPT_URL, r.m_url.c_str());
        // Keeps curl from using signals for timeouts, which do not suit a multi-threaded program.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Narrower than the list above: a redirect cannot lead to a local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &NetManagerAccess::Body);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &r);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &NetManagerAccess::Header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &r);
        // curl calls the progress function, and so notices an abort, only with this switched off.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &NetManagerAccess::Progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &r);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        if (r.m_timeoutSeconds > 0.0f) {
            // 2.5 seconds becomes 2500 ms for the whole transfer; zero or less leaves curl's
            // default of no limit.
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.m_timeoutSeconds * 1000.0f));
        }
        if (r.m_method == WebRequest::Method::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // curl does not copy the body, so it must stay unchanged until the transfer ends.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.m_body.c_str());
            // The explicit size lets a body contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.m_body.size()));
            if (!r.m_contentType.empty())
                t.headers = curl_slist_append(t.headers, ("Content-Type: " + r.m_contentType).c_str());
        }
        for (const auto& [name, value] : r.m_headers)
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        if (t.headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    }
    // Turns curl's outcome into status and error text. It must run before the easy handle is
    // cleaned up, since it reads the response code from it.
    static void Finish(Transfer& t, CURLcode code) {
        WebRequest& r = *t.request;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        const bool file = IsFileUrl(r.m_url);
        // Checked first, because an abort also reaches curl as an error and would otherwise show
        // curl's message.
        if (r.m_abort) {
            r.m_error = "Aborted";
        } else if (code != CURLE_OK) {
            r.m_error = t.errorBuffer[0] ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
            // File transfers have no HTTP status, so 404 and 200 are filled in to let callers
            // treat both kinds alike.
            if (file && code == CURLE_FILE_COULDNT_READ_FILE) status = 404;
        } else if (file) {
            status = 200;
        } else if (status >= 400 || status == 0) {
            r.m_error = "HTTP " + std::to_string(status);
        }
        r.m_status = status;
    }
    static void Fail(WebRequest& r, std::string error) { r.m_error = std::move(error); }
};

void NetManager::StartWorker() {
    if (m_worker.joinable()) return;
    GlobalInit();
    m_multi = curl_multi_init();
    m_stop = false;
    m_worker = std::thread([this] { WorkerLoop(); });
}

// Ignores null and already sent requests, so a request object serves for one send only.
void NetManager::Send(const WebRequestPtr& request) {
    if (!request || request->m_sent) return;
    request->m_sent = true;
    m_inFlight.push_back(request);
    {
        std::lock_guard lock(m_mutex);
        // Started under the lock: the new worker first waits for the same mutex, so it finds this
        // request on its first pass.
        if (!m_worker.joinable()) StartWorker();
        m_incoming.push_back(request);
        curl_multi_wakeup(static_cast<CURLM*>(m_multi));
    }
}

// Each pass takes new requests, lets curl work, collects what ended and then sleeps until there is
// activity.
void NetManager::WorkerLoop() {
    auto* multi = static_cast<CURLM*>(m_multi);
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::vector<WebRequestPtr> incoming;
        bool stop = false;
        {
            std::lock_guard lock(m_mutex);
            // Swapping keeps the lock short; the setup below runs without it.
            incoming.swap(m_incoming);
            stop = m_stop;
        }
        if (stop) break;
        for (auto& request : incoming) {
            auto t = std::make_unique<Transfer>();
            t->request = request;
            t->easy = curl_easy_init();
            if (!t->easy) {
                NetManagerAccess::Fail(*request, "Could not start the request");
                std::lock_guard lock(m_mutex);
                m_completed.push_back(request);
                continue;
            }
            NetManagerAccess::Setup(*t);
            curl_multi_add_handle(multi, t->easy);
            active.emplace(t->easy, std::move(t));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        // Copied out first, because removing a handle from the multi invalidates curl's message
        // for it.
        std::vector<std::pair<CURL*, CURLcode>> finished;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, msg->data.result);
        }
        // Aborted transfers that curl has not reported yet.
        for (auto& [easy, t] : active) {
            if (t->request->m_abort &&
                std::none_of(finished.begin(), finished.end(), [&](const auto& f) { return f.first == easy; }))
                finished.emplace_back(easy, CURLE_ABORTED_BY_CALLBACK);
        }
        // The order matters: read the result, detach the handle, clean it up, free the header list
        // it used, then publish the request. The map entry goes last, as t refers into it.
        for (auto& [easy, code] : finished) {
            auto it = active.find(easy);
            if (it == active.end()) continue;
            Transfer& t = *it->second;
            NetManagerAccess::Finish(t, code);
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(t.headers);
            {
                std::lock_guard lock(m_mutex);
                m_completed.push_back(t.request);
            }
            active.erase(it);
        }
        // Sleeps at most 100 ms, so an abort flag is seen soon even without traffic;
        // curl_multi_wakeup ends the wait early.
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // On stop, running transfers are only released here; Shutdown marks their requests.
    for (auto& [easy, t] : active) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
    }
}

void NetManager::Poll() {
    std::vector<WebRequestPtr> done;
    {
        std::lock_guard lock(m_mutex);
        done.swap(m_completed);
    }
    // Called outside the lock, so a callback that sends another request does not block on the
    // mutex.
    Deliver(done);
}

void NetManager::Shutdown() {
    if (m_worker.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
            curl_multi_wakeup(static_cast<CURLM*>(m_multi));
        }
        // The worker must have ended before the multi handle is cleaned up and the requests below
        // are changed.
        m_worker.join();
    }
    if (m_multi) {
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
        // With the handle null and the thread joined, a repeated call skips both steps, and a
        // later Send starts a new worker.
        m_multi = nullptr;
    }
    // What never finished ends here, without callbacks: the game is going away.
    for (auto& r : m_inFlight) {
        r->m_error = "Aborted";
        r->m_done = true;
    }
    m_inFlight.clear();
    std::lock_guard lock(m_mutex);
    m_incoming.clear();
    m_completed.clear();
}

} // namespace eng
