/*
 * Builds a request, hands it to a net manager and answers for its outcome. Until the manager sets
 * m_done, header lookups return nothing and progress comes from the live byte counters.
 */
#include "engine/net/WebRequest.h"

#include "engine/net/NetManager.h"

#include <algorithm>
#include <cctype>

namespace eng {

WebRequest::WebRequest(Method method, std::string url) : m_method(method), m_url(std::move(url)) {}

const std::string& WebRequest::Empty() {
    // Static because the accessors return references, which must outlive the call.
    static const std::string empty;
    return empty;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(Method::Get, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto request = std::make_shared<WebRequest>(Method::Post, std::move(url));
    request->m_body = std::move(body);
    request->m_contentType = std::move(contentType);
    return request;
}

void WebRequest::SetHeader(std::string name, std::string value) {
    m_headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::Send() { Send(NetManager::Default()); }

// shared_from_this needs an owning shared_ptr, as Get and Post return; a request on the stack
// would throw here.
void WebRequest::Send(NetManager& manager) { manager.Send(shared_from_this()); }

void WebRequest::Abort() { m_abort = true; }

std::optional<std::string> WebRequest::ResponseHeader(const std::string& name) const {
    if (!m_done) return std::nullopt;
    // Response header names are stored in lower case, so "Content-Type" is looked up as
    // "content-type".
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    auto it = m_responseHeaders.find(key);
    if (it == m_responseHeaders.end()) return std::nullopt;
    return it->second;
}

float WebRequest::DownloadProgress() const {
    if (m_done) return 1.0f;
    const auto total = m_total.load();
    // Zero means the size is not known yet, and would be a division by zero. With 256 of 1024
    // bytes the result is 0.25.
    if (total == 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(m_downloaded.load()) / static_cast<float>(total));
}

} // namespace eng
