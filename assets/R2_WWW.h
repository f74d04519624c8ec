#pragma once
// One web download as a routine: the engine's libcurl request, polled each frame. A positive
// `timeout` (seconds) bounds each attempt; a failed attempt (other than a 4xx answer) is tried
// again up to `maxRetry` times, `retryDelay` seconds apart. Ends with `bytes` or `error`.
#include "assets/R2_Routine.h"

#include "engine/net/WebRequest.h"

#include <cstdint>
#include <functional>
#include <string>

class R2_WWW : public R2_Routine {
public:
    std::string url;
    eng::WebRequestPtr www;
    float timeout = 0.0f;
    double stTime = 0.0;
    int maxRetry = 0;
    float retryDelay = 1.0f;

    std::string error;
    std::string bytes;
    std::function<void(float)> onProgress;
    std::function<void(R2_WWW&)> onEnd;

    explicit R2_WWW(std::string downloadUrl) : url(std::move(downloadUrl)) {}

    void Start() override;
    void Update() override;
    std::string Text() const override { return "R2_WWW " + url; }
    // Bytes received so far and the expected total (0 while unknown).
    std::uint64_t Downloaded() const;
    std::uint64_t ExpectedTotal() const;

protected:
    void End() override;

private:
    void Send();
    int m_attempt = 0;
    double m_retryAt = -1.0;
};
