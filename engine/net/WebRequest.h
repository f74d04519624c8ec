#pragma once
// One web request (http, https or file URL). Sent on a background worker; its progress and its
// completion are delivered on the main thread, when the net manager is polled (once per frame by
// the application), so callbacks may touch the game freely.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class NetManager;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Method { Get, Post };
    using Callback = std::function<void(WebRequest& request)>;

    WebRequest(Method method, std::string url);
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/json");

    // Settings, before Send.
    void SetHeader(std::string name, std::string value);
    void SetBody(std::string body) { m_body = std::move(body); }
    // Whole-request timeout in seconds; 0 waits for ever.
    void SetTimeout(float seconds) { m_timeoutSeconds = seconds < 0.0f ? 0.0f : seconds; }
    void OnProgress(Callback callback) { m_onProgress = std::move(callback); }
    void OnComplete(Callback callback) { m_onComplete = std::move(callback); }

    // Hands the request to the running application's net manager (or the one given).
    void Send();
    void Send(NetManager& manager);
    // Stops the transfer; it completes (on the main thread) with the error "Aborted".
    void Abort();

    // State, as seen from the main thread.
    const std::string& Url() const { return m_url; }
    Method GetMethod() const { return m_method; }
    bool IsSent() const { return m_sent; }
    bool IsDone() const { return m_done; }
    // Finished without a transport error and with a 2xx status (or a readable file URL).
    bool Succeeded() const { return m_done && m_error.empty(); }
    // The results below are there once IsDone(); before that they are empty.
    long StatusCode() const { return m_done ? m_status : 0; }
    // The reason of a failure ("Couldn't connect to server...", "HTTP 404", "Timeout..."); empty on success.
    const std::string& Error() const { return m_done ? m_error : Empty(); }
    const std::string& Text() const { return m_done ? m_response : Empty(); }
    std::optional<std::string> ResponseHeader(const std::string& name) const;
    // 0..1 while downloading when the size is known; 1 once done.
    float DownloadProgress() const;
    std::uint64_t DownloadedBytes() const { return m_downloaded.load(); }

private:
    friend class NetManager;
    friend struct NetManagerAccess;
    static const std::string& Empty();

    Method m_method;
    std::string m_url;
    std::string m_body;
    std::string m_contentType;
    std::vector<std::pair<std::string, std::string>> m_headers;
    float m_timeoutSeconds = 30.0f;
    Callback m_onProgress;
    Callback m_onComplete;

    // Written by the worker, read by the main thread only after completion is posted.
    std::string m_response;
    std::map<std::string, std::string> m_responseHeaders; // lower-case names
    std::string m_error;
    long m_status = 0;
    // Shared live.
    std::atomic<std::uint64_t> m_downloaded{0};
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<bool> m_abort{false};
    std::uint64_t m_reportedBytes = 0; // main thread: last progress reported
    bool m_sent = false;
    bool m_done = false;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

} // namespace eng
