#include "retranslation.h"

#include <array>

namespace Webcam {

namespace {

std::array<Retranslation::Hook, 3>& Hooks() {
    static std::array<Retranslation::Hook, 3> hooks;
    return hooks;
}

void Run(Retranslation::Target target) {
    // A copy, so a hook may replace itself while it runs.
    const Retranslation::Hook hook = Hooks()[static_cast<size_t>(target)];
    if (hook) hook();
}

}  // namespace

void Retranslation::Register(Target target, Hook hook) { Hooks()[static_cast<size_t>(target)] = std::move(hook); }

void Retranslation::AfterStartUp() {
    Run(Target::BeginnerGuide);
    Run(Target::Previewer);
    Run(Target::QmlHelper);
}

void Retranslation::AfterSwitch() { Run(Target::QmlHelper); }

}  // namespace Webcam
