#pragma once

namespace salon_host {

// Adds the host's own script steps to the built-in ones (wait, tap, drag,
// back, shot, background, foreground). Called once before a script is read;
// calling it again changes nothing.
void registerHostSteps();

// `type TEXT` (host/TypeStep.cpp).
void registerTypeStep();
// `answer yes|no` (host/AnswerStep.cpp).
void registerAnswerStep();
// `gate right|wrong|cancel` (host/GateStep.cpp).
void registerGateStep();
// `request WHAT [TEXT]` (host/RequestStep.cpp).
void registerRequestStep();
// `level N` (host/LevelStep.cpp).
void registerLevelStep();

}  // namespace salon_host
