#include "ui/screens/ScreenTemplates.h"

#include "ui/screens/PopUpTemplate.h"

#include "engine/scene/Templates.h"

namespace {

struct ScreenTemplate {
    const char* path;
    void (*build)(eng::GameObject& root);
};

// One line per screen. Registering again replaces a builder, so the latest list always wins.
constexpr ScreenTemplate kScreenTemplates[] = {
    {"Dialogs/PopUp", BuildPopUpTemplate},
};

} // namespace

void RegisterScreenTemplates() {
    for (const ScreenTemplate& entry : kScreenTemplates) eng::Templates::Register(entry.path, entry.build);
}
