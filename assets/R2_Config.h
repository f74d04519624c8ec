#pragma once
// The loader's limits. Unlike the first design, the time-out and retry values are enforced: a
// request still loading after `timeOut` seconds fails, and a failed download is tried again up
// to `maxRetry` times, `retryDelay` seconds apart (not for 404, which will not change).
#include "assets/R2_URLConfig.h"

#include <memory>

class R2_Config {
public:
    int maxLoaders = 5;            // requests loading at once; 0 or less: 10
    int maxRetry = 3;
    int retryDelay = 1;            // seconds
    int timeOut = 30;              // seconds a request may take from leaving the queue
    float manifestTimeOut = 3.0f;  // seconds for the online manifest
    bool clearEditorCache = false;
    bool showGUI = false;
    std::shared_ptr<R2_URLConfig> urlConfig;
};
