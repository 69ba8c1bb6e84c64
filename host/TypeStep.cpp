// The `type TEXT` script step: types TEXT into the focused edit box, as the
// window host does with the keyboard.

#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/EditBox.h"
#include "host/HostSteps.h"
#include "host/Script.h"

namespace salon_host {

namespace {

class TypeStep : public ScriptStep {
public:
    explicit TypeStep(std::string text) : text_(std::move(text)) {}
    bool tick(ScriptHost&, double) override {
        if (!stage::EditBox::getFocused())
            stage::log("salon: type: no text box has the focus; \"%s\" dropped", text_.c_str());
        else
            stage::EditBox::typeIntoFocused(text_);
        return true;
    }

private:
    std::string text_;
};

}  // namespace

void registerTypeStep() {
    Script::registerStep("type",
                         [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
                             if (l.rest.empty()) {
                                 err = "type needs the TEXT to type";
                                 return nullptr;
                             }
                             return std::make_unique<TypeStep>(l.rest);
                         });
}

}  // namespace salon_host
