#include "engine/core/Log.h"

int main() {
    eng::Log::Info("solitaire: engine not built yet");
    return 0;
}
