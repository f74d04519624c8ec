#include "assets/R2_WWW.h"

#include "assets/Resources2.h"

#include <cmath>

void R2_WWW::Start() {
    stTime = Resources2::Now();
    Send();
}

void R2_WWW::Send() {
    www = eng::WebRequest::Get(url);
    // The engine's request enforces the limit in real time, so a stalled server frees the slot
    // even when frames are slow.
    if (timeout > 0.0f) www->SetTimeout(timeout);
    else www->SetTimeout(0.0f);
    www->Send();
}

void R2_WWW::Update() {
    if (_ended) return;
    if (m_retryAt >= 0.0) {
        if (Resources2::Now() < m_retryAt) return;
        m_retryAt = -1.0;
        Send();
        return;
    }
    if (!www) return;
    if (!www->IsDone()) {
        if (onProgress) onProgress(www->DownloadProgress());
        return;
    }
    if (www->Succeeded()) {
        bytes = www->Text();
        error.clear();
        EndRoutine();
        return;
    }
    const long status = www->StatusCode();
    const bool permanent = status >= 400 && status < 500;
    if (!permanent && m_attempt < maxRetry) {
        ++m_attempt;
        m_retryAt = Resources2::Now() + std::max(0.0f, retryDelay);
        return;
    }
    error = www->Error() + "\n" + url;
    EndRoutine();
}

std::uint64_t R2_WWW::Downloaded() const { return www ? www->DownloadedBytes() : 0; }

std::uint64_t R2_WWW::ExpectedTotal() const {
    if (!www) return 0;
    const float fraction = www->DownloadProgress();
    // A fraction of 0 (nothing yet, or no size announced) gives no total rather than a division by 0.
    if (!(fraction > 0.0f) || !std::isfinite(fraction)) return 0;
    return static_cast<std::uint64_t>(static_cast<double>(www->DownloadedBytes()) / fraction);
}

void R2_WWW::End() {
    if (www && !www->IsDone()) www->Abort();
    if (onEnd) onEnd(*this);
}
